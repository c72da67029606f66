// The "Lobby" scene reached by a real boot: the bike on the stand, the main panel's buttons driving
// the panel stack, the options and daily-reward stand-ins handing the lobby back, and a screenshot
// of the lobby in a window.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/lobby/LobbyScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"

#include "data/GameData.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/ui_lobby_processor.h"
#include "screens/UI.h"
#include "screens/UI_Lobby.h"
#include "screens/ZoreLoadingScreen.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderModel.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using engine::testing::UIDriver;

// The fixture boots the game from its first scene inside a TestWorld and steps frames until the
// lobby is open to the player. The tests then press buttons by their path through the UIDriver and
// compare two views of the result: the panel stack held by the ui_lobby_processor and what the
// driver finds shown. SetUp has to register the scenes and templates before Boot loads the first
// scene.
class LobbyScene : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterBootScenes();
        BikeTestScene::Register();
        content::RegisterRiderTemplates();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    }
    void Boot() {
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        float t = 0;
        // The loop adds up frame times and gives up after ten seconds, so a boot that never
        // arrives fails the assertion below instead of hanging.
        while (!InLobby() && t < 10) {
            world.Step();
            t += world.frameTime();
        }
        ASSERT_TRUE(InLobby());
        world.StepSeconds(1);  // the lobby's own opening
    }
    // The scene's name is not enough, because the loading picture can still cover a lobby that is
    // already active. A missing loading screen or a missing rootBG counts as no overlay.
    static bool InLobby() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        const bool overlay = loading && loading->rootBG && loading->rootBG->activeSelf();
        return engine::SceneManager::GetActiveScene().name() == std::string("Lobby") && !overlay;
    }
    ui_lobby_processor* processor() const { return engine::FindObjectOfType<ui_lobby_processor>(); }
    // A refused press fails with the driver's reason and a dump of the interface. The second
    // stepped afterwards lets the panel change finish, so callers can check the result straight
    // away.
    void Press(const std::string& path) {
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
        world.StepSeconds(1);
    }
    engine::testing::TestWorld world;
    // The driver is built from the world, so it must stay declared after it.
    UIDriver ui{world};
};

TEST_F(LobbyScene, TheBootLandsOnTheLobbyPanelWithTheBikeOnTheStand) {
    Boot();
    ui_lobby_processor* p = processor();
    ASSERT_NE(p, nullptr);
    // One entry means that nothing has been opened over the lobby panel, which is why BACK is
    // expected to be hidden below.
    ASSERT_EQ(p->kids.Count(), 1);
    EXPECT_EQ(p->top(), p->lobby.get());
    EXPECT_TRUE(ui.shown("LobbyPanel/Bottom/RACE"));
    for (const char* button : {"Bottom/GARAGE", "Bottom/UPGRADE", "Side/REWARDS", "Side/SETTINGS", "Side/FREE CASH"})
        EXPECT_TRUE(ui.shown(std::string("LobbyPanel/") + button)) << button;
    EXPECT_FALSE(ui.shown("UI_Lobby/BACK"));
    EXPECT_FALSE(ui.shown("UI_Lobby/Blocker"));
    // The header names the selected bike.
    GameData* data = GameData::instance();
    ASSERT_NE(data->selectPurchaseMotorbike(), nullptr);
    EXPECT_EQ(ui.text("UI_Lobby/Header/Model Name"), data->selectPurchaseMotorbike()->data->modelName);
    EXPECT_NE(ui.text("UI_Lobby/Header/Power"), "");
    // The bike stands on the stand, its rear lifted.
    ASSERT_NE(data->selectMotorbike(), nullptr);
    auto* bike = data->selectMotorbike()->GetComponent<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    // A bike level on both wheels would have a pitch of 0.
    EXPECT_GT(bike->transform()->eulerAngles().x, 0.1f);
}

TEST_F(LobbyScene, TheShowroomRiderWearsTheSelectedSuitAndHelmet) {
    // The capture has to exist before Boot, since the messages it looks for would be logged while
    // the lobby is being set up.
    engine::testing::LogCapture log;
    Boot();
    EXPECT_FALSE(log.Contains("no suit template"));
    EXPECT_FALSE(log.Contains("no helmet template"));
    GameData* data = GameData::instance();
    ASSERT_GE(data->selectPurchaseSuitIndex(), 0);
    ASSERT_GE(data->selectPurchaseHelmetIndex(), 0);
    ASSERT_NE(data->selectRider(), nullptr);
    auto* model = data->selectRider()->GetComponentInChildren<RiderModel>(true);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->helmet);
    // The pointers are compared, so the rider must wear the very helmet the game data holds, and
    // the next check wants it hung on the model's own helmet mount.
    EXPECT_EQ(model->helmet.get(), data->selectHelmet());
    EXPECT_EQ(model->helmet->transform()->parent(), model->helmetPosition.get());
    ASSERT_NE(data->selectSuit(), nullptr);
    // Unlike the helmet, the suit is compared by the colour of its material: what Build returns is
    // matched with what the model wears in red, green and blue, leaving alpha out.
    const engine::Color worn = model->suit->GetComponent<engine::Renderer>()->sharedMaterial()->color();
    const engine::Color chosen =
        data->selectSuit()->Build()->GetComponent<engine::Renderer>()->sharedMaterial()->color();
    EXPECT_TRUE(worn.r == chosen.r && worn.g == chosen.g && worn.b == chosen.b);
}

TEST_F(LobbyScene, TheButtonsOpenPanelsAndBackAndHomeReturn) {
    Boot();
    ui_lobby_processor* p = processor();
    Press("LobbyPanel/Bottom/GARAGE");
    EXPECT_EQ(p->top(), p->garage.get());
    EXPECT_TRUE(ui.shown("UI_Lobby/BACK"));
    EXPECT_FALSE(ui.shown("UI_Lobby/Header"));
    Press("UI_Lobby/BACK");
    EXPECT_EQ(p->top(), p->lobby.get());
    EXPECT_TRUE(ui.shown("UI_Lobby/Header"));
    Press("LobbyPanel/Bottom/RACE");
    EXPECT_EQ(p->top(), p->mode.get());
    Press("UI_Lobby/HOME");
    // HOME must leave the lobby panel as the only entry, where the mode panel had been on top of
    // it.
    EXPECT_EQ(p->kids.Count(), 1);
    EXPECT_TRUE(ui.shown("LobbyPanel/Bottom/RACE"));
}

TEST_F(LobbyScene, TheOptionsAndDailyRewardStandInsHandTheLobbyBack) {
    Boot();
    Press("LobbyPanel/Side/SETTINGS");
    // The options replace the lobby on screen, so its RACE button must be gone until they are
    // closed.
    EXPECT_FALSE(ui.shown("LobbyPanel/Bottom/RACE"));
    Press("UI_Setting/Close");
    EXPECT_TRUE(ui.shown("LobbyPanel/Bottom/RACE"));
    Press("LobbyPanel/Side/REWARDS");
    EXPECT_TRUE(ui.shown("Popup Daily Reward/Frame/Close"));
    Press("Popup Daily Reward/Frame/Close");
    EXPECT_FALSE(ui.shown("Popup Daily Reward"));
    EXPECT_TRUE(ui.shown("LobbyPanel/Bottom/RACE"));
}

TEST_F(LobbyScene, AnUpgradeRequestReopensTheLobbyOnTheUpgradePanel) {
    Boot();
    LobbyMonitor::instance()->RequestUpgradeBeforeRace();
    // The old lobby still satisfies InLobby right after the request. Without these first steps the
    // loop below could end at once, before the reload has begun.
    world.StepSeconds(0.2f);
    float t = 0;
    while (!InLobby() && t < 10) {
        world.Step();
        t += world.frameTime();
    }
    world.StepSeconds(1);
    // The processor is looked up only now, after the lobby has reopened, so that the checks read
    // the new lobby's stack.
    ui_lobby_processor* p = processor();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->top(), p->upgrade.get());
    // The upgrade panel sits on top of a stack of three with the season map directly beneath it,
    // which is where BACK leads.
    EXPECT_EQ(p->kids.Count(), 3);
    Press("UI_Lobby/BACK");
    EXPECT_EQ(p->top(), p->map.get());
}

TEST_F(LobbyScene, AScreenshotShowsTheShowroomAndTheLobbyPanel) {
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) GTEST_SKIP() << "no display can be opened: " << why;
    engine::testing::TempDir dir;
    engine::Screen::Reset();
    engine::WindowOptions o;
    // This is exactly half of the 1920 x 1080 design size, which is why the sampling below divides
    // coordinates by 2.
    o.width = 960;
    o.height = 540;
    o.hidden = true;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(o, &error);
    ASSERT_NE(window, nullptr) << error;
    // The size asked for differs from the window's on purpose of the check below: the picture must
    // still come out at 960 x 540.
    engine::Screen::SetResolution(1280, 720, false);
    Boot();
    world.Step(3);
    const std::string path = dir.path() + "/lobby.png";
    ASSERT_TRUE(engine::RenderSystem::instance().SaveScreenshot(path));
    // When the variable is set, a second copy goes to the path it names, outside the test's
    // temporary folder. Its result does not affect the test.
    if (const char* keep = std::getenv("MOTORACE_KEEP_SCREENSHOT")) engine::RenderSystem::instance().SaveScreenshot(keep);
    auto img = engine::Texture::Load(path);
    ASSERT_NE(img, nullptr);
    // The options render at the window's size (a 960 x 540 window is not scaled down further).
    ASSERT_EQ(img->width(), 960);
    ASSERT_EQ(img->height(), 540);
    // Design units (1920 x 1080, origin bottom left) to the screen.
    auto at = [&](float x, float y) { return img->GetPixel(static_cast<int>(x / 2), static_cast<int>(y / 2)); };
    // The orange RACE button at the bottom right.
    const engine::Color race = at(1920 - 250 - 150, 120);
    EXPECT_GT(race.r, 0.7f);
    EXPECT_LT(race.b, 0.3f);
    // The blue GARAGE button beside it.
    const engine::Color garage = at(1920 - 600, 100);
    EXPECT_GT(garage.b, 0.5f);
    // The dark header at the top left.
    const engine::Color header = at(330 + 200, 1080 - 190 + 50);
    EXPECT_LT(header.r + header.g + header.b, 1.0f);
    // The middle of the screen shows the showroom, not a flat background.
    const engine::Color middle = at(960, 400);
    const engine::Color background(0.12f, 0.13f, 0.17f, 1);
    // The differences of the three channels are added, so a shift of 0.02 in each gives 0.06 and
    // is enough to pass.
    EXPECT_GT(std::abs(middle.r - background.r) + std::abs(middle.g - background.g) + std::abs(middle.b - background.b), 0.05f);
}

}  // namespace
