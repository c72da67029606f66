/*
 * Plays an ad network that holds one full-screen request at a time, and builds a fresh ad
 * controller around it. The show calls funnel into one gate that stores the callbacks; the test
 * later fires them by hand. The rig resets the shared ad state first, so build it before
 * requesting any ad.
 */
#include "support/ScriptedAdNetwork.h"

#include "platform/prefs/PlayerPrefs.h"
#include "services/AdMainThreadScheduler.h"
#include "platform/consent/ConsentService.h"
#include "services/AdmobAdsConsent.h"
#include "services/InAppAdvertisingEvent.h"

namespace testsupport {

using InAppAdvertising::AdAction;

bool ScriptedAdNetwork::Take(AdAction callback, AdAction reward, const std::string& adsPosition) {
    if (!fill || _showing) return false;
    placements.push_back(adsPosition);
    _close = std::move(callback);
    _reward = std::move(reward);
    _showing = true;
    return true;
}

bool ScriptedAdNetwork::ShowAppOpenAds(AdAction callback, const std::string& adsPosition) {
    return Take(std::move(callback), nullptr, adsPosition);
}

bool ScriptedAdNetwork::ShowInterstitialAds(AdAction callback, const std::string& adsPosition) {
    return Take(std::move(callback), nullptr, adsPosition);
}

bool ScriptedAdNetwork::ShowRewardsAds(AdAction callback, AdAction reward, const std::string& adsPosition) {
    return Take(std::move(callback), std::move(reward), adsPosition);
}

void ScriptedAdNetwork::Close() {
    // The state is cleared and the callback moved out before it runs, because a close handler may
    // request the next ad: Take would refuse it while _showing is set, and clearing afterwards
    // would wipe the new callbacks.
    _showing = false;
    AdAction close = std::move(_close);
    _close = nullptr;
    _reward = nullptr;
    if (close) close();
}

void ScriptedAdNetwork::Reward() {
    // The ad stays up and the callback stays stored, so call this before Close, which drops it.
    if (_reward) _reward();
}

ScriptedAdRig::ScriptedAdRig(engine::testing::TestWorld& world) {
    using namespace InAppAdvertising;
    IAAController::ResetForNewRun();
    InAppAdvertisingEvent::ClearAll();
    platform::PlayerPrefs::SetFolder(world.dataDir());
    AdMainThreadScheduler::ResetForNewRun();
    AdMainThreadScheduler::CreateDispatcher();
    engine::GameObject* root = engine::GameObject::Create("IAAController");
    // Kept inactive until the config and network are in place.
    root->SetActive(false);
    controller = root->AddComponent<IAAController>();
    controller->baseConfig = std::make_shared<InAppAdvertisingConfig>();
    network = engine::GameObject::Create("ScriptedAdNetwork")->AddComponent<ScriptedAdNetwork>();
    network->transform()->SetParent(root->transform());
    controller->networks.push_back(network);
    controller->activeNetwork = {0, 0, 0, 0};
    root->SetActive(true);
    platform::ConsentService::SetInstance(std::make_shared<platform::DesktopConsentService>(world.dataDir()));
    IAAController::RegisterConsent(std::make_shared<AdmobAdsConsent>());
    world.Step();
}

}  // namespace testsupport
