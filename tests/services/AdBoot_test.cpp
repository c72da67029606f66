// The ad layer on the game's own road: built by the first scene, started by the lobby.
#include "content/audio/AudioControllerTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "platform/settings/Settings.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/AdMainThreadScheduler.h"
#include "services/AdManager.h"
#include "services/IAAController.h"
#include "services/admob/AdMobNetworkManager.h"
#include "services/max/MaxNetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace InAppAdvertising;

TEST(AdBoot, ABootToTheLobbyWithDefaultSettingsMakesNoAdRequest) {
    engine::testing::TestWorld world;
    IAAController::ResetForNewRun();
    AdMainThreadScheduler::ResetForNewRun();
    platform::Settings::Set("ads.sim.startDelay", "0.05");  // the shipped settings otherwise
    content::RegisterAudioControllerTemplate();
    content::RegisterScreenTemplates();
    content::RegisterBootScenes();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    engine::SceneManager::LoadScene(content::FIRST_SCENE);
    CTime::instance();
    RunOnGameThread::instance();
    // The loading overlay is asked for only once the lobby is there (asking earlier would make one).
    auto inLobby = [] {
        if (engine::SceneManager::GetActiveScene().name() != "Lobby") return false;
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        return loading && loading->rootBG && !loading->rootBG->activeSelf();
    };
    for (int frames = 0; frames < 1200 && !inLobby(); ++frames) world.Step();
    ASSERT_TRUE(inLobby()) << engine::SceneManager::GetActiveScene().name();
    IAAController* controller = IAAController::instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(AdManager::IsInstanceExisting());
    EXPECT_TRUE(IAAController::isInitialization);
    EXPECT_TRUE(AdMainThreadScheduler::initialization());

    // Give the simulated SDKs (real threads) time to start, then look at what was asked of them.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.Step();
    }
    auto* max = dynamic_cast<MaxNetworkManager*>(controller->networks[0].get());
    auto* admob = dynamic_cast<AdMobNetworkManager*>(controller->networks[1].get());
    ASSERT_NE(max, nullptr);
    ASSERT_NE(admob, nullptr);
    for (const auto& sdk : {max->sdk, admob->sdk}) {
        EXPECT_TRUE(sdk->initialized()) << sdk->name();
        // Started, and told what the consent flow tells them; asked for no ad.
        for (const auto& call : sdk->calls())
            EXPECT_TRUE(call == "Initialize" || call == "SetHasUserConsent|true" || call == "RaiseAdEventsOnMainThread|true")
                << sdk->name() << " " << call;
    }
    EXPECT_EQ(max->interstitialAds, nullptr);
    EXPECT_EQ(max->rewardAds, nullptr);
    EXPECT_EQ(admob->SlotOf(AdFormat::Interstitial), nullptr);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "select_map_race", false);
    IAAController::ShowRewardAds([&] { ++closed; }, nullptr, "get_cash_offer_main");
    EXPECT_EQ(closed, 2);

    // Lobby to a scene and back: one controller, one scheduler.
    ZoreLoadingScreen::Instance()->OpenLobby();
    world.Step();
    for (int frames = 0; frames < 1200 && !inLobby(); ++frames) world.Step();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(IAAController::instance(), controller);
    EXPECT_EQ(engine::FindObjectsOfType<IAAController>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdMainThreadScheduler>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdManager>(true).size(), 1u);
    IAAController::ResetForNewRun();
    platform::Settings::Reload();
}

}  // namespace
