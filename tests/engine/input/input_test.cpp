/*
 * Drives the input system with scripted devices and checks what game code reads in each frame.
 * ScriptedInput only queues events; the world's input step applies them, so tests post, call Step
 * and then query. Edge states such as key down, typed text and touch phases last for one frame,
 * while held states stay until released. The tests go from keys and mouse to touches, tilt,
 * gamepads and axes, and end with releasing everything and with hooks that run after the input
 * step.
 */
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is reached through static calls, so each test begins by clearing it. The world already
    // exists at this point, because fixture members are constructed before SetUp runs.
    void SetUp() override { Input::Reset(); }
    // At 60 frames per second six steps are 0.1 s, the figure behind the ramp checks below.
    engine::testing::TestWorld tw{1.0f / 60.0f};
};

// What a control scheme sees in its Update.
class Reader : public Behaviour {
public:
    // One entry per frame in each list, taken during Update, so a test can compare the whole
    // history.
    std::vector<bool> downs, helds;
    std::vector<int> touchCounts;
    void Update() override {
        downs.push_back(Input::GetKeyDown(KeyCode::Space));
        helds.push_back(Input::GetKey(KeyCode::Space));
        touchCounts.push_back(Input::touchCount());
    }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndTheHeldStateStays) {
    auto* r = GameObject::Create("reader")->AddComponent<Reader>();
    ScriptedInput::KeyDown(KeyCode::Space);
    tw.Step(3);
    ScriptedInput::KeyUp(KeyCode::Space);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    tw.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // Five frames were stepped: three with the key down, one with the release and one after it.
    // The press shows in the first, and the held state is already false in the release frame.
    EXPECT_EQ(r->downs, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(r->helds, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(InputTest, EventsPostedMidFrameWaitForTheNextInputStep) {
    ScriptedInput::KeyDown(KeyCode::A);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    tw.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputTest, TypedTextIsSeenForOneFrame) {
    ScriptedInput::Type("ab");
    // Text queued before the same step is joined in the order of posting.
    ScriptedInput::Type("c");
    tw.Step();
    EXPECT_EQ(Input::inputString(), "abc");
    tw.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, MouseActsAsOneTouchThroughItsPhases) {
    ScriptedInput::MouseDown({100, 200});
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    tw.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    ScriptedInput::MouseMove({130, 180});
    tw.Step();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The movement since the last frame: 130 - 100 and 180 - 200. The raw position keeps the point
    // where the touch began.
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));
    EXPECT_EQ(t.position, Vector2(130, 180));
    EXPECT_EQ(t.rawPosition, Vector2(100, 200));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 180, 0));
    ScriptedInput::MouseUp({130, 180});
    tw.Step();
    // A finished touch stays in the list for one frame so that game code can see Ended; the frame
    // after it is gone.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseMovesWithoutTheButtonMakeNoTouch) {
    ScriptedInput::MouseMove({5, 5});
    // Button 1 is held like any button, but only button 0 stands in for a finger.
    ScriptedInput::MouseDown({5, 5}, 1);
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, MouseAsTouchCanBeSwitchedOff) {
    Input::SetMouseAsTouch(false);
    ScriptedInput::MouseDown({1, 1});
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ATapWithinOneFrameStillBeginsBeforeItEnds) {
    ScriptedInput::TouchDown(77, {10, 10});
    // Both events arrive in one input step. The end is put off by a frame, otherwise a reader of
    // phases would miss the Began or the Ended.
    ScriptedInput::TouchUp(77, {12, 10});
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersTakeTheLowestFreeIdAndKeepIt) {
    ScriptedInput::TouchDown(1001, {0, 0});
    ScriptedInput::TouchDown(1002, {50, 0});
    tw.Step();
    ScriptedInput::TouchUp(1001, {0, 0});
    ScriptedInput::TouchMove(1002, {60, 0});
    tw.Step();
    // The lifted finger still takes up index 0 in this frame, so the moving one is read at index
    // 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Lets the ended touch drop out of the list, which frees id 0 for the next finger.
    tw.Step();
    ScriptedInput::TouchDown(1003, {5, 5});
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Index and id differ here: the older finger has moved up to index 0 but keeps id 1, and the
    // new finger follows it with id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is reused
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, ACancelledTouchReportsCanceled) {
    ScriptedInput::TouchDown(5, {1, 1});
    tw.Step();
    ScriptedInput::TouchCancel(5);
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReturnsADefault) {
    engine::testing::LogCapture log;
    // No touch is down, so index 3 is past the end. The caller gets a default Touch and a log
    // entry, not a crash.
    Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("index out of range"));
}

TEST_F(InputTest, TiltKeysRampTheAccelerometerAndReleaseReturnsIt) {
    ScriptedInput::KeyDown(KeyCode::RightArrow);
    tw.Step(6);  // 0.1 s at 4 per second
    EXPECT_NEAR(Input::acceleration().x, 0.4f, 1e-4f);
    // Another second at 4 per second would pass 1 by far; the value is held at 1.
    tw.Step(60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);
    ScriptedInput::KeyUp(KeyCode::RightArrow);
    ScriptedInput::KeyDown(KeyCode::A);
    tw.Step(30);  // 0.5 s: from +1 through 0 to -1
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1.0f);
    ScriptedInput::KeyUp(KeyCode::A);
    // With no key down the value runs back to zero at its own pace and stops there without
    // overshooting.
    tw.Step(60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(InputTest, TiltFollowsTheLeftStickOutsideItsDeadZone) {
    ScriptedInput::ConnectGamepad();
    ScriptedInput::GamepadAxisTo(GamepadAxis::LeftX, 0.1f);
    tw.Step();
    EXPECT_TRUE(Input::gamepadConnected());
    // A deflection of 0.1 lies inside the dead zone and reads as zero.
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    ScriptedInput::GamepadAxisTo(GamepadAxis::LeftX, -0.6f);
    tw.Step();
    // Outside the dead zone the stick's value comes through unscaled, and the horizontal axis
    // reads the same.
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.6f);
}

TEST_F(InputTest, ADeviceReadingWinsUntilReleased) {
    ScriptedInput::KeyDown(KeyCode::D);
    ScriptedInput::Tilt(-0.25f);
    // Half a second is enough for the held D to ramp to 1 behind the device's reading, which is
    // why the value jumps straight to 1 once that is released.
    tw.Step(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.25f);
    ScriptedInput::ReleaseTilt();
    tw.Step();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);  // the keys ramped meanwhile
}

TEST_F(InputTest, GamepadButtonsAreAlsoJoystickKeysAndDisconnectReleasesThem) {
    ScriptedInput::ConnectGamepad();
    ScriptedInput::GamepadButtonDown(GamepadButton::Start);
    tw.Step();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    // The Start button also shows up as joystick key 7, for code that polls keys and not the
    // gamepad.
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton7));
    ScriptedInput::DisconnectGamepad();
    tw.Step();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start));
    // Unplugging counts as letting go: the button gives its up edge although no release event was
    // posted.
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton7));
}

TEST_F(InputTest, KeyboardAxesAreSmoothedButRawAxesAreNot) {
    ScriptedInput::KeyDown(KeyCode::W);
    tw.Step(6);  // 0.1 s at 3 per second
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The smoothed value climbs at 3 per second, so 0.1 s gives 0.3, while the raw axis is at its
    // end at once.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
    ScriptedInput::KeyDown(KeyCode::S);  // both held: they cancel
    tw.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, MouseAxesReadTheFramesMovement) {
    ScriptedInput::MouseMove({0, 0});
    tw.Step();
    ScriptedInput::MouseMove({20, -10});
    ScriptedInput::Scroll({0, 2});
    tw.Step();
    // Mouse axes are scaled by 0.1: 20 px give 2 and -10 px give -1. They return to zero in a
    // frame without movement.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    tw.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(InputTest, AnUnknownAxisLogsOnceAndReadsZero) {
    engine::testing::LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // Two reads, one message. Code that asks for the axis in each frame does not flood the log.
    EXPECT_EQ(log.Count("Input axis Jump is not set up"), 1);
}

TEST_F(InputTest, ReleaseAllLetsGoOfKeysButtonsAndTouches) {
    ScriptedInput::KeyDown(KeyCode::LeftControl);
    ScriptedInput::MouseDown({3, 3});
    ScriptedInput::TouchDown(9, {7, 7});
    tw.Step(2);
    // The held mouse button counts as one touch and finger 9 as the other.
    ASSERT_EQ(Input::touchCount(), 2);
    Input::ReleaseAll();
    // The releases take effect in the next input step, like posted events, so the up edge can be
    // seen there.
    tw.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 2);
    // Either final phase is accepted; what matters is that both touches are over.
    for (const Touch& t : Input::touches()) EXPECT_TRUE(t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
}

}  // namespace

namespace {

TEST_F(InputTest, AModuleHookedAfterTheInputStepReadsThisFramesState) {
    // Puts the input system's own step in place before the hook below is added. Hooked the other
    // way round, the test would read the previous frame's state.
    Input::EnsureHooked();
    std::vector<bool> seen;
    tw.world().AddHook(FramePhase::Input, [&] { seen.push_back(Input::GetKeyDown(KeyCode::Return)); });
    ScriptedInput::KeyDown(KeyCode::Return);
    tw.Step(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
