#pragma once
// The ad controller's policy questions; the game's answers are InAppAdvertisingConfig.
#include <functional>

namespace InAppAdvertising {

class BaseInAppAdvertisingConfig {
public:
    virtual ~BaseInAppAdvertisingConfig() = default;
    virtual bool IsEnableAds() = 0;
    virtual bool IsInitializationBanner() = 0;
    virtual bool EnableBackendDebug() = 0;
    virtual float InterstitialAdsIntervalTime() = 0;  // seconds
    virtual float GetTimeRequestInternet() = 0;       // seconds
    virtual bool IsCanShowBanner() = 0;
    virtual bool CheckSwapIdBidFloor() = 0;
    virtual void OnBeforeDrawDebugGUI(std::function<void()> /*addGUI*/, std::function<void()> /*hideGUI*/) {}
};

}  // namespace InAppAdvertising
