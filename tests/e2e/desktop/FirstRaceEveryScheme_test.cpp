// A new player's first race in each control scheme, from a fresh store and the real buttons
// (the lobby's RACE, the campaign, level 1), driven only by what a desktop player has: keys, the
// mouse as a finger, a gamepad, all posted to the engine's input. The bike must be at speed a few
// seconds after the start and well down the track after a lap's worth of driving.
#include "support/BootedGame.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "engine/render/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "foundation/CTime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Pause.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::GamepadAxis;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector2;

// How the desktop player holds throttle and steers.
enum class Device { Keys, Gamepad, MouseOnButtons, MouseAsFinger, Nothing };

struct Case {
    int scheme;
    Device device;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class FirstRace : public testsupport::BootedGame, public ::testing::WithParamInterface<Case> {
protected:
    MotorbikeController* Bike() {
        InGameManager* manager = InGameManager::instance();
        return manager && manager->userLink ? manager->userLink->motorbike.get() : nullptr;
    }
    static Vector2 Screen() {
        return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    }
    // The centre of a HUD node on the screen.
    Vector2 CentreOf(const std::string& path) {
        engine::GameObject* go = ui.find(path);
        auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->screenRect().center() : Vector2();
    }

    // Which way the road bends ahead of the bike: -1 left, 0 straight on, +1 right.
    int SteerWanted() {
        MotorbikeController* bike = Bike();
        InGameManager* manager = InGameManager::instance();
        RoadData* road = manager ? manager->roadData.get() : nullptr;
        if (!bike || !road) return 0;
        const engine::Vector3 target = road->GetDrivingPoint(18, 0, bike->roadLineIndex);
        engine::Transform* body = bike->model && bike->model->root ? bike->model->root.get() : bike->transform();
        const engine::Vector3 local = body->InverseTransformPoint(target);
        const float angle = std::atan2(local.x, local.z) * 57.3f;  // behind the bike: +-90 and more
        return angle > 4 ? 1 : (angle < -4 ? -1 : 0);
    }

    void HoldThrottle(Device device) {
        switch (device) {
            case Device::Keys: ScriptedInput::KeyDown(KeyCode::UpArrow); break;
            case Device::Gamepad:
                ScriptedInput::ConnectGamepad();
                ScriptedInput::GamepadAxisTo(GamepadAxis::RightTrigger, 1);
                break;
            case Device::MouseOnButtons: ScriptedInput::MouseDown(CentreOf("UI_InGame_Main/Controller/buttonAcclerator")); break;
            case Device::MouseAsFinger: {
                // A drag up in the throttle area; the area keeps its value once the finger lifts.
                const Vector2 s = Screen();
                ScriptedInput::MouseDown({s.x * 0.85f, s.y * 0.3f});
                world.Step();
                ScriptedInput::MouseMove({s.x * 0.85f, s.y * 0.75f});
                world.Step();
                ScriptedInput::MouseUp({s.x * 0.85f, s.y * 0.75f});
                break;
            }
            case Device::Nothing: break;
        }
    }

    // One frame of steering towards the road ahead with the device.
    void Steer(Device device) {
        const int want = SteerWanted();
        if (want == _steer) return;
        const Vector2 s = Screen();
        switch (device) {
            case Device::Keys:
            case Device::MouseOnButtons:
                if (_steer < 0) ScriptedInput::KeyUp(KeyCode::LeftArrow);
                if (_steer > 0) ScriptedInput::KeyUp(KeyCode::RightArrow);
                if (want < 0) ScriptedInput::KeyDown(KeyCode::LeftArrow);
                if (want > 0) ScriptedInput::KeyDown(KeyCode::RightArrow);
                break;
            case Device::Gamepad: ScriptedInput::GamepadAxisTo(GamepadAxis::LeftX, static_cast<float>(want)); break;
            case Device::MouseAsFinger:
            case Device::Nothing:
                // A finger held in the steering area, moved off its landing point to steer.
                if (!_fingerDown) {
                    ScriptedInput::MouseDown({s.x * 0.35f, s.y * 0.4f});
                    _fingerDown = true;
                }
                ScriptedInput::MouseMove({s.x * (0.35f + 0.15f * static_cast<float>(want - _steer)), s.y * 0.4f});
                world.Step();
                ScriptedInput::MouseUp({s.x * (0.35f + 0.15f * static_cast<float>(want - _steer)), s.y * 0.4f});
                _fingerDown = false;
                break;
        }
        _steer = want;
    }

    // The brake prompt (the track's first hard turn slows the race down for it) asks for the brake.
    void Brake(Device device) {
        _braked = true;
        switch (device) {
            case Device::Keys:
            case Device::MouseOnButtons:
                ScriptedInput::KeyDown(KeyCode::DownArrow);
                world.StepSeconds(0.3f);
                ScriptedInput::KeyUp(KeyCode::DownArrow);
                break;
            case Device::Gamepad:
                ScriptedInput::GamepadAxisTo(GamepadAxis::LeftTrigger, 1);
                world.StepSeconds(0.3f);
                ScriptedInput::GamepadAxisTo(GamepadAxis::LeftTrigger, 0);
                break;
            default: ASSERT_TRUE(ui.press("UI_InGame_Main/Canvas/TutBrake")); break;
        }
        world.Step();
    }
    // The brake prompt waits for the brake, opaque, and has not yet started to fade.
    static bool BrakePromptWaiting() {
        UI_InGame_Main* hud = UI_InGame_Main::Instance();
        if (!hud || !hud->goTutBrake || !hud->goTutBrake->activeInHierarchy()) return false;
        auto* group = hud->goTutBrake->GetComponent<engine::CanvasGroup>();
        return group && group->alpha >= 1;
    }

    int _steer = 0;
    bool _braked = false;
    bool _fingerDown = false;
};

TEST_P(FirstRace, TheDesktopDrivesTheBikeDownTheTrack) {
    const Case c = GetParam();
    Boot();
    if (HasFatalFailure()) return;
    GameSetting::instance()->controller = static_cast<GameSetting::Controller>(c.scheme);
    RaceLevelOne();
    if (HasFatalFailure()) return;
    ASSERT_EQ(GamePlaying::instance()->raceData.level, 1);
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_TRUE(StepUntil([hud] { return hud->_signalOff; }, 10)) << "the start signal ends";
    MotorbikeController* bike = Bike();
    ASSERT_NE(bike, nullptr);

    // The scheme's on-screen controls, with their labels.
    const bool buttons = c.scheme == 0, pedals = c.scheme == 0 || c.scheme == 3;
    EXPECT_EQ(ui.shown("UI_InGame_Main/Controller/buttonLeft"), buttons);
    EXPECT_EQ(ui.shown("UI_InGame_Main/Controller/buttonRight"), buttons);
    EXPECT_EQ(ui.shown("UI_InGame_Main/Controller/buttonAcclerator"), pedals);
    EXPECT_EQ(ui.shown("UI_InGame_Main/Controller/buttonBrake"), pedals || c.scheme == 4);
    if (pedals) {
        EXPECT_EQ(ui.text("UI_InGame_Main/Controller/buttonAcclerator/Label"), "GAS");
    }
    // The throttle prompt is there for the player who has to throttle.
    const bool prompt = c.scheme != 4 && c.scheme != 2;
    EXPECT_EQ(ui.shown("UI_InGame_Main/Canvas/TutAccelerate"), prompt);

    HoldThrottle(c.device);
    world.StepSeconds(4);
    EXPECT_GT(bike->speed.int_now, 40) << "at speed a few seconds after the throttle";
    EXPECT_FALSE(ui.shown("UI_InGame_Main/Canvas/TutAccelerate")) << "the throttle ends the prompt";
    EXPECT_TRUE(GameData::instance()->isTutAcclerateDone);

    const int startLap = bike->resultBoard.lap, startLine = bike->roadLineIndex;
    for (int i = 0; i < 60 * 40; ++i) {
        Steer(c.device);
        world.Step();
        // A crash may swallow a press (the driver rests while the bike is set back): press again.
        if (BrakePromptWaiting()) Brake(c.device);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(BrakePromptWaiting()) << "the brake ends the brake prompt (when the track showed it)";
    const int lines = static_cast<int>(InGameManager::instance()->roadData->datas.size());
    const int passed = (bike->resultBoard.lap - startLap) * lines + bike->roadLineIndex - startLine;
    EXPECT_GT(passed, lines / 2) << "lines passed in 40 s of a lap of " << lines;
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, FirstRace,
                         ::testing::Values(Case{0, Device::Keys, "ButtonsByKeys"}, Case{0, Device::Gamepad, "ButtonsByGamepad"},
                                           Case{0, Device::MouseOnButtons, "ButtonsByMouse"},
                                           Case{1, Device::MouseAsFinger, "Touch1ByMouse"},
                                           Case{2, Device::Nothing, "Touch2ByMouse"}, Case{3, Device::Keys, "Tilt1ByKeys"},
                                           Case{4, Device::Gamepad, "Tilt2ByGamepad"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class BackKeys : public testsupport::BootedGame {
protected:
    static bool PauseOpen() {
        UI_InGame_Pause* pause = engine::FindObjectOfType<UI_InGame_Pause>();
        return pause && !pause->isClose && pause->gameObject()->activeInHierarchy();
    }
    void Tap(KeyCode key) {
        ScriptedInput::KeyDown(key);
        world.Step();
        ScriptedInput::KeyUp(key);
        world.Step(2);
    }
    void TapStart() {
        ScriptedInput::GamepadButtonDown(engine::GamepadButton::Start);
        world.Step();
        ScriptedInput::GamepadButtonUp(engine::GamepadButton::Start);
        world.Step(2);
    }
};

TEST_F(BackKeys, EscapeAndStartPauseAndContinueTheRaceOnly) {
    Boot();
    if (HasFatalFailure()) return;
    // The lobby has no back key: nothing opens or closes.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Shows(Lobby()->lobby));
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Shows(Lobby()->mode)) << "the mode panel stays";
    Press("CampaignMode/CampaignBtn");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5));
    Press("MapPanel/Content/Levels/Level1");
    ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60));
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_TRUE(StepUntil([hud] { return hud->visible() && UI::focus() == hud; }, 10));

    // Before the start signal ends the pause button does nothing.
    ASSERT_FALSE(hud->_signalOff);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(PauseOpen());
    EXPECT_EQ(hud->_pauseCount, 0);
    ASSERT_TRUE(StepUntil([hud] { return hud->_signalOff; }, 10));

    // One press pauses (and the same press does not continue at once); the next one continues.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(PauseOpen());
    EXPECT_EQ(hud->_pauseCount, 1);
    EXPECT_EQ(CTime::timeScale(), 0);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(PauseOpen());
    world.StepSeconds(2.5f);  // the resume countdown
    EXPECT_EQ(hud->_pauseCount, 0);
    EXPECT_GT(CTime::timeScale(), 0);

    // The gamepad's Start does the same.
    ScriptedInput::ConnectGamepad();
    world.Step();
    TapStart();
    EXPECT_TRUE(PauseOpen());
    TapStart();
    EXPECT_FALSE(PauseOpen());
    world.StepSeconds(2.5f);  // the race runs again before the game goes
}

}  // namespace
