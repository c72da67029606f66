#pragma once
// The second ad network: an SDK that hands back one ad object per load. The adapter starts the
// SDK, owns the app-open, interstitial, rewarded and banner slots, drops app-open ads at show time
// once they are four hours old, and hands paid impressions to its revenue event.
#include "engine/core/Event.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "services/AdsNetworkManager.h"
#include "services/AdsStatus.h"
#include "services/admob/AdMobAds.h"

#include <functional>
#include <memory>
#include <string>

namespace InAppAdvertising {

// adFormat, adValue, id, placement.
using OnAdMobAdsRevenue = engine::Delegate<void(AdFormat, const platform::AdValue&, const std::string&, const std::string&)>;

class AdMobNetworkManager : public AdsNetworkManager {
public:
    static engine::Event<AdFormat, const platform::AdValue&, const std::string&, const std::string&>& onAdsRevenue();

    // Settings of the deployment; an empty id gets no slot.
    std::string m_AdIdInterstitial;
    std::string m_AdIdRewarded;
    std::string m_AdIdBanner;
    std::string m_AdIdOpenApp;

    std::unique_ptr<AdMobAppOpenAds> appOpenAds;
    std::unique_ptr<AdMobInterstitialAds> interstitialAds;
    std::unique_ptr<AdMobRewardAds> rewardAds;
    std::unique_ptr<AdMobBannerAds> bannerAds;
    bool isInitialization = false;
    std::shared_ptr<platform::SimulatedAdNetwork> sdk;
    // Seconds on a clock that never goes back; the app-open ad's age is read on it (tests set it).
    std::function<double()> monotonicSeconds = SteadySeconds;

    AdMobNetworkManager() { bannerPriority = -1; }

    void Initialization() override;
    bool IsAdsShowing() override;
    bool ShowAppOpenAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowInterstitialAds(AdAction callback, const std::string& adsPosition) override;
    bool ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) override;
    bool ShowBanner(int priority) override;
    void HideBanner() override;
    void LoadAdsBidFloor() override;
    void FillGUIContent(LabelGrid& labelContent, int rowIndex) override;

    // The full-screen slot of a format; null when there is none.
    AdMobFullScreenAds* SlotOf(AdFormat format) const;
    void OnDestroy() override;

    static double SteadySeconds();

private:
    void OnInitializationComplete();
};

}  // namespace InAppAdvertising
