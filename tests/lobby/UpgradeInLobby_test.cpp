// The upgrade panel in the booted lobby: opened from the lobby's button, buying through the real
// input path, racing on to the season map, and a second lobby visit that finds one toast and one
// warning, the warning calling back the new panel.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/TheToast.h"
#include "lobby/ui_lobby_processor.h"
#include "lobby/ui_upgrade_panel.h"
#include "lobby/ui_upgrade_warning.h"
#include "platform/network/Reachability.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test boots through the first scene and starts in a finished lobby. The driver is declared
// after the world because it is built from it.
class UpgradeInLobby : public ::testing::Test {
protected:
    // The templates and scenes are registered before LoadScene, because the boot builds its
    // objects from them by name.
    void SetUp() override {
        Vor::PlayerPrefs::Restart();  // the store of this test's data folder
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterBootScenes();
        BikeTestScene::Register();
        content::RegisterRiderTemplates();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        WaitForLobby();
    }
    void TearDown() override { platform::Reachability::Clear(); }

    // Waits at most 10 s of simulated time, then gives the lobby one more second to settle. An
    // ASSERT only leaves the function it stands in, so callers in a test body wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void WaitForLobby() {
        for (float t = 0; !InLobby() && t < 10; t += world.frameTime()) world.Step();
        ASSERT_TRUE(InLobby());
        world.StepSeconds(1);
    }
    static bool InLobby() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        // The scene can already be active while the loading screen still covers it. A missing
        // loading screen or a missing background counts as not covered.
        const bool overlay = loading && loading->rootBG && loading->rootBG->activeSelf();
        return engine::SceneManager::GetActiveScene().name() == std::string("Lobby") && !overlay;
    }
    ui_lobby_processor* processor() const { return engine::FindObjectOfType<ui_lobby_processor>(); }
    // A press that fails prints the whole UI, and one that works is followed by a second in which
    // panels can open or close. The fatal check again needs the wrapper at the call.
    void Press(const std::string& path) {
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
        world.StepSeconds(1);
    }
    ui_upgrade_warning* warning() const { return VeskManager::Instance->powerWarning.get(); }

    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
};

TEST_F(UpgradeInLobby, TheBootedLobbyHasTheManagersPopups) {
    // The manager is first made while the lobby scene is built, before it wakes.
    VeskManager* manager = VeskManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->internetRequire);
    EXPECT_TRUE(manager->blocker);
    EXPECT_TRUE(manager->powerWarning);
    // Instance can name only one manager, so the objects themselves are counted to notice a second
    // one.
    EXPECT_EQ(engine::FindObjectsOfType<VeskManager>(true).size(), 1u);
}

TEST_F(UpgradeInLobby, BuyThenRaceOnToTheSeasonMap) {
    GameData* data = GameData::instance();
    // 1000 covers the first speed step of 200 and leaves the 800 checked below.
    data->coin.value(1000);
    ASSERT_NO_FATAL_FAILURE(Press("LobbyPanel/Bottom/UPGRADE"));
    ui_lobby_processor* p = processor();
    ASSERT_EQ(p->top(), p->upgrade.get());
    // The boot has written to the store already, so only the difference counts. The new level and
    // the lower cash must reach the file in a single write.
    const int before = Vor::PlayerPrefs::fileWriteCount();
    ASSERT_NO_FATAL_FAILURE(Press("UpgradePanel/Body/Upgrade/Upgrade Button"));
    EXPECT_EQ(data->selectPurchaseMotorbike()->upgradeSpeedLevel, 1);
    EXPECT_EQ(data->coin.value(), 800);
    EXPECT_EQ(Vor::PlayerPrefs::fileWriteCount() - before, 1);
    // Level 1 asks for less than a new bike's rating: on to the current season's map.
    ASSERT_NO_FATAL_FAILURE(Press("UpgradePanel/Body/Race"));
    EXPECT_EQ(p->top(), p->map.get());
    EXPECT_TRUE(LobbyMonitor::instance()->requestAdsBeforeRace);
}

TEST_F(UpgradeInLobby, ASecondVisitKeepsOneToastAndTheWarningCallsTheNewPanel) {
    // The addresses from the first visit are kept, so that the second visit can be shown to use
    // the very same objects and not equal new ones.
    TheToast* toast = TheToast::Instance.get();
    ui_upgrade_warning* popup = warning();
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(popup, nullptr);
    LobbyMonitor::instance()->RequestUpgradeBeforeRace();
    // The old lobby still counts as a lobby until the change of scene begins. Without this short
    // wait WaitForLobby could accept the one being left.
    world.StepSeconds(0.2f);
    ASSERT_NO_FATAL_FAILURE(WaitForLobby());
    EXPECT_EQ(TheToast::Instance.get(), toast);
    EXPECT_EQ(engine::FindObjectsOfType<TheToast>(true).size(), 1u);
    EXPECT_EQ(warning(), popup);
    EXPECT_EQ(engine::FindObjectsOfType<VeskManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<ui_upgrade_warning>(true).size(), 1u);

    // The processor is looked up afresh, as the second lobby has its own. Its upgrade panel is on
    // top without any press, because the request asked for it.
    ui_lobby_processor* p = processor();
    ASSERT_EQ(p->top(), p->upgrade.get());
    auto* panel = p->upgrade->GetComponent<ui_upgrade_panel>();
    ASSERT_NE(panel, nullptr);
    // The limits are set on the new panel itself, after it has opened, so the Race press below
    // finds the bike under-powered and opens the warning.
    panel->mapPowerMin = 100000;  // a race far beyond the bike
    panel->mapPower = 100000;
    ASSERT_NO_FATAL_FAILURE(Press("UpgradePanel/Body/Race"));
    ASSERT_TRUE(popup->isOpen());
    ASSERT_NO_FATAL_FAILURE(Press("Power Warning/Root/Box/Upgrade Body/Play Anyway"));
    EXPECT_FALSE(popup->isOpen());
    // The map opens in the new lobby's processor, so the surviving popup has called the panel of
    // this visit and not that of the first.
    EXPECT_EQ(p->top(), p->map.get());
}

}  // namespace
