// A whole race through its screens: the HUD's start signal, the player's bike on the computer
// rider, the finish hand-off to the result screen, the settlement saved, the end-of-race shots on
// the race's own camera, and the panels; then the pause screen over a running race.
#include "support/RaceFixture.h"

#include "content/screens/ScreenTemplates.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/UIDriver.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "lobby/LobbyMonitor.h"
#include "engine/scene/SceneManager.h"
#include "support/ScriptedAdNetwork.h"
#include "race/EndOfRaceCameras.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Pause.h"
#include "screens/UI_InGame_Result.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

namespace {

racefixture::Options Short() {
    racefixture::Options o;
    o.level = 2;
    o.racers = 3;
    o.laps = 1;
    o.seed = 7;
    o.timeLimit = 300;
    return o;
}

// Loads the race with the game manager beside it and waits through the intro for the HUD, which
// runs the start signal itself.
UI_InGame_Main* OpenHud(racefixture::RaceFixture& race) {
    Vor::PlayerPrefs::Restart();  // the store in this world's folder
    content::RegisterScreenTemplates();
    if (!race.Load()) return nullptr;
    VeskManager* vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    vesk->InitListLevelMap();
    vesk->currentTrackID = 1;
    for (int i = 0; i < 60 * 20 && !UI_InGame_Main::Instance(); ++i) race.world().Step();
    MotorbikeController::SupportAutoDriving(true);
    return UI_InGame_Main::Instance();
}

TEST(RaceToResult, TheFinishSettlesTheLevelAndReachesThePanels) {
    racefixture::RaceFixture race(Short());
    UI_InGame_Main* hud = OpenHud(race);
    ASSERT_NE(hud, nullptr) << race.sceneName;
    VeskManager* vesk = VeskManager::Instance.get();
    GameData* data = GameData::instance();
    GameData::CampaignData* level = racefixture::RaceFixture::CampaignLevel(2);
    ASSERT_NE(level, nullptr);
    const int coinBefore = data->coin.value();

    UI_InGame_Result* result = nullptr;
    for (int i = 0; i < 60 * 300 && !result; ++i) {
        race.world().Step();
        result = engine::FindObjectOfType<UI_InGame_Result>();
    }
    ASSERT_NE(result, nullptr) << "the player's finish opens the result";
    EXPECT_TRUE(result->_BGM.isPlaying()) << "the HUD hands over the race music";
    race.world().Step();
    const int place = race.manager()->lapPosition;
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 3);
    EXPECT_EQ(level->star, UI_InGame_Result::StarsForPosition(place));
    EXPECT_EQ(data->coin.value() - coinBefore, result->_coinDifferent);
    EXPECT_GT(result->_coinDifferent, 0);
    ASSERT_NE(vesk, nullptr);
    EXPECT_GE(vesk->GetRaceData(2)->star, 0) << "a podium opens level 3";
    EXPECT_FLOAT_EQ(CTime::timeScale(), 1);

    race.world().StepSeconds(0.7f);
    EXPECT_FALSE(result->_BGM.isPlaying()) << "the music fades out as the result begins";
    auto* fixed = engine::FindObjectOfType<FixedCamera>();
    ASSERT_NE(fixed, nullptr);
    engine::Camera* camera = InGameCameraEffect::instance ? InGameCameraEffect::instance->camera.get() : nullptr;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform()->parent(), fixed->transform());
    race.world().StepSeconds(3);
    EXPECT_TRUE(result->_closeEnable);
    EXPECT_TRUE(result->newFinishCanvas->activeSelf());

    // The reward panel comes first; passing on the multiplier leads to the next level, once.
    engine::testing::UIDriver ui(race.world());
    race.world().StepSeconds(4);  // the panel's appearance
    ASSERT_TRUE(ui.shown("RewardPanel/Frame/NormalBottom/MissOut")) << ui.dump();
    EXPECT_FALSE(ui.shown("LeaderboardPanel"));
    // Where a lobby scene is registered the switch goes ahead and takes the result with it.
    engine::Ref<UI_InGame_Result> held(result);
    const auto first = ui.press("RewardPanel/Frame/NormalBottom/MissOut");
    ASSERT_TRUE(first) << first.describe();
    if (held) {
        EXPECT_TRUE(held->leaving());
        ui.press("RewardPanel/Frame/NormalBottom/MissOut");
    }
    race.world().StepSeconds(0.5f);
    if (held) {
        EXPECT_TRUE(held->leaving());
    }
    ASSERT_NE(VeskManager::Instance.get(), nullptr);
    EXPECT_EQ(VeskManager::Instance->currentTrackID, 2);
    EXPECT_EQ(GamePlaying::instance()->raceData.level, 3);
}

TEST(RaceToResult, PauseAndContinueThroughTheScreens) {
    racefixture::RaceFixture race(Short());
    UI_InGame_Main* hud = OpenHud(race);
    ASSERT_NE(hud, nullptr);
    race.world().StepSeconds(4);  // past "GO!" and the music
    engine::testing::UIDriver ui(race.world());
    ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/Pause"));
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0);
    ASSERT_TRUE(ui.shown("UI_InGame_Pause/Frame/Continue")) << ui.dump();
    ASSERT_TRUE(ui.press("UI_InGame_Pause/Frame/Continue")) << ui.press("UI_InGame_Pause/Frame/Continue").describe();
    race.world().Step();
    EXPECT_FALSE(ui.shown("UI_InGame_Pause/Frame/Continue"));
    race.world().StepSeconds(2.2f);
    EXPECT_GT(CTime::timeScale(), 0);
    EXPECT_EQ(hud->_pauseCount, 0);
}

// A finish that reaches the result while the race is paused (the developer win here) takes the
// pause screen down and unfreezes the race; the pause screen's handler outlives the HUD harmlessly.
TEST(RaceToResult, AFinishWhilePausedClosesThePauseScreenAndUnfreezesTheRace) {
    racefixture::RaceFixture race(Short());
    UI_InGame_Main* hud = OpenHud(race);
    ASSERT_NE(hud, nullptr);
    race.world().StepSeconds(4);
    engine::testing::UIDriver ui(race.world());
    ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/Pause"));
    ASSERT_TRUE(ui.shown("UI_InGame_Pause/Frame/Continue"));
    ASSERT_FLOAT_EQ(CTime::timeScale(), 0);
    AudioController* audio = AudioController::instance();
    if (audio) {
        EXPECT_FLOAT_EQ(audio->allVolume, 0);
    }
    engine::Ref<UI_InGame_Pause> pause(engine::GameObject::Find("UI_InGame_Pause")->GetComponent<UI_InGame_Pause>());
    ASSERT_TRUE(pause);
    const UI_InGame_Pause::Handler handler = pause->onButtonClick;
    engine::Ref<UI_InGame_Main> hudRef(hud);

    EventDispatcher::Instance()->dispatch(1000);
    race.world().Step();
    EXPECT_TRUE(!pause || pause->isClose) << "the pause screen closes with the HUD";
    EXPECT_FALSE(ui.shown("UI_InGame_Pause/Frame/Continue"));
    EXPECT_GT(CTime::timeScale(), 0);
    if (audio) {
        EXPECT_FLOAT_EQ(audio->allVolume, 1);
    }
    EXPECT_NE(engine::GameObject::Find("UI_InGame_Result"), nullptr);

    race.world().StepSeconds(2);
    EXPECT_FALSE(hudRef) << "the closed HUD is gone";
    const float scale = CTime::timeScale();
    handler(nullptr, "2");  // a late continue reaches no HUD
    race.world().StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(CTime::timeScale(), scale);
}

// Restart and quit from the pause screen, behind an interstitial or without one: the HUD resumes
// and the scene is switched once, after the ad has closed.
struct PauseLeaveCase {
    const char* name;
    const char* button;
    bool fill;
    bool quit;
};

class RaceToResultPause : public ::testing::TestWithParam<PauseLeaveCase> {};

TEST_P(RaceToResultPause, TheSceneSwitchesOnceAfterTheAd) {
    const PauseLeaveCase& c = GetParam();
    racefixture::RaceFixture race(Short());
    testsupport::ScriptedAdRig ads(race.world());
    ads.network->fill = c.fill;
    UI_InGame_Main* hud = OpenHud(race);
    ASSERT_NE(hud, nullptr);
    int lobbyLoads = 0, raceLoads = 0;
    engine::SceneManager::RegisterScene("Lobby", [&](engine::Scene) { ++lobbyLoads; });
    const std::string raceScene = race.sceneName;
    engine::SceneManager::sceneLoaded().Add([&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == raceScene) ++raceLoads;
    });
    race.world().StepSeconds(4);
    engine::testing::UIDriver ui(race.world());
    ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/Pause"));
    const std::string path = std::string("UI_InGame_Pause/Frame/") + c.button;
    ASSERT_TRUE(ui.press(path)) << ui.press(path).describe();
    ui.press(path);
    if (c.fill) {
        EXPECT_EQ(ads.network->placements.size(), 1u);
        race.world().StepSeconds(1);
        EXPECT_EQ(hud->_pauseCount, 1) << "still paused under the ad";
        ads.network->Close();
    }
    race.world().StepSeconds(6);
    EXPECT_EQ(lobbyLoads, c.quit ? 1 : 0);
    EXPECT_EQ(raceLoads, c.quit ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceToResultPause,
                         ::testing::Values(PauseLeaveCase{"QuitAfterAd", "Quit", true, true},
                                           PauseLeaveCase{"QuitNoAd", "Quit", false, true},
                                           PauseLeaveCase{"RestartAfterAd", "Restart", true, false},
                                           PauseLeaveCase{"RestartNoAd", "Restart", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
