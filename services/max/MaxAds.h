#pragma once
// The ad slots of the first (mediation) network: one object per format, owned by its adapter, each
// running the slot life cycle (load, back-off, ready, show, close, reload) and reporting to the
// event hub. The SDK reports per format, so every slot of a format hears every event of it; the
// interstitial keeps only those of its own ad units. SDK events reach a slot on the main thread,
// through its adapter, and do nothing once the adapter is gone.
#include "engine/core/Object.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"
#include "services/AdsStatus.h"

#include <memory>
#include <string>
#include <vector>

namespace InAppAdvertising {

class MaxNetworkManager;

class MaxBaseAds {
public:
    AdsStatus adStatus = AdsStatus::NONE;
    std::string adFormat;
    int loadingTime = 0;
    int retryAttempt = 0;
    std::string adId;
    std::vector<std::string> adIdBidFloors;  // the interstitial's units; empty in the rewarded slot
    int floor = 0;
    AdAction callbackOnShowAds;
    static inline std::string position;  // placement of the last full-screen show of this network
    std::string adPlatform;

    virtual ~MaxBaseAds();

    // The load step: counts the request, waits while offline, else asks the SDK.
    void LoadAds();
    // A load `time` real seconds later; forced, also while a load is with the SDK. Each slot keeps
    // one pending load: a newer one replaces it.
    void DelayLoadAds(float time, bool force_load = false);
    void ExecuteCallBack();
    void HandleShowAds();

    // SDK events, on the main thread.
    void OnAdLoadedEvent(const platform::MediationAdInfo& info);
    void OnAdLoadFailedEvent(const std::string& unit, const std::string& mediationError, const std::string& networkError);
    void OnAdHiddenEvent(const platform::MediationAdInfo& info);
    void OnAdDisplayFailedEvent(const platform::MediationAdInfo& info, const std::string& mediationError,
                                const std::string& networkError);
    void OnAdClickedEvent(const platform::MediationAdInfo& info);

    // Whether an ad unit is one this slot requests.
    virtual bool Owns(const std::string& unit) const { return unit == adId; }
    platform::MediationFormat mediationFormat() const { return _format; }

protected:
    MaxBaseAds(MaxNetworkManager* owner, platform::MediationFormat format, std::string formatText, std::string platform);
    // The request itself.
    virtual void Load() = 0;
    // After a failed load: when to try again.
    virtual void ScheduleRetry();
    // After the shown ad ended (closed or failed to display).
    virtual void AfterAdEnded() {}
    bool BeginShow(AdAction callback, const std::string& adsPosition, bool withShield);
    void EndShow(bool failed, const platform::MediationAdInfo& info, const std::string& mediationError,
                 const std::string& networkError);
    void Subscribe();

    engine::Ref<MaxNetworkManager> _owner;
    std::shared_ptr<platform::SimulatedAdNetwork> _sdk;
    platform::MediationFormat _format;
    std::vector<int> _listeners;
    int _pendingLoad = 0;  // ticket of the one scheduled load that may still run
    int _request = 0;      // number of the load with the SDK
    int _show = 0;         // number of the show on screen
    platform::MediationAdInfo _shown;
};

class MaxInterstitialAds : public MaxBaseAds {
public:
    std::vector<std::string> newIds;
    bool swapIdsAfterShow = false;

    // `ids` holds at least one unit (an empty list gets no slot).
    MaxInterstitialAds(MaxNetworkManager* owner, std::vector<std::string> id, std::string platform, bool loadAds);
    // The bid-floor switch: at once, or after the ad that is ready or on screen has ended.
    void SwapIdAds(std::vector<std::string> id);
    bool ShowAds(AdAction callback, const std::string& adsPosition);
    bool Owns(const std::string& unit) const override;

protected:
    void Load() override;
    void ScheduleRetry() override;
    void AfterAdEnded() override;
    void Apply(std::vector<std::string> ids);
};

class MaxRewardAds : public MaxBaseAds {
public:
    AdAction rewardCallback;
    static inline std::string placement;  // placement of the last rewarded show

    MaxRewardAds(MaxNetworkManager* owner, std::string id, std::string platform);
    bool ShowAds(AdAction callback, AdAction rewardAction, const std::string& adsPosition);
    // Runs the reward once (0.05 s after the SDK reported it).
    void Reward();

protected:
    void Load() override;
};

class MaxBannerAds {
public:
    AdsStatus adStatus = AdsStatus::NONE;
    int loadingTime = 0;  // successful loads
    std::string adId;
    int adPriority = -1;
    std::string adPlatform;

    MaxBannerAds(MaxNetworkManager* owner, std::string id, int priority, std::string platform);
    ~MaxBannerAds();
    void InitBannerWithAmazon();
    void InitBanner();
    bool ShowBanner(int priority);
    void HideBanner();

    void OnAdLoadedEvent(const platform::MediationAdInfo& info);
    void OnAdLoadFailedEvent(const std::string& mediationError, const std::string& networkError);
    void OnAdClickedEvent(const platform::MediationAdInfo& info);

private:
    engine::Ref<MaxNetworkManager> _owner;
    std::shared_ptr<platform::SimulatedAdNetwork> _sdk;
    int _listener = 0;
};

// The mediation's companion network; nothing calls it.
class AmazonAdsForMax {
public:
    static void Initialization() {}
    static void EnableLogging(bool) {}
};

}  // namespace InAppAdvertising
