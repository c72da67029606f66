#pragma once
// An ad layer whose one network a test answers by hand: it takes every full-screen request it is
// allowed to, records the placement, and keeps the close (and a rewarded ad's reward) until the test
// closes or rewards it. With `fill` off it takes nothing, so the controller closes at once.
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "services/AdsNetworkManager.h"
#include "services/IAAController.h"
#include "services/InAppAdvertisingConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedAdNetwork : public InAppAdvertising::AdsNetworkManager {
public:
    bool fill = true;
    std::vector<std::string> placements;

    // Ends the ad on screen: its close runs (once; the controller guards it).
    void Close();
    // The rewarded ad on screen pays its reward.
    void Reward();
    bool showing() const { return _showing; }

    void Initialization() override {}
    bool IsAdsShowing() override { return _showing; }
    bool ShowAppOpenAds(InAppAdvertising::AdAction callback, const std::string& adsPosition) override;
    bool ShowInterstitialAds(InAppAdvertising::AdAction callback, const std::string& adsPosition) override;
    bool ShowRewardsAds(InAppAdvertising::AdAction callback, InAppAdvertising::AdAction reward,
                        const std::string& adsPosition) override;
    bool ShowBanner(int) override { return false; }
    void HideBanner() override {}
    void LoadAdsBidFloor() override {}
    void FillGUIContent(InAppAdvertising::LabelGrid&, int) override {}

private:
    bool Take(InAppAdvertising::AdAction callback, InAppAdvertising::AdAction reward, const std::string& adsPosition);
    bool _showing = false;
    InAppAdvertising::AdAction _close, _reward;
};

// The ad controller of a fresh run in `world` with one scripted network, consent given.
class ScriptedAdRig {
public:
    explicit ScriptedAdRig(engine::testing::TestWorld& world);
    InAppAdvertising::IAAController* controller = nullptr;
    ScriptedAdNetwork* network = nullptr;
};

}  // namespace testsupport
