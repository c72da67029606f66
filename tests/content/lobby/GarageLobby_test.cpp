// The garage from a real boot, headless, pressing the real buttons: a player with 9,000 cash and
// the first bike fully upgraded opens GARAGE, buys the second bike, switches between the two, and
// finds the new one on the lobby's stand and under them in the next race. The decal shop is
// reached through CUSTOMIZE and DECAL and the racer panel through RIDER. In a window, a helmet
// bought in the racer panel is the one the lobby's rider wears.
#include "BootedLobby.h"
#include "support/HiddenWindow.h"
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/ZoreLoadingScreen.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class GarageLobby : public testsupport::BootedLobby {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The catalogue's helmet and suit templates, where the game registers them with its
        // riders, are the ones worn (the race fixture fills the others with plain objects).
        content::RegisterRiderTemplates();
        hadHelmetTemplates = engine::Resources::LoadTemplate(GameData::instance()->helmetDatas[1].template_) != nullptr;
        racefixture::RaceFixture::RegisterContent();
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterRiderTemplates();
        content::RegisterBootScenes();
        // The player's store: 9,000 cash and the first bike at 5/5/5/5, which opens the second
        // bike's group.
        GameData* data = GameData::instance();
        data->Load();
        data->coin.value(9000);
        GameData::PurchaseMotorbike* bike = data->GetPurchaseMotorbike(0);
        ASSERT_NE(bike, nullptr);
        bike->upgradeSpeedLevel = bike->upgradeTorqueLevel = bike->upgradeCurveLevel = bike->upgradeBrakeLevel = 5;
        data->Save();
    }
    void TearDown() override {
        platform::Reachability::Clear();
        Vor::PlayerPrefs::DeleteAll();
    }

    // A returning player is greeted by the daily reward; they close it.
    void BootAndCloseDailyReward() {
        Boot();
        if (HasFatalFailure()) return;
        world.StepSeconds(0.5f);
        if (ui.shown("Popup Daily Reward/Frame/Close")) Press("Popup Daily Reward/Frame/Close");
    }
    // A press and the frames it takes to act.
    void Tap(const std::string& path) {
        Press(path);
        world.Step(2);
    }
    static int ShowroomBikeID() {
        engine::GameObject* go = GameData::instance()->selectMotorbike();
        MotorbikeController* bike = go ? go->GetComponent<MotorbikeController>() : nullptr;
        return bike && bike->data ? bike->data->ID : -1;
    }

    engine::testing::TempDir dir;
    bool hadHelmetTemplates = false;
};

TEST_F(GarageLobby, TheSecondBikeBoughtInTheGarageIsOnTheStandAndInTheNextRace) {
    BootAndCloseDailyReward();
    if (HasFatalFailure()) return;
    GameData* data = GameData::instance();
    ASSERT_EQ(data->coin.value(), 9000);
    Tap("LobbyPanel/Bottom/GARAGE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    EXPECT_TRUE(ui.shown("GaragePanel/Race/RACE"));
    EXPECT_FALSE(data->selectMotorbike()->activeSelf()) << "the garage's own preview stands in for it";

    Tap("GaragePanel/Bikes/Viewport/Content/Tile 1");
    ASSERT_TRUE(ui.shown("GaragePanel/Buy/BUY")) << ui.dump();
    EXPECT_EQ(ui.text("GaragePanel/Price"), "8,000");
    Tap("GaragePanel/Buy/BUY");
    EXPECT_EQ(data->coin.value(), 1000);
    EXPECT_TRUE(data->ContainsPurchaseMotorbike(1));
    EXPECT_EQ(data->selectPurchaseMotorbike()->ID, 1);
    EXPECT_TRUE(ui.shown("GaragePanel/Race/RACE"));
    EXPECT_FALSE(ui.shown("GaragePanel/Bikes/Viewport/Content/Tile 1/Lock"));

    // Back to the first bike and to the new one again.
    Tap("GaragePanel/Bikes/Viewport/Content/Tile 0");
    EXPECT_EQ(data->selectPurchaseMotorbike()->ID, 0);
    Tap("GaragePanel/Bikes/Viewport/Content/Tile 1");
    EXPECT_EQ(data->selectPurchaseMotorbike()->ID, 1);

    // The decal shop and the racer panel are a press away.
    Tap("GaragePanel/CUSTOMIZE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->customize); }, 5));
    Tap("CustomizePanel/Menu/DECAL");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->decal); }, 5));
    EXPECT_TRUE(ui.shown("DecalPanel/Decals/Decal 0/Selected"));
    Tap("UI_Lobby/BACK");
    Tap("UI_Lobby/BACK");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    Tap("GaragePanel/RIDER");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->racer); }, 5));
    EXPECT_TRUE(ui.shown("RacerPanel/Items/Viewport/Content/Helmet 0"));
    Tap("UI_Lobby/HOME");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 5));

    // The new bike on the lobby's stand, its rear lifted, named in the header.
    EXPECT_EQ(ShowroomBikeID(), 1);
    ASSERT_NE(data->selectMotorbike(), nullptr);
    EXPECT_TRUE(data->selectMotorbike()->activeInHierarchy());
    EXPECT_GT(data->selectMotorbike()->transform()->eulerAngles().x, 0.1f);
    EXPECT_EQ(ui.text("UI_Lobby/Header/Model Name"), data->GetMotorbikeData(1)->modelName);

    // And under the player in the next race.
    Tap("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    Tap("CampaignMode/CampaignBtn");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5));
    Tap("MapPanel/Content/Levels/Level1");
    ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60));
    InGameManager* race = InGameManager::instance();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->userLink);
    ASSERT_TRUE(race->userLink->motorbike);
    ASSERT_NE(race->userLink->motorbike->data, nullptr);
    EXPECT_EQ(race->userLink->motorbike->data->ID, 1);
}

TEST_F(GarageLobby, AHelmetBoughtInTheRacerPanelIsWornInTheLobby) {
    SKIP_WITHOUT_DISPLAY();
    if (!hadHelmetTemplates)
        GTEST_SKIP() << "the catalogue's helmet templates (\"Prefab/Helmet/...\") are not registered by the game in this "
                        "build; this test needs them to see the helmet worn";
    engine::Screen::Reset();
    std::unique_ptr<engine::Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    engine::Screen::SetResolution(1280, 720, false);
    BootAndCloseDailyReward();
    if (HasFatalFailure()) return;
    GameData* data = GameData::instance();
    Tap("LobbyPanel/Bottom/GARAGE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    Tap("GaragePanel/RIDER");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->racer); }, 5));
    Tap("RacerPanel/Items/Viewport/Content/Helmet 1");
    Tap("Helmet 1/Buy/BUY");
    ASSERT_NE(data->selectPurchaseHelmet(), nullptr);
    EXPECT_EQ(data->selectPurchaseHelmet()->ID, 1);
    Tap("UI_Lobby/HOME");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 5));
    world.Step(3);

    // The rider wears the bought helmet...
    engine::GameObject* helmet = data->selectHelmet();
    ASSERT_NE(helmet, nullptr);
    EXPECT_TRUE(helmet->activeInHierarchy());
    engine::GameObject* rider = data->selectRider();
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(helmet->transform()->IsChildOf(rider->transform()));
    // ...and it is the helmet on screen: around its centre the picture takes its colour.
    auto* renderer = helmet->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    const engine::Color worn = renderer->sharedMaterial()->color();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 at = camera->WorldToScreenPoint(renderer->bounds().center);
    ASSERT_GT(at.z, 0) << "the helmet is in front of the camera";
    std::shared_ptr<engine::Texture> shot = testsupport::Screenshot(dir.path() + "/lobby-helmet.png");
    ASSERT_NE(shot, nullptr);
    int close = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            // Compared by hue, as the light shades it.
            const engine::Color c = shot->GetPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            const float sum = c.r + c.g + c.b, wornSum = worn.r + worn.g + worn.b;
            if (sum < 0.05f || wornSum < 0.05f) continue;
            const float d = std::abs(c.r / sum - worn.r / wornSum) + std::abs(c.g / sum - worn.g / wornSum) +
                            std::abs(c.b / sum - worn.b / wornSum);
            if (d < 0.2f) ++close;
        }
    EXPECT_GT(close, 10) << "the helmet's colour around its centre at " << at.x << ", " << at.y;
}

}  // namespace
