#pragma once
// The game's ad policy: ads on, no start-up banner and never a banner, the interval between
// full-screen ads from the remote configuration, 15 s between load attempts while offline, and the
// bid-floor switch once the first network has started. Its analytics listeners and the revenue
// tracking are not connected yet.
#include "services/BaseInAppAdvertisingConfig.h"

#include <string>
#include <vector>

namespace InAppAdvertising {

class InAppAdvertisingConfig : public BaseInAppAdvertisingConfig {
public:
    std::vector<std::string> m_Network_AdMob{"Google AdMob", "Google AdMob Native", "AdMob Native", "AdMob"};

    bool IsEnableAds() override { return true; }
    bool IsInitializationBanner() override { return false; }
    bool EnableBackendDebug() override { return true; }
    float InterstitialAdsIntervalTime() override;
    float GetTimeRequestInternet() override { return 15; }
    bool IsCanShowBanner() override { return false; }
    bool CheckSwapIdBidFloor() override;
};

}  // namespace InAppAdvertising
