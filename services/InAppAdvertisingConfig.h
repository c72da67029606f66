#pragma once
// The game's ad policy: ads on, no start-up banner and never a banner, the interval between
// full-screen ads from the remote configuration, 15 s between load attempts while offline, and the
// bid-floor switch once the first network has started. While it lives it listens to the ad event
// hub ("ad_track" analytics) and to the first network's paid impressions (ad revenue, the revenue
// threshold event and the attribution records).
#include "services/BaseInAppAdvertisingConfig.h"
#include "services/InAppAdvertisingEvent.h"

#include "platform/ads/SimulatedAdNetwork.h"

#include <string>
#include <vector>

namespace InAppAdvertising {

class InAppAdvertisingConfig : public BaseInAppAdvertisingConfig {
public:
    static constexpr const char* TOTAL_REVENUE_KEY = "Total_Revenue";
    static constexpr const char* TROAS_CACHE_KEY = "TaichiTroasCache";
    static constexpr const char* THRESHOLD_KEY = "taichi_Threshold";

    std::vector<std::string> m_Network_AdMob{"Google AdMob", "Google AdMob Native", "AdMob Native", "AdMob"};

    InAppAdvertisingConfig();
    ~InAppAdvertisingConfig() override;
    InAppAdvertisingConfig(const InAppAdvertisingConfig&) = delete;
    InAppAdvertisingConfig& operator=(const InAppAdvertisingConfig&) = delete;

    bool IsEnableAds() override { return true; }
    bool IsInitializationBanner() override { return false; }
    bool EnableBackendDebug() override { return true; }
    float InterstitialAdsIntervalTime() override;
    float GetTimeRequestInternet() override { return 15; }
    bool IsCanShowBanner() override { return false; }
    bool CheckSwapIdBidFloor() override;

    // Subscribes the listeners (done at creation); Disable removes them in the same order.
    void Enable();
    void Disable();
    bool enabled() const { return _enabled; }

    // A paid impression of the first network.
    void ImpressionSuccessEvent(const platform::MediationAdInfo& adInfo, const std::string& ad_format,
                                const std::string& placement, bool canPushInter);

private:
    void AdsInterstitialShowSuccess(const AdContent&) {}
    void InAppAdvertisingEventOnOnEarnReward(const AdContent&) {}
    void OnBannerChangeStatus(bool) {}
    bool _enabled = false;
};

}  // namespace InAppAdvertising
