// The race HUD in whole headless races: the intro hands over, the HUD's own start signal opens the
// race, and its gauges, lap texts, best-lap beep, wrong-way warning, knockout banner and pause keep
// up with the race as it runs.
#include "support/RaceFixture.h"

#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/AudioObject.h"
#include "foundation/CTime.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "race/LeaderboardController.h"
#include "race/MotorbikeCamera.h"
#include "race/SuperMinimap.h"
#include "screens/UI_InGame_Main.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace {

// "mm:ss.mmm" as seconds; -1 when it is not such a text.
float ParseLapTime(const std::string& text) {
    // "01:23.456" gives 83 + 0.456 = 83.456. The last part is read as a count of milliseconds, so
    // it needs its three digits: "01:02.5" would come out as 62.005.
    int m = 0, s = 0, ms = 0;
    if (std::sscanf(text.c_str(), "%d:%d.%d", &m, &s, &ms) != 3) return -1;
    return static_cast<float>(m * 60 + s) + static_cast<float>(ms) / 1000.0f;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which bytes of multi-byte characters have where
    // char is signed, hence the cast. In the default C locale such bytes come back unchanged.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// These tests run real races without a window and watch the HUD from outside. Start loads the race
// and gives the HUD back once its start signal is over; a test then either lets the race run to
// its end with a callback on the way or steps the world itself. The callbacks hold the HUD's texts
// and gauges against the bike's and the game mode's own values. Some of what the races change is
// shared between tests and has to be put back.
class HudRace : public ::testing::Test {
protected:
    void TearDown() override {
        // Done here so that it also happens when a fatal check ends a test early; the static
        // switch would otherwise carry over into the next one.
        MotorbikeController::SupportAutoDriving(false);
    }

    // The race with its screens, once the HUD's start signal has finished; the player's bike
    // rides on a computer rider.
    UI_InGame_Main* Start(racefixture::Options options, bool knockout = false) {
        // Screens are forced on whatever the caller's options say, since without them there is no
        // HUD to return.
        options.screens = true;
        options.knockout = knockout;
        race = std::make_unique<racefixture::RaceFixture>(options);
        if (!race->Load()) return nullptr;
        race->StartSignal();
        UI_InGame_Main* hud = UI_InGame_Main::Instance();
        // Null covers a failed load, a missing HUD and a start signal that hasn't ended, so one
        // check in the test is enough for the three.
        return hud && hud->_signalOff ? hud : nullptr;
    }
    // Goes through the race, so it is valid only after Start has succeeded.
    MotorbikeController* Player() { return race->manager()->userLink->motorbike.get(); }

    // Built in Start and not with the fixture, because the options differ from test to test.
    std::unique_ptr<racefixture::RaceFixture> race;
};

TEST_F(HudRace, GaugesLapTextsAndStandingsFollowTheRace) {
    racefixture::Options o;
    o.racers = 3;
    o.laps = 2;
    o.timeLimit = 400;
    UI_InGame_Main* hud = Start(o);
    ASSERT_NE(hud, nullptr) << "the intro opens the HUD and its start signal ends";
    InGameManager* m = race->manager();
    MotorbikeController* bike = Player();
    // The HUD started the race camera on the saved slot and set up the minimap.
    ASSERT_TRUE(InGameCameraEffect::instance);
    MotorbikeCamera* camera = InGameCameraEffect::instance->motorbikeCamera.get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(MotorbikeCamera::_motorbike.get(), bike);
    EXPECT_EQ(camera->selectCameraIndex, static_cast<int>(GameSetting::instance()->camera));
    ASSERT_TRUE(hud->superMinimap);
    EXPECT_EQ(hud->superMinimap->playerTarget.get(), bike->model->render.get());
    // Three racers less the player.
    EXPECT_EQ(hud->superMinimap->bots.size(), 2u);
    ASSERT_TRUE(hud->superMinimap->miniMapGraphics->sprite) << "the track's own picture";
    EXPECT_NE(hud->superMinimap->miniMapGraphics->sprite->texture(), nullptr);
    auto* standings = engine::As<LeaderboardController>(m->leaderboardController.get());
    ASSERT_NE(standings, nullptr);
    EXPECT_TRUE(standings->isRunning);

    // Copied now, because the board's lap start is read again below for the running lap, while
    // this one stays the start of the whole race.
    const float go = bike->resultBoard.beginLapTime.time();
    std::set<std::string> lapTexts;
    int checks = 0;
    bool handedOver = false;
    race->Run([&] {
        // The HUD closes when the player finishes, but the race may run on. Instance is asked
        // first, so the old pointer isn't read once the HUD is gone.
        if (!UI_InGame_Main::Instance() || hud->isClose) {
            handedOver = true;
            return;
        }
        // Collected on each pass and not just at the samples, so a lap text is caught however
        // short its time on screen.
        lapTexts.insert(hud->UI_Default_lap->text);
        // Sampled once a second of game time, right after the HUD's own refresh.
        const float since = CTime::realtimeSinceStartup() - go;
        // Lets through the first frame after each whole second: with frames of 0.02 s, 5.01 passes
        // and 5.03 doesn't. The first second is skipped.
        if (std::fmod(since, 1.0f) > CTime::deltaTime() || since < 1) return;
        ++checks;
        const int shown = std::stoi(hud->UI_Default_speedMeter->text);
        // The label is refreshed at intervals while the bike's speed changes all the time, so some
        // difference is allowed. A negative speed is expected to show as 0.
        EXPECT_NEAR(shown, std::max(0, bike->speed.int_now), 12) << "at " << since << " s";
        // Taken from the number on display and not the live speed, so the circle and needle can be
        // held to tight limits against the same refresh.
        const float ratio = static_cast<float>(shown) / hud->_topSpeed;
        // The circle is filled over part of its round: standing still gives 0.07, half the top
        // speed 0.46 and the top speed 0.85.
        EXPECT_NEAR(hud->fillSpeedCircle->fillAmount, ratio * 0.78f + 0.07f, 1e-4);
        float needle = hud->speedHandle->localEulerAngles().z;
        // Angles read back between 0 and 360 while the formula goes below zero: at top speed it
        // gives -275 + 152 = -123, which reads as 237 and is brought back here.
        if (needle > 180) needle -= 360;
        EXPECT_NEAR(needle, ratio * -275 + 152, 0.05f);
        // The running lap time, no older than one refresh period.
        const float lapTime = ParseLapTime(hud->UI_Default_lapTimeLabel->text);
        // The lap's start is read afresh, as the label shows the time of the current lap and not
        // of the race.
        const float now = CTime::realtimeSinceStartup() - bike->resultBoard.beginLapTime.time();
        EXPECT_NEAR(lapTime, now, UI_InGame_Main::UPDATE_PERIOD + 0.02f) << hud->UI_Default_lapTimeLabel->text;
    });
    // The comparisons above sit inside a callback and would pass unnoticed if it hardly ran, so
    // their number is checked too.
    EXPECT_GT(checks, 20);
    EXPECT_TRUE(lapTexts.count("1/2"));
    EXPECT_TRUE(lapTexts.count("2/2")) << "the first completed lap moves the lap text on";
    EXPECT_TRUE(handedOver) << "the player's last lap closes the HUD";
    EXPECT_GE(m->lapPosition, 1);
    EXPECT_LE(m->lapPosition, 3);
    EXPECT_EQ(standings->RacerCount(), 3);
}

TEST_F(HudRace, TheCameraButtonStepsTheRaceCameraAndRemembersTheSlot) {
    racefixture::Options o;
    o.racers = 2;
    UI_InGame_Main* hud = Start(o);
    ASSERT_NE(hud, nullptr);
    MotorbikeCamera* camera = InGameCameraEffect::instance->motorbikeCamera.get();
    const int before = camera->selectCameraIndex;
    hud->OnChangeCamera();
    EXPECT_NE(camera->selectCameraIndex, before);
    EXPECT_EQ(static_cast<int>(GameSetting::instance()->camera), camera->selectCameraIndex);
    // The button changed the shared settings object, so a fixed slot is put back for the tests
    // that follow.
    GameSetting::instance()->camera = GameSetting::Camera::Medium;
}

TEST_F(HudRace, ALaterLapThatBeatsTheFirstBeeps) {
    racefixture::Options o;
    o.racers = 2;
    o.laps = 3;
    o.timeLimit = 600;
    UI_InGame_Main* hud = Start(o);
    ASSERT_NE(hud, nullptr);
    MotorbikeController* bike = Player();
    int beeps = 0;
    int lapOfBeep = 0;
    bool wasPlaying = false;
    // Sounds are polled on each pass. A beep lasts several frames, so it is counted when it goes
    // from silent to playing; the lap noted at that moment is that of the latest beep.
    race->Run([&] {
        bool playing = false;
        for (AudioObject* audio : engine::FindObjectsOfType<AudioObject>())
            if (audio->isPlaying() && audio->item() && audio->item()->ID == UI_InGame_Main::BEST_LAP_BEEP_AUDIO_ID)
                playing = true;
        if (playing && !wasPlaying) {
            ++beeps;
            lapOfBeep = bike->resultBoard.lap;
        }
        wasPlaying = playing;
    });
    const auto& laps = bike->resultBoard.lapTimes;
    ASSERT_GE(laps.size(), 2u);
    // The standing start makes the first lap the slowest.
    ASSERT_LT(laps[1].time(), laps[0].time());
    EXPECT_GE(beeps, 1);
    // The lap counter has already moved on when the beep is heard, so a record on lap 2 is noted
    // as lap 3.
    EXPECT_EQ(lapOfBeep, 3) << "heard just after the second lap completed";
}

TEST_F(HudRace, WrongWayShowsWhileTurnedRoundAndHidesOnceStraight) {
    racefixture::Options o;
    o.racers = 2;
    o.laps = 5;
    o.timeLimit = 30;
    UI_InGame_Main* hud = Start(o);
    ASSERT_NE(hud, nullptr);
    MotorbikeController* bike = Player();
    // Riding normally first shows that the warning isn't simply on from the start.
    race->world().StepSeconds(3);
    EXPECT_FALSE(hud->UI_Default_wrongWay->activeSelf());
    // Held the wrong way round for a few seconds (as seen by the HUD's once-a-second test).
    auto heldAt = [&](float yawOffset, float seconds) {
        const float end = CTime::realtimeSinceStartup() + seconds;
        // Waits on the game clock, which a pause stops, so this must be called with the race
        // running or it would not end.
        while (CTime::realtimeSinceStartup() < end) {
            engine::Vector3 f = bike->roadLineForwardDirection;
            // The heading is the angle from z towards x in degrees: a road direction of (1, 0, 0)
            // gives 90. It is worked out anew in each pass because the road turns under the moving
            // bike; an offset of 180 faces it backwards.
            const float yaw = std::atan2(f.x, f.z) * 57.29578f + yawOffset;
            bike->model->root->SetEulerAngles({0, yaw, 0});
            hud->IndicatorProcess(0);  // reads the pose set here, before the bike moves again
            race->world().Step();
        }
    };
    // 3.5 s spans several of the once-a-second tests, and the 1.5 s below at least one.
    heldAt(180, 3.5f);
    EXPECT_TRUE(hud->UI_Default_wrongWay->activeSelf());
    EXPECT_TRUE(hud->_wrongWay);
    heldAt(0, 1.5f);
    EXPECT_FALSE(hud->UI_Default_wrongWay->activeSelf());
}

TEST_F(HudRace, PauseFreezesTheRaceAndResumeRestoresItsOwnTimeScale) {
    racefixture::Options o;
    o.racers = 2;
    o.laps = 5;
    UI_InGame_Main* hud = Start(o);
    ASSERT_NE(hud, nullptr);
    InGameManager* m = race->manager();
    // Remembered and not assumed to be 1, so the resume is held to the race's own speed.
    const float raceScale = m->timeScale;
    EXPECT_FLOAT_EQ(CTime::timeScale(), raceScale);
    race->world().StepSeconds(2);
    hud->OnBack();  // the pause button
    EXPECT_EQ(hud->_pauseCount, 1);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0);
    const engine::Vector3 frozen = Player()->model->root->position();
    // This clock follows the game's time scale despite its name, and the check below expects it to
    // stand still while the world is stepped.
    const float clock = CTime::realtimeSinceStartup();
    race->world().StepSeconds(1);
    EXPECT_LT((Player()->model->root->position() - frozen).magnitude(), 0.01f);
    EXPECT_FLOAT_EQ(CTime::realtimeSinceStartup(), clock);
    // Calls the HUD's pause handler directly with the key of the continue button, so the pause
    // screen's own button isn't part of this test.
    hud->OnPause(nullptr, "2");  // continue
    race->world().StepSeconds(1);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 0) << "still counting down";
    // The countdown has to run although game time stands still. It is still on after 1 s and over
    // by 2.1 s.
    race->world().StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(CTime::timeScale(), raceScale);
    race->world().StepSeconds(0.5f);
    EXPECT_GT((Player()->model->root->position() - frozen).magnitude(), 1);
}

TEST_F(HudRace, KnockoutBannerNamesTheLastPlacerThenTheEliminated) {
    racefixture::Options o;
    o.level = 6;
    o.racers = 4;
    o.laps = 20;
    o.timeLimit = 40;
    UI_InGame_Main* hud = Start(o, true);
    ASSERT_NE(hud, nullptr);
    auto* knockout = engine::As<KnockoutGame>(race->manager()->knockoutMode.get());
    ASSERT_NE(knockout, nullptr);
    EXPECT_FALSE(hud->lapGO->activeSelf());
    // The first flag starts true and one bad frame clears it; the other two start false and need
    // one good frame. That way the run can be judged after it ends.
    bool hiddenEarly = true, countdown = false, eliminated = false;
    race->Run([&] {
        // Frames before the knockout starts or after the HUD has gone are left out, since the
        // lines below read the HUD.
        if (!knockout->isStarted || !UI_InGame_Main::Instance()) return;
        // The delay is the break after an elimination, when the banner names the racer who has
        // just gone. The list is checked for being empty before its last entry is read.
        if (knockout->delay > 0.1f && !knockout->losers.empty()) {
            if (hud->knockRacerInfo->text == Upper(knockout->losers.back()->model->racerName) + " 淘汰") eliminated = true;
        }
        // Comes after the elimination text is looked at, so the last elimination of the game can
        // still be seen.
        if (knockout->isEndGame) return;
        // 9 s leaves a margin above the 8.3 s limit, so a late refresh doesn't count as an early
        // banner.
        if (knockout->losers.empty() && knockout->currentTime > 9 && hud->knockoutGO->activeSelf()) hiddenEarly = false;
        MotorbikeController* loser = knockout->currentLoser.get();
        // Keeps clear of both ends of the countdown, where the banner may be just appearing or the
        // elimination just happening.
        if (knockout->delay <= 0 && loser && knockout->currentTime < 8 && knockout->currentTime > 1) {
            const std::string name = Upper(loser->model->racerName);
            const std::string text = hud->knockRacerInfo->text;
            // Frames in which the banner doesn't yet name the current last placer are skipped and
            // not failed; the flag shows that the text did match at some point.
            if (text.rfind(name + " 即将淘汰 ", 0) == 0) {
                countdown = true;
                // Both lengths are in bytes, which is what substr counts, so the multi-byte
                // characters don't shift the cut. stoi then reads the digits and stops at whatever
                // follows them.
                const int seconds = std::stoi(text.substr(name.size() + std::string(" 即将淘汰 ").size()));
                // The banner counts whole seconds rounded up, give or take one for its refresh:
                // with 4.3 s left, 5 is expected and 4 to 6 pass.
                EXPECT_NEAR(seconds, std::ceil(knockout->currentTime), 1) << text;
                EXPECT_EQ(hud->knockRacerFrame->color, loser->user ? hud->playerColor : hud->botColor);
            }
            EXPECT_TRUE(hud->knockoutGO->activeSelf());
        }
    });
    EXPECT_TRUE(hiddenEarly) << "no banner while more than 8.3 s are left before the first elimination";
    EXPECT_TRUE(countdown);
    EXPECT_TRUE(eliminated);
    EXPECT_GE(knockout->losers.size(), 1u);
}

}  // namespace
