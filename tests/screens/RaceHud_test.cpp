// The race HUD over a small race: the start signal, pause and resume, the finish hand-off, the
// developer finishes, the gauges, the knockout banner, the wrong-way warning and the turn guides.
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "devtools/VorZoreClass.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "screens/UI_InGame_Main.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Lays out a three-bike race by hand, with the player's link first and two computer riders after
// it, and drives the real HUD over it. A test sets the settings, race data and road it needs,
// opens the HUD with OpenHud, steps engine time through the test world, and reads the HUD's fields
// beside the manager, the bikes and the CTime scale. Settings the HUD reads on opening have to be
// in place before OpenHud. The settings, game data and time scale live in singletons or statics
// outside the fixture, and TearDown puts back only the time scale. The knockout text test calls
// static functions and needs no race.
class RaceHud : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        CTime::SetTimeScale(1);
        content::RegisterScreenTemplates();
        GameSetting::instance()->controller = GameSetting::Controller::Button;
        GameSetting::instance()->drivingGuide = true;
        GamePlaying::instance()->raceData.raceMode = GameData::RaceMode::CLASSIC;
        GamePlaying::instance()->raceData.playerCount = 3;
        manager = GameObject::Create("InGameManager")->AddComponent<InGameManager>();
        // The links are laid by hand here, so the manager's own grid set-up does not run on.
        manager->StopAllCoroutines();
        // Emptied first so that the lists hold just the three links laid below; tests index
        // allLinks[1] and allLinks[2] and count on index 0 being the player.
        manager->allLinks.clear();
        manager->AILinks.clear();
        manager->lapCount = 3;
        // Deliberately not 1, so that a test can tell a return to the race's own scale from a
        // plain reset to 1.
        manager->timeScale = 0.8f;
        for (int i = 0; i < 3; ++i) {
            auto link = std::make_shared<LinkController>();
            GameObject* bikeGo = GameObject::Create(i == 0 ? "Player" : "Bot" + std::to_string(i));
            link->motorbike = bikeGo->AddComponent<MotorbikeController>();
            link->motorbike->speed.top = 200;
            link->motorbike->model = bikeGo->AddComponent<MotorbikeModel>();
            link->motorbike->model->root = GameObject::Create("Root")->transform();
            // The road runs along +z, so the yaw of the model's root is directly its angle off the
            // road: 0 is the right way, 180 is fully turned round.
            link->motorbike->roadLineForwardDirection = engine::Vector3(0, 0, 1);
            link->rider = GameObject::Create("Rider")->AddComponent<RiderController>();
            // Only the player's link has an input, and only the others have an AI; tests tell the
            // computer riders apart by a non-null AI.
            if (i == 0) {
                link->input = GameObject::Create("Input")->AddComponent<InputController>();
                manager->userLink = link;
            } else {
                link->AI = GameObject::Create("AI")->AddComponent<AIController>();
            }
            manager->allLinks.push_back(link);
        }
        // Kept equal to the size of allLinks, since the manager holds the count separately.
        manager->allLinkCount = 3;
    }
    void TearDown() override {
        // Tests end with the scale at values such as 0.8 or 0.05, and it is static, so it would
        // otherwise carry over into the next test.
        CTime::SetTimeScale(1);
    }

    MotorbikeController* player() { return manager->userLink->motorbike.get(); }
    UI_InGame_Main* OpenHud() {
        UI_InGame_Main* hud = UI::Show<UI_InGame_Main>();
        // One frame runs before the HUD is handed back, so its first update has been made. That
        // frame is not counted in the times measured by StepUntilText.
        world.Step(1);
        return hud;
    }
    // Steps until the start text shows `text`; the seconds of engine time it took.
    float StepUntilText(UI_InGame_Main* hud, const std::string& text, float limit = 5) {
        float t = 0;
        // Returns 0 when the text is already up. When it never comes the loop still ends, and the
        // result of about `limit` seconds fails the caller's comparison.
        while (hud->tempTextStart->text != text && t < limit) {
            world.Step(1);
            t += world.frameTime();
        }
        return t;
    }

    // As a member the world exists before SetUp creates the first object and lasts until after
    // TearDown; `manager` only borrows an object created in it.
    engine::testing::TestWorld world;
    InGameManager* manager = nullptr;
};

TEST_F(RaceHud, CountdownOpensTheComputerRidersAtTwoAndEveryBikeAtGo) {
    UI_InGame_Main* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(UI_InGame_Main::Instance(), hud);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.8f);  // the race's own scale
    EXPECT_EQ(hud->UI_Default_lap->text, "1/3");
    // The riders are enabled as soon as the HUD opens, while the bikes have a flag of their own
    // that stays shut until GO.
    for (auto& link : manager->allLinks) EXPECT_TRUE(link->rider->accelerationBrakeHandleEnable);

    float toThree = StepUntilText(hud, "3");
    EXPECT_NEAR(toThree, 0.5f, 0.05f);
    float toTwo = StepUntilText(hud, "2");
    EXPECT_NEAR(toTwo, 0.75f, 0.05f);
    for (auto& link : manager->allLinks) {
        if (link->AI) {
            EXPECT_TRUE(link->AI->ready);
        }
    }
    // At "2" the computer riders are ready but the player's bike is still locked.
    EXPECT_FALSE(player()->accelerationBrakeHandleEnable);
    float toOne = StepUntilText(hud, "1");
    EXPECT_NEAR(toOne, 0.75f, 0.05f);
    // The result board must not start ahead of GO, even one step before it.
    EXPECT_FALSE(player()->resultBoard.start);
    float toGo = StepUntilText(hud, "GO!");
    EXPECT_NEAR(toGo, 0.75f, 0.05f);
    for (auto& link : manager->allLinks) {
        EXPECT_TRUE(link->motorbike->accelerationBrakeHandleEnable);
        EXPECT_TRUE(link->motorbike->resultBoard.start);
    }
    // No pause before the music starts.
    hud->Back(true);
    // The refused pause must leave the count at 0; a count left at 1 would need a matching Resume
    // that nobody sends.
    EXPECT_EQ(hud->_pauseCount, 0);
    EXPECT_FALSE(hud->_signalOff);
    world.StepSeconds(0.55f);
    EXPECT_TRUE(hud->_signalOff);
}

TEST_F(RaceHud, NestedPauseResumesOnceAndRestoresTheRaceTimeScale) {
    UI_InGame_Main* hud = OpenHud();
    // GO comes about 0.5 + 3 x 0.75 = 2.75 s after opening and the signal is off within 0.55 s
    // more, 3.3 s in all, so 3.4 s is just past it.
    world.StepSeconds(3.4f);
    ASSERT_TRUE(hud->_signalOff);
    hud->Pause();
    hud->Pause();
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0);
    EXPECT_FALSE(hud->visible());
    EXPECT_FLOAT_EQ(AudioController::instance()->allVolume, 0);
    // Pauses are counted, so the first of two resumes only lowers the count and the HUD stays
    // hidden. The second one brings it back and starts the countdown.
    hud->Resume();
    EXPECT_FALSE(hud->visible());
    hud->Resume();
    EXPECT_TRUE(hud->visible());
    EXPECT_EQ(hud->tempTextPause->text, "3");
    world.StepSeconds(1.0f);
    // The countdown advances although the race's time scale is 0, so it cannot depend on scaled
    // time; otherwise it would never finish.
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0);  // still counting down
    EXPECT_EQ(hud->tempTextPause->text, "2");
    world.StepSeconds(1.1f);
    // After 2.1 s in all the race runs again at the manager's 0.8, not at 1, and the sound comes
    // back with it.
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.8f);
    EXPECT_FLOAT_EQ(AudioController::instance()->allVolume, 1);
    EXPECT_EQ(hud->_pauseCount, 0);
}

TEST_F(RaceHud, PauseButtonWorksOnlyAfterTheStartSignal) {
    UI_InGame_Main* hud = OpenHud();
    engine::testing::UIDriver ui(world);
    // The streamed message is evaluated only when the assertion fails, so the button is pressed
    // once in a passing run.
    ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/Pause")) << ui.press("UI_InGame_Main/Canvas/Pause").describe();
    // The press itself goes through; it is the HUD that ignores it while the start signal is still
    // on.
    EXPECT_EQ(hud->_pauseCount, 0);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.8f);
    world.StepSeconds(3.4f);
    ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/Pause"));
    EXPECT_EQ(hud->_pauseCount, 1);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0);
    EXPECT_FALSE(ui.shown("UI_InGame_Main/Canvas/Lap"));
    hud->OnPause(nullptr, "Close");  // the pause screen's back: still paused
    EXPECT_EQ(hud->_pauseCount, 1);
    // Only this answer resumes, and it goes through the same countdown as Resume, hence the 2.1 s
    // before the scale is checked.
    hud->OnPause(nullptr, "2");
    world.StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.8f);
    EXPECT_TRUE(ui.shown("UI_InGame_Main/Canvas/Lap"));
}

TEST_F(RaceHud, ControlSchemesPlaceTheButtons) {
    GameSetting::instance()->controller = GameSetting::Controller::Accelerometer2;
    // The lesson is marked as not yet done, so that its absence below can come only from the
    // control scheme.
    GameData::instance()->isTutAcclerateDone = false;
    UI_InGame_Main* hud = OpenHud();
    EXPECT_TRUE(hud->buttonBrake->activeSelf());
    EXPECT_FALSE(hud->buttonAcclerator->activeSelf());
    EXPECT_FALSE(hud->buttonLeft->activeSelf());
    EXPECT_FALSE(hud->goTutAcclerate->activeSelf());  // no throttle lesson without a throttle
    // The scheme is applied when the HUD opens, so the old HUD is destroyed and a frame stepped
    // before another is opened with the new setting.
    engine::Object::Destroy(hud->gameObject());
    world.Step(1);
    GameSetting::instance()->controller = GameSetting::Controller::Accelerometer1;
    hud = OpenHud();
    EXPECT_TRUE(hud->buttonAcclerator->activeSelf());
    EXPECT_FALSE(hud->buttonRight->activeSelf());
    // The brake mirrors the throttle about the middle of the screen.
    const float brake = hud->buttonBrake->GetComponent<engine::RectTransform>()->screenCenter().x;
    const float gas = hud->buttonAcclerator->GetComponent<engine::RectTransform>()->screenCenter().x;
    // With a screen 1280 wide and the throttle centred at 1100, the brake has to be centred at
    // 180. The next check makes sure that the two are not both simply in the middle.
    EXPECT_NEAR(brake, static_cast<float>(engine::Screen::width()) - gas, 0.5f);
    EXPECT_LT(brake, gas);
    EXPECT_TRUE(hud->goTutAcclerate->activeSelf());
}

TEST_F(RaceHud, BrakePromptSlowsTheRaceAndRestoresItsOwnScale) {
    UI_InGame_Main* hud = OpenHud();
    // With both flags clear this is the first of two brake lessons, so finishing it may set only
    // the first flag.
    GameData::instance()->isTutBrakeDone = false;
    GameData::instance()->isTutBrakeDone2 = false;
    hud->ShowTutBrake();
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.05f);
    EXPECT_TRUE(hud->goTutBrake->activeSelf());
    hud->OnClickGoTutBrake();
    // The prompt has three scales: 0.05 while it waits, 0.2 while it fades after the tap, and then
    // the race's own 0.8.
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.2f);
    world.StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.8f);
    EXPECT_FALSE(hud->goTutBrake->activeSelf());
    EXPECT_TRUE(GameData::instance()->isTutBrakeDone);
    EXPECT_FALSE(GameData::instance()->isTutBrakeDone2);
}

TEST_F(RaceHud, ThePromptsEndOnThePedalTheyAskFor) {
    GameData::instance()->isTutAcclerateDone = false;
    GameData::instance()->isTutBrakeDone = false;
    UI_InGame_Main* hud = OpenHud();
    ASSERT_TRUE(hud->goTutAcclerate->activeSelf());
    // One input code carries both pedals and the sign tells them apart: positive is throttle,
    // negative is brake.
    hud->OnInput(InputController::InputCode::AcceleratorBrake, -1);  // braking is not the lesson
    EXPECT_TRUE(hud->goTutAcclerate->activeSelf());
    hud->OnInput(InputController::InputCode::AcceleratorBrake, 1);
    EXPECT_FALSE(hud->goTutAcclerate->activeSelf());
    EXPECT_TRUE(GameData::instance()->isTutAcclerateDone);

    hud->ShowTutBrake();
    hud->OnInput(InputController::InputCode::AcceleratorBrake, 0.5f);  // more throttle: still waiting
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.05f);
    hud->OnInput(InputController::InputCode::AcceleratorBrake, -1);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0.2f) << "the brake starts the prompt's fade, as a tap does";
    world.StepSeconds(1.2f);
    EXPECT_FALSE(hud->goTutBrake->activeSelf());
    EXPECT_TRUE(GameData::instance()->isTutBrakeDone);
    // The second lesson shows the prompt opaque again.
    hud->ShowTutBrake();
    // The first lesson faded the group out, so showing the prompt again has to reset its alpha or
    // it would be active but invisible.
    EXPECT_FLOAT_EQ(hud->goTutBrake->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(RaceHud, LastLapHandsOverOnceWithATieCountedAgainstThePlayer) {
    UI_InGame_Main* hud = OpenHud();
    // The place is one plus the number of other bikes at or above the player's value: 10 against
    // 10 counts, 4 does not, so the player comes second.
    player()->positionValue = 10;
    manager->allLinks[1]->motorbike->positionValue = 10;  // a tie: ahead of the player
    manager->allLinks[2]->motorbike->positionValue = 4;
    player()->resultBoard.lap = 2;
    player()->resultBoard.onFinish(player(), true, true);  // an earlier lap: the best-lap beep
    EXPECT_TRUE(hud->_bestLapTime);
    // The best-lap flag lasts until the next frame, which uses it up.
    world.Step(1);
    EXPECT_FALSE(hud->_bestLapTime);
    EXPECT_FALSE(hud->isClose);

    // Lap 3 equals the manager's lapCount, which makes this notice the finish instead of a best
    // lap.
    player()->resultBoard.lap = 3;
    player()->resultBoard.onFinish(player(), true, true);
    EXPECT_TRUE(hud->isClose);
    EXPECT_FALSE(hud->_bestLapTime);  // the finish takes precedence
    EXPECT_EQ(manager->lapPosition, 2);
    // A place that three bikes cannot produce, so a second calculation would show up as a change.
    manager->lapPosition = 7;
    player()->resultBoard.onFinish(player(), false, true);  // a second notice is ignored
    EXPECT_EQ(manager->lapPosition, 7);
}

TEST_F(RaceHud, DeveloperFinishChecksItsPayloadAndOpensTheResultOnce) {
    UI_InGame_Main* hud = OpenHud();
    auto* bus = EventDispatcher::Instance();
    // A payload of the wrong type is ignored, and so is 9, a place beyond the three bikes in this
    // race. Neither may mark the race as cheated.
    bus->dispatch(1002, std::any(std::string("first")));
    bus->dispatch(1002, std::any(9));
    EXPECT_FALSE(hud->isClose);
    EXPECT_FALSE(manager->isCheat);
    bus->dispatch(1002, std::any(2));
    EXPECT_TRUE(hud->isClose);
    EXPECT_TRUE(manager->isCheat);
    EXPECT_EQ(manager->lapPosition, 2);
    // The HUD is closed by now, so the other finish events must not replace the place already
    // handed over.
    bus->dispatch(1000);
    bus->dispatch(1001);
    EXPECT_EQ(manager->lapPosition, 2);
    // The listeners come off at the finish itself, without waiting for the HUD to be destroyed.
    EXPECT_TRUE(player()->resultBoard.onFinish.Empty());
    EXPECT_TRUE(manager->userLink->input->onInput.Empty());
}

TEST_F(RaceHud, ListenersGoWithTheHud) {
    UI_InGame_Main* hud = OpenHud();
    // Checked first, so that the empty list after the destruction proves a removal.
    EXPECT_FALSE(player()->resultBoard.onFinish.Empty());
    engine::Object::Destroy(hud->gameObject());
    world.Step(2);
    EXPECT_EQ(UI_InGame_Main::Instance(), nullptr);
    EXPECT_TRUE(player()->resultBoard.onFinish.Empty());
    EXPECT_TRUE(manager->userLink->input->onInput.Empty());
    EventDispatcher::Instance()->dispatch(1000);  // reaches nothing
    // The fixture never sets a place, so -1 is the manager's own starting value and shows that no
    // finish ran.
    EXPECT_EQ(manager->lapPosition, -1);
}

TEST_F(RaceHud, TheMapLineShowsOnlyForTheDeveloperFlag) {
    GameData::RaceData& race = GamePlaying::instance()->raceData;
    race.power = 120;
    race.powerMin = 95;
    race.mapName = "Dust Raceway";
    race.mapType = GameData::MapType::Sand;
    race.AILevel = 2.5f;
    for (const bool flag : {false, true}) {
        VorZoreClass::showMapInfo = flag;
        UI_InGame_Main* hud = OpenHud();
        // The flag decides only whether the line is active; its text is filled in both cases.
        EXPECT_EQ(hud->mapInfo->activeSelf(), flag);
        EXPECT_EQ(hud->mapInfo->GetComponent<engine::Text>()->text,
                  std::string("PR: 120 - PR min: 95\nDust Raceway - ") + GameData::MapTypeName(GameData::MapType::Sand) +
                      " AI: 2.5");
        engine::Object::Destroy(hud->gameObject());
        world.Step(1);
    }
    // The flag is static and would otherwise stay set for later tests.
    VorZoreClass::showMapInfo = false;
}

TEST_F(RaceHud, SpeedGauge) {
    struct Case {
        float top;
        int speed;
        const char* text;
        float fill;
    };
    // The fill runs from 0.07 to 0.85 with the share of top speed: 100 of 200 gives 0.07 + 0.5 x
    // 0.78 = 0.46. A negative speed reads as 0, and a top speed of 0 leaves the ring at its
    // minimum while the number still shows.
    const Case cases[] = {{200, 0, "0", 0.07f}, {200, 200, "200", 0.85f}, {200, -12, "0", 0.07f}, {200, 100, "100", 0.46f},
                          {0, 50, "50", 0.07f}};
    for (const Case& c : cases) {
        UI_InGame_Main* hud = OpenHud();
        hud->_topSpeed = c.top;
        // A speed that no case uses, so the gauge cannot take the new speed for the one it last
        // drew.
        hud->_lastSpeed = -1000;
        player()->speed.int_now = c.speed;
        hud->SpeedProcess();
        EXPECT_EQ(hud->UI_Default_speedMeter->text, c.text) << c.speed;
        EXPECT_NEAR(hud->fillSpeedCircle->fillAmount, c.fill, 1e-4) << c.speed << " of " << c.top;
        EXPECT_FALSE(std::isnan(hud->speedHandle->localEulerAngles().z));
        engine::Object::Destroy(hud->gameObject());
        world.Step(1);
    }
}

TEST_F(RaceHud, NeedleStandsAtMinus123AtTopSpeed) {
    UI_InGame_Main* hud = OpenHud();
    hud->_topSpeed = 200;
    player()->speed.int_now = 200;
    hud->SpeedProcess();
    // Euler angles read back in the range 0 to 360, so -123 appears as 237.
    EXPECT_NEAR(hud->speedHandle->localEulerAngles().z, 360 - 123, 0.01f);
}

TEST(RaceHudBanner, KnockoutTexts) {
    // The banner needs its first argument true, and then either a countdown low enough (8.2 s
    // shows, 9.0 s does not) or a knockout just made, which shows it even with 12 s left.
    EXPECT_FALSE(UI_InGame_Main::KnockoutBannerActive(true, 9.0f, 0));
    EXPECT_TRUE(UI_InGame_Main::KnockoutBannerActive(true, 8.2f, 0));
    EXPECT_TRUE(UI_InGame_Main::KnockoutBannerActive(true, 12, 0.5f));
    EXPECT_FALSE(UI_InGame_Main::KnockoutBannerActive(false, 2, 0));
    // The seconds are rounded up, so 8.2 reads 9 while an exact 3.0 stays 3. Once the third
    // argument is above 0 the number is dropped.
    EXPECT_EQ(UI_InGame_Main::KnockoutBannerText("Rossi", 8.2f, 0), "ROSSI 即将淘汰 9");
    EXPECT_EQ(UI_InGame_Main::KnockoutBannerText("Rossi", 3.0f, 0), "ROSSI 即将淘汰 3");
    EXPECT_EQ(UI_InGame_Main::KnockoutBannerText("Rossi", 15, 0.4f), "ROSSI 淘汰");
}

TEST_F(RaceHud, BannerFrameTakesThePlayersColourAndKeepsItsTextWithNobodyToName) {
    UI_InGame_Main* hud = OpenHud();
    hud->ShowKnockoutBanner(true, 5, 0, "me", true);
    EXPECT_TRUE(hud->knockoutGO->activeSelf());
    EXPECT_EQ(hud->knockRacerInfo->text, "ME 即将淘汰 5");
    EXPECT_EQ(hud->knockRacerFrame->color, hud->playerColor);
    // An empty name leaves both text and colour alone, although the last argument now says it is
    // not the player.
    hud->ShowKnockoutBanner(true, 4, 0, "", false);
    EXPECT_EQ(hud->knockRacerInfo->text, "ME 即将淘汰 5");
    EXPECT_EQ(hud->knockRacerFrame->color, hud->playerColor);
}

TEST_F(RaceHud, WrongWayShowsWhenTurnedRoundAndHidesAgain) {
    UI_InGame_Main* hud = OpenHud();  // its first test saw the bike heading the right way
    player()->model->root->SetLocalEulerAngles({0, 180, 0});
    hud->IndicatorProcess(1.0f);
    EXPECT_FALSE(hud->UI_Default_wrongWay->activeSelf());  // the mean of 0 and 180 is not above 90
    hud->IndicatorProcess(1.0f);
    EXPECT_TRUE(hud->UI_Default_wrongWay->activeSelf());
    player()->model->root->SetLocalEulerAngles({0, 0, 0});
    // The mean of 180 and 0 is 90, which is not above the limit, so one reading in the right
    // direction hides the warning.
    hud->IndicatorProcess(1.0f);
    EXPECT_FALSE(hud->UI_Default_wrongWay->activeSelf());
    // After the reset the first test alone decides.
    player()->model->root->SetLocalEulerAngles({0, 170, 0});
    // Averaged with the earlier 0, a yaw of 170 would give 85 and no warning, so this fails if
    // hiding does not clear the old readings.
    hud->IndicatorProcess(1.0f);
    EXPECT_TRUE(hud->UI_Default_wrongWay->activeSelf());
}

TEST_F(RaceHud, TurnGuidesFollowTheLinesAndWaitOutTheWrongWayWarning) {
    auto* road = GameObject::Create("Road")->AddComponent<RoadData>();
    road->datas.resize(4);
    road->datas[1].drivingGuide = RoadData::DrivingGuide::LeftShort;
    road->datas[2].drivingGuide = RoadData::DrivingGuide::RightLong;
    road->datas[3].drivingGuide = RoadData::DrivingGuide::LeftLong;
    manager->roadData = road;
    UI_InGame_Main* hud = OpenHud();
    world.StepSeconds(3.4f);
    player()->roadLineIndex = 1;
    hud->DrivingGuideProcess();
    EXPECT_TRUE(hud->UI_Default_turnLeftShort->activeSelf());
    EXPECT_TRUE(hud->goSlowdownWarning->activeSelf());
    // Moving to a line with another hint must also take down the previous guide and its slow-down
    // warning.
    player()->roadLineIndex = 2;
    hud->DrivingGuideProcess();
    EXPECT_FALSE(hud->UI_Default_turnLeftShort->activeSelf());
    EXPECT_FALSE(hud->goSlowdownWarning->activeSelf());
    EXPECT_TRUE(hud->UI_Default_turnRightLong->activeSelf());

    player()->model->root->SetLocalEulerAngles({0, 180, 0});
    // The warning works on a mean of readings, so it may take more than one call to appear; the
    // bound lets a failure reach the assertion instead of looping forever.
    for (int i = 0; i < 5 && !hud->_wrongWay; ++i) hud->WrongWayProcess();
    ASSERT_TRUE(hud->_wrongWay);
    EXPECT_FALSE(hud->UI_Default_turnRightLong->activeSelf());
    player()->roadLineIndex = 3;
    hud->DrivingGuideProcess();
    EXPECT_FALSE(hud->UI_Default_turnLeftLong->activeSelf());  // stored, not shown
    player()->model->root->SetLocalEulerAngles({0, 0, 0});
    hud->WrongWayProcess();
    hud->DrivingGuideProcess();
    EXPECT_FALSE(hud->UI_Default_turnLeftLong->activeSelf());  // until the hint changes again
}

}  // namespace
