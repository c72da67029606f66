#pragma once
// The ad slots of the second network: app-open, interstitial and rewarded slots that each keep at
// most one SDK ad object (destroyed before the next load), and the banner slot over one banner
// view. Every SDK event is brought to the main thread by the slot itself and does nothing once its
// adapter is gone. Placements are reported with the network's suffix.
#include "engine/core/Object.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"
#include "services/AdsStatus.h"

#include <memory>
#include <string>

namespace InAppAdvertising {

class AdMobNetworkManager;

class AdMobFullScreenAds {
public:
    AdsStatus adStatus = AdsStatus::NONE;
    int loadingTime = 0;
    std::string id;  // ad unit id
    std::shared_ptr<platform::SimulatedAd> instance;
    int retryAttempt = 0;
    AdAction callbackOnShowAds;
    std::string position;  // placement of the last show, with the network's suffix
    std::string adPlatform;

    virtual ~AdMobFullScreenAds() = default;

    void LoadAds();
    // A load `time` real seconds later, unless a load is with the SDK; a newer one replaces it.
    void DelayLoadAds(float time);
    void HandleShowAds();
    // Destroys the SDK ad object and forgets it.
    void DestroyInstance();
    // The adapter is going: no ad, no callbacks.
    virtual void Drop();

    AdFormat format() const { return _format; }
    const std::string& formatText() const { return _formatText; }

    // SDK events, on the main thread.
    void OnAdLoaded(int request, std::shared_ptr<platform::SimulatedAd> ad, const std::string* error);
    void OnAdClosed();
    void OnAdFailedToShow(const std::string& error);
    void OnAdClicked();

protected:
    AdMobFullScreenAds(AdMobNetworkManager* owner, AdFormat format, std::string id, std::string platform);
    bool BeginShow(AdAction callback, const std::string& adsPosition, const char* suffix, bool withShield);
    virtual void OnLoadedAd() {}
    void EndShow(bool failed, const std::string& error);
    // Runs `work` on this slot on the main thread, `delay` seconds later, while the adapter lives.
    void OnSlot(float delay, const char* name, std::function<void(AdMobFullScreenAds&)> work) const;

    engine::Ref<AdMobNetworkManager> _owner;
    std::shared_ptr<platform::SimulatedAdNetwork> _sdk;
    AdFormat _format;
    std::string _formatText;
    int _pendingLoad = 0;  // ticket of the one scheduled load that may still run
    int _request = 0;      // number of the load with the SDK
    int _show = 0;         // number of the show on screen
};

class AdMobAppOpenAds : public AdMobFullScreenAds {
public:
    static constexpr double MAX_AGE_SECONDS = 4 * 3600;
    double appOpenAdLoadTime = 0;  // the adapter's monotonic clock at the last successful load

    AdMobAppOpenAds(AdMobNetworkManager* owner, std::string id, std::string platform);
    void LoadAppOpenAd() { LoadAds(); }
    bool ShowAds(AdAction callback, const std::string& adsPosition);

protected:
    void OnLoadedAd() override;
};

class AdMobInterstitialAds : public AdMobFullScreenAds {
public:
    static inline std::string placement;  // the last interstitial show's placement, no suffix

    AdMobInterstitialAds(AdMobNetworkManager* owner, std::string id, std::string platform);
    bool ShowAds(AdAction callback, const std::string& adsPosition);
};

class AdMobRewardAds : public AdMobFullScreenAds {
public:
    AdAction rewardCallback;
    static inline std::string placement;  // the last rewarded show's placement, no suffix

    AdMobRewardAds(AdMobNetworkManager* owner, std::string id, std::string platform);
    bool ShowAds(AdAction callback, AdAction rewardAction, const std::string& adsPosition);
    // Runs the reward once: taken and cleared before it runs.
    void OnUserEarnedReward();
    void Drop() override;
};

class AdMobBannerAds {
public:
    static constexpr float CREATE_DELAY = 2;
    AdsStatus adStatus = AdsStatus::NONE;
    int loadingTime = 0;
    std::string AdId;
    std::shared_ptr<platform::SimulatedBannerView> bannerInstance;
    int bannerPriority = -1;
    std::string adPlatform;

    AdMobBannerAds(AdMobNetworkManager* owner, std::string id, int priority, std::string platform);
    void CreateBannerView();
    void LoadAds();
    void DelayLoadAds(float time);
    bool ShowBanner(int priority);
    void HideBanner();
    void DestroyInstance();

    void OnBannerLoaded();
    void OnBannerLoadFailed(const std::string& error);
    void OnBannerClicked();

private:
    void OnBanner(float delay, const char* name, std::function<void(AdMobBannerAds&)> work) const;
    engine::Ref<AdMobNetworkManager> _owner;
    std::shared_ptr<platform::SimulatedAdNetwork> _sdk;
    int _pendingLoad = 0;
};

}  // namespace InAppAdvertising
