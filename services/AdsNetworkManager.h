#pragma once
// The base of the ad network adapters the controller chooses between, and the consent interface.
#include "engine/core/Component.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace InAppAdvertising {

using AdAction = std::function<void()>;
// The debug table's texts: one row per network, five columns (network, open, inter, reward, banner).
using LabelGrid = std::vector<std::array<std::string, 5>>;

class AdsNetworkManager : public engine::Behaviour {
public:
    std::string adPlatform;
    // Written by the controller at start-up.
    bool useAppOpenAds = false;
    bool useInterstitialAds = false;
    bool useRewardsAds = false;
    int bannerPriority = -1;

    virtual void Initialization() = 0;
    virtual bool IsAdsShowing() = 0;
    // True when the network takes the request; it then owns the callbacks.
    virtual bool ShowAppOpenAds(AdAction callback, const std::string& adsPosition) = 0;
    virtual bool ShowInterstitialAds(AdAction callback, const std::string& adsPosition) = 0;
    virtual bool ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) = 0;
    virtual bool ShowBanner(int priority) = 0;
    virtual void HideBanner() = 0;
    virtual void LoadAdsBidFloor() = 0;
    virtual void FillGUIContent(LabelGrid& labelContent, int rowIndex) = 0;

    // Reports a show asked of a slot that is not ready.
    void Tracking(const std::string& adFormat, const std::string& placement);
};

class IConsent {
public:
    virtual ~IConsent() = default;
    virtual bool CanRequestAds() = 0;
    virtual void Initialization() = 0;
    // Runs `callback` once consent allows ad requests.
    virtual void HookCallback(AdAction callback) = 0;
};

}  // namespace InAppAdvertising
