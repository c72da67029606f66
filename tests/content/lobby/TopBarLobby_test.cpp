// The top bar in the lobby a real boot reaches: its level and cash, the cash offer it opens, and
// the quit that saves and ends the game while the lobby stays up.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"

#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "foundation/CTime.h"
#include "foundation/Int32Tool.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/PopupOfferCash.h"
#include "screens/UI_Top.h"
#include "screens/ZoreLoadingScreen.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from a full boot. SetUp registers the content, loads the first scene and steps
// frames until the lobby is reached, so the tests press buttons in the lobby the game itself
// built.
class TopBarInTheLobby : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();  // the store of this test's data folder
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterBootScenes();
        BikeTestScene::Register();
        content::RegisterRiderTemplates();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        // The loop gives up after 10 simulated seconds, so a boot that hangs ends in the assertion
        // below instead of running on without end.
        for (float t = 0; !InLobby() && t < 10; t += world.frameTime()) world.Step();
        ASSERT_TRUE(InLobby());
        world.StepSeconds(1);
    }
    void TearDown() override { engine::Application::ResetForNewRun(); }
    // Being in the lobby takes two things: the active scene is named "Lobby", and the loading
    // overlay is not active over it. A missing loading screen or a missing rootBG counts as no
    // overlay.
    static bool InLobby() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        const bool overlay = loading && loading->rootBG && loading->rootBG->activeSelf();
        return engine::SceneManager::GetActiveScene().name() == std::string("Lobby") && !overlay;
    }
    engine::testing::TestWorld world;
    // The driver is built from world, so it must stay declared after it: members are initialised
    // in declaration order.
    engine::testing::UIDriver ui{world};
};

TEST_F(TopBarInTheLobby, OneBarShowsTheLevelAndTheCash) {
    ASSERT_TRUE(UI_Top::Instance);
    EXPECT_EQ(engine::FindObjectsOfType<UI_Top>(true).size(), 1u);
    EXPECT_TRUE(ui.shown("UI_Top/Level/LevelLabel")) << ui.dump();
    EXPECT_EQ(ui.text("UI_Top/Level/LevelLabel"), "LEVEL " + std::to_string(VeskManager::Instance->GetNumLevelMapUnlocked()));
    EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), Int32Tool::ToStringN0(GameData::instance()->coin.value()));
    // The test adds to whatever balance the boot left and reads it back for the expectation, so it
    // doesn't depend on a starting amount. One frame is all the label gets to follow.
    GameData::instance()->coin.value(GameData::instance()->coin.value() + 4321);
    world.Step();
    EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), Int32Tool::ToStringN0(GameData::instance()->coin.value()));
}

TEST_F(TopBarInTheLobby, TheCashRequestOpensTheOfferAboveTheLobby) {
    const auto pressed = ui.press("UI_Top/Coin/RequestCashButton");
    ASSERT_TRUE(pressed) << pressed.describe();
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ui.shown("PopupOfferCash/Main/WatchAdsButton"));
    EXPECT_EQ(ui.text("PopupOfferCash/Main/Content"), "TO CONTINUE SHOPPING");
    // The offer takes the presses while it is up.
    EXPECT_FALSE(ui.check("LobbyPanel/Bottom/RACE"));
    ASSERT_TRUE(ui.press("PopupOfferCash/Main/CloseButton"));
    world.Step();
    EXPECT_TRUE(ui.check("LobbyPanel/Bottom/RACE"));
}

TEST_F(TopBarInTheLobby, QuittingSavesAndEndsTheGameWithTheLobbyStillUp) {
    // Both values are changed in memory only, and the test itself never saves them. Finding them
    // in the store later shows that ending the game wrote them.
    GameData::instance()->isTutAcclerateDone = true;
    GameSetting::instance()->camera = GameSetting::Camera::CloseUp;
    const auto pressed = ui.press("UI_Top/QuitButton");
    ASSERT_TRUE(pressed) << pressed.describe();
    world.Step(2);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(ui.shown("LobbyPanel/Bottom/RACE")) << "the lobby is not hidden by the quit";
    world.world().Shutdown();
    // The store is reopened before the reads, so they don't rest on what the running game held.
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] isTutAcclerateDone"), 1);
    // A separate object is loaded here because instance() still holds CloseUp in memory and would
    // pass without any save.
    GameSetting again;
    again.Load();
    EXPECT_EQ(again.camera, GameSetting::Camera::CloseUp);
}

}  // namespace
