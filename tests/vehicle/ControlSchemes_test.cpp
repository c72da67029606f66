// The player's control schemes driven through the engine's scripted input: the codes each scheme
// sends, mirrored and not, spring-back, the skipped top band, the on-screen buttons and the
// desktop keys and gamepad that hold them.
#include "BikeRig.h"
#include "content/controls/ControlTemplates.h"
#include "data/GameEnvironment.h"
#include "foundation/SceneObjectTool.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "foundation/ScreenTool.h"
#include "race/InGameCameraEffect.h"
#include "vehicle/ButtonController.h"
#include "vehicle/RiderController.h"
#include "vehicle/UserInputController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Code = InputController::InputCode;
using engine::ScriptedInput;
using engine::Vector2;
using Sent = std::vector<std::pair<Code, float>>;

// Positions are given as fractions of the screen, so At(0.2, 0.5) is pixel (384, 540). y grows
// upward: a drag to a larger y accelerates.
constexpr float kW = 1920, kH = 1080;
Vector2 At(float fx, float fy) { return Vector2(fx * kW, fy * kH); }

// Sets up the options and the manager, creates the driver on request and records each code it
// sends, in order. The tests then compare whole lists, so an extra, missing or swapped code fails
// as well as a wrong value.
class Schemes : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    GameSetting* setting = nullptr;
    VeskManager* vesk = nullptr;
    UserInputController* input = nullptr;
    Sent sent;

    void SetUp() override {
        // Input state is shared by the whole process; a key or finger left down by one test would
        // otherwise act in the next.
        engine::Input::Reset();
        ScreenTool::Refresh(static_cast<int>(kW), static_cast<int>(kH));
        // The settings object is shared too, so the options the tests depend on are written afresh
        // each time; the scheme itself is chosen in Make.
        setting = GameSetting::instance();
        setting->controllerReverse = false;
        setting->touchHandleSensitivity = 6;
        setting->touchAcceleratorSensitivity = 6;
        setting->accelerometerSensitivity = 2;
        vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    }

    // The driver as the racer link installs it: created with the options, subscribed, initialised.
    void Make(int scheme, bool mirrored = false) {
        // The cast lets a test store a number that names no scheme, which the fallback test needs.
        setting->controller = static_cast<GameSetting::Controller>(scheme);
        setting->controllerReverse = mirrored;
        input = engine::GameObject::Create("UserInputController")->AddComponent<UserInputController>();
        // The listener must be in place before Initialize, because the schemes with automatic
        // throttle send their first code from inside it.
        input->onInput.Add([this](Code c, float v) { sent.emplace_back(c, v); });
        input->Initialize(0, nullptr);
    }
    // Hands over the recorded codes and leaves the list empty, so the next check sees only what
    // came after.
    Sent Take() { return std::exchange(sent, {}); }
    // Returns everything sent over all the frames stepped, along with codes recorded earlier and
    // not yet taken.
    Sent Step(int frames = 1) {
        tw.Step(frames);
        return Take();
    }
};

// ---- set-up from the options ----

TEST_F(Schemes, TheOptionsSetTheSensitivitiesAndTheAreas) {
    Make(1);
    // The stored option is 6 but the controller gets 8: options are steps that are converted, not
    // the factor itself.
    EXPECT_FLOAT_EQ(input->touchController.x_Sensitivity, 8);
    EXPECT_FLOAT_EQ(input->touchController.y_Sensitivity, 8);
    EXPECT_FLOAT_EQ(input->touchController.leftAreaRatio, 0.7f);
    Make(2, true);
    // Mirroring moves the dividing line from 0.7 to 0.3 of the width, so the larger area stays
    // with steering.
    EXPECT_FLOAT_EQ(input->touchController.leftAreaRatio, 0.3f);
    Make(3);
    EXPECT_FLOAT_EQ(input->accelerationController1.sensitivity, 1.167f) << "the default option 2";
    Make(4);
    EXPECT_FLOAT_EQ(input->accelerationController2.sensitivity, 1.167f);
    Make(0, true);
    // The addresses are compared because the driver keeps one controller for each layout and only
    // switches the pointer.
    EXPECT_EQ(input->_buttonController, &input->buttonControllerRevese);
    Make(0, false);
    EXPECT_EQ(input->_buttonController, &input->buttonController);
}

TEST_F(Schemes, AStoredSchemeOutsideTheRangeFallsBackToTheButtons) {
    engine::testing::LogCapture log;
    Make(7);
    EXPECT_TRUE(log.Contains("no control scheme 7"));
    EXPECT_EQ(input->controller(), 0);
    // Proves that the fallback is really bound and not just reported: the button state must come
    // out as codes.
    vesk->inputHandle = 1;
    vesk->inputAccleratorBrake = -1;
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 1}, {Code::AcceleratorBrake, -1}}));
}

// ---- touch schemes ----

TEST_F(Schemes, Touch1SteersOnTheLeftAndPedalsOnTheRight) {
    Make(1);
    EXPECT_TRUE(Take().empty()) << "Touch1 sends nothing until a finger lands";
    ScriptedInput::TouchDown(1, At(0.2f, 0.5f));
    // The value is measured from the point where the finger lands, so landing sends 0 wherever in
    // the area it happens.
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}}));
    ScriptedInput::TouchMove(1, At(0.25f, 0.5f));
    Sent s = Step();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].first, Code::Handle);
    EXPECT_NEAR(s[0].second, 0.4f, 1e-5f) << "0.05 of the width times 8";
    // 0.2 of the width times 8 would be 1.6.
    ScriptedInput::TouchMove(1, At(0.4f, 0.5f));
    s = Step();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FLOAT_EQ(s[0].second, 1) << "clamped";
    EXPECT_TRUE(Step(3).empty()) << "a finger that rests sends nothing";
    ScriptedInput::TouchUp(1, At(0.4f, 0.5f));
    // Lifting sends the last value once more, here the clamped 1, and does not centre the
    // steering.
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 1}}));
    EXPECT_TRUE(Step(30).empty()) << "no spring-back rates: the value stays";

    ScriptedInput::TouchDown(2, At(0.8f, 0.3f));
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, 0}}));
    // Pedals follow the vertical drag: (0.2 - 0.3) x 8 = -0.8.
    ScriptedInput::TouchMove(2, At(0.8f, 0.2f));
    s = Step();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].first, Code::AcceleratorBrake);
    EXPECT_NEAR(s[0].second, -0.8f, 1e-5f) << "a drag down brakes";
}

TEST_F(Schemes, MirroredTouch1PedalsOnTheLeftThirdAndSteersOnTheRest) {
    Make(1, true);
    // With the line at 0.3, a finger at 0.25 is on the pedals and one at 0.5 steers. The left area
    // reports first, so the pedal code leads in both lists.
    ScriptedInput::TouchDown(1, At(0.25f, 0.5f));
    ScriptedInput::TouchDown(2, At(0.5f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, 0}, {Code::Handle, 0}}));
    ScriptedInput::TouchMove(1, At(0.25f, 0.6f));
    ScriptedInput::TouchMove(2, At(0.45f, 0.5f));
    Sent s = Step();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].first, Code::AcceleratorBrake);
    // Up by 0.1 of the height times 8 is 0.8 throttle; the other finger's 0.05 to the left gives
    // -0.4.
    EXPECT_NEAR(s[0].second, 0.8f, 1e-5f);
    EXPECT_EQ(s[1].first, Code::Handle);
    EXPECT_NEAR(s[1].second, -0.4f, 1e-5f);
}

TEST_F(Schemes, Touch2HoldsTheThrottleUntilAFingerBrakes) {
    Make(2);
    EXPECT_EQ(Take(), (Sent{{Code::AcceleratorBrake, 1}})) << "full throttle from the binding on";
    EXPECT_TRUE(Step(5).empty());
    ScriptedInput::TouchDown(1, At(0.9f, 0.5f));
    // The brake area works as a switch: landing sends the full -1 at once, and lifting brings back
    // the full throttle.
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, -1}}));
    ScriptedInput::TouchMove(1, At(0.85f, 0.4f));
    EXPECT_TRUE(Step().empty()) << "a drag in the brake area sends nothing";
    ScriptedInput::TouchUp(1, At(0.85f, 0.4f));
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, 1}}));
    EXPECT_TRUE(Step(5).empty());
}

TEST_F(Schemes, MirroredTouch2BrakesOnTheLeftAndSteersOnTheRight) {
    Make(2, true);
    Take();
    // The mirrored brake area ends at 0.3 of the width, so 0.1 brakes and 0.6 steers.
    ScriptedInput::TouchDown(1, At(0.1f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, -1}}));
    ScriptedInput::TouchDown(2, At(0.6f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}}));
    // Spring-back belongs to the steering side, so its flag moves to the right area when the
    // layout is mirrored.
    EXPECT_TRUE(input->touchController.rightAreaReturn);
    EXPECT_FALSE(input->touchController.leftAreaReturn);
}

TEST_F(Schemes, TheSteeringAreaSpringsBackAtItsRates) {
    Make(2);
    // The two rates differ so that the test can tell which one is used for positive and which for
    // negative values.
    input->touchController.x_PlusReturn = 3;
    input->touchController.x_MinusReturn = 6;
    Take();
    ScriptedInput::TouchDown(1, At(0.3f, 0.5f));
    Step();
    ScriptedInput::TouchMove(1, At(0.35f, 0.5f));
    Step();
    ScriptedInput::TouchUp(1, At(0.35f, 0.5f));
    // The lift and the first step of the return share a frame: 0.4 is sent, then 0.4 - 3/60 =
    // 0.35.
    Sent s = Step();
    ASSERT_EQ(s.size(), 2u) << "the lift, then the first spring-back step";
    EXPECT_NEAR(s[0].second, 0.4f, 1e-5f);
    EXPECT_NEAR(s[1].second, 0.4f - 3.0f / 60, 1e-4f);
    // Seven more steps of 0.05 take 0.35 to 0.
    s = Step(7);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_NEAR(s.back().second, 0.0f, 1e-4f) << "3 per second from 0.4 takes 8 frames";
    EXPECT_TRUE(Step(5).empty()) << "at rest it sends nothing";

    // The negative side at its own rate.
    ScriptedInput::TouchDown(1, At(0.3f, 0.5f));
    Step();
    ScriptedInput::TouchMove(1, At(0.2f, 0.5f));
    Step();
    ScriptedInput::TouchUp(1, At(0.2f, 0.5f));
    // Two frames give three codes: the lift at -0.8, then -0.7 and -0.6, as 6 per second is 0.1 a
    // frame.
    s = Step(2);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(s[2].second, -0.8f + 2 * 6.0f / 60, 1e-4f);
}

TEST_F(Schemes, ATouchInTheTopBandNeverSteersOrAccelerates) {
    Make(1);
    ScriptedInput::TouchDown(1, At(0.2f, 0.9f));
    ScriptedInput::TouchDown(2, At(0.8f, 0.87f));
    EXPECT_TRUE(Step().empty());
    // Whether a finger counts is decided where it lands. One that started in the band never gets
    // an area, so neither dragging nor lifting it has an effect.
    ScriptedInput::TouchMove(1, At(0.3f, 0.2f));
    ScriptedInput::TouchMove(2, At(0.8f, 0.2f));
    EXPECT_TRUE(Step().empty()) << "dragged lower, still ignored";
    ScriptedInput::TouchUp(1, At(0.3f, 0.2f));
    ScriptedInput::TouchUp(2, At(0.8f, 0.2f));
    EXPECT_TRUE(Step().empty());
}

TEST_F(Schemes, TheTopBandIsMeasuredInTheRaceCamerasViewport) {
    auto* go = engine::GameObject::Create("Race Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    // The view fills the upper half of the screen, so a height of 0.9 is (0.9 - 0.5) / 0.5 = 0.8
    // of the view and steers; measured on the whole screen it would be in the band.
    camera->rect = engine::Rect(0, 0.5f, 1, 0.5f);
    go->AddComponent<InGameCameraEffect>();
    Make(1);
    ScriptedInput::TouchDown(1, At(0.2f, 0.9f));  // 0.8 of the view's height
    ScriptedInput::TouchDown(2, At(0.8f, 0.95f));  // 0.9 of it
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}}));
}

TEST_F(Schemes, AViewportWithoutHeightIsTheWholeScreen) {
    auto* go = engine::GameObject::Create("Race Camera");
    // A height of 0 cannot be divided by, so the band is then measured on the full screen.
    go->AddComponent<engine::Camera>()->rect = engine::Rect(0, 0, 1, 0);
    go->AddComponent<InGameCameraEffect>();
    engine::testing::LogCapture log;
    // The camera has to exist before this call, since the viewport is looked at during set-up; the
    // message is checked right after it.
    Make(1);
    EXPECT_TRUE(log.Contains("whole screen"));
    ScriptedInput::TouchDown(1, At(0.2f, 0.5f));
    // At 0.9 of the whole screen this finger is in the band, so only the first one sends a code.
    ScriptedInput::TouchDown(2, At(0.8f, 0.9f));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}}));
}

TEST_F(Schemes, ASecondFingerOnABusySideTakesTheOtherAreaAndAThirdIsIgnored) {
    Make(1);
    ScriptedInput::TouchDown(1, At(0.2f, 0.5f));
    Step();
    // 0.3 also lies in the left area, which the first finger holds, so the finger is given the
    // free slot whatever its position.
    ScriptedInput::TouchDown(2, At(0.3f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::AcceleratorBrake, 0}})) << "acts as the right area";
    ScriptedInput::TouchDown(3, At(0.9f, 0.5f));
    EXPECT_TRUE(Step().empty());
    ScriptedInput::TouchMove(3, At(0.5f, 0.1f));
    EXPECT_TRUE(Step().empty()) << "the third finger holds no slot";
    // The finger is on the left half but drives the pedals: 0.05 of the height times 8 is 0.4.
    ScriptedInput::TouchMove(2, At(0.3f, 0.55f));
    Sent s = Step();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].first, Code::AcceleratorBrake);
    EXPECT_NEAR(s[0].second, 0.4f, 1e-5f);
}

TEST_F(Schemes, APauseFreesTheFingersWithoutSending) {
    Make(1);
    ScriptedInput::TouchDown(1, At(0.2f, 0.5f));
    Step();
    ScriptedInput::TouchMove(1, At(0.25f, 0.5f));
    Step();
    // Unlike a lift, a pause does not repeat the last value; it just empties the slots, where an
    // id of -1 means free.
    input->OnApplicationPause(true);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(input->touchController._leftArea.id, -1);
    EXPECT_EQ(input->touchController._leftArea.positionRatio, Vector2());
    ScriptedInput::TouchMove(1, At(0.3f, 0.5f));
    EXPECT_TRUE(Step().empty()) << "the finger no longer holds the area";
}

TEST_F(Schemes, AFingerLiftedWhileTheDriverWasOffDoesNotHoldItsArea) {
    Make(1);
    ScriptedInput::TouchDown(1, At(0.2f, 0.5f));
    Step();
    input->SetEnabled(false);  // the crash pauses the driver
    // The driver is disabled and does not see this lift, so the slot has to be cleared by the time
    // it runs again.
    ScriptedInput::TouchUp(1, At(0.2f, 0.5f));
    Step(3);
    input->SetEnabled(true);
    // If the left area still counted as held, this finger would take the right one and send a
    // pedal code instead.
    ScriptedInput::TouchDown(2, At(0.2f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}})) << "the new finger steers, as the left area";
    EXPECT_TRUE(input->touchController._rightArea.free());
}

TEST_F(Schemes, TheMouseIsTheFinger) {
    Make(1);
    ScriptedInput::MouseDown(At(0.2f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}}));
    // A drag from 0.2 to 0.15 of the width is -0.05 x 8 = -0.4, the same arithmetic as for a
    // finger.
    ScriptedInput::MouseMove(At(0.15f, 0.5f));
    Sent s = Step();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].second, -0.4f, 1e-5f);
}

// ---- tilt schemes ----

TEST_F(Schemes, Tilt1SteersWithTheAveragedTiltAndPedalsWithTheButtons) {
    Make(3);
    EXPECT_TRUE(Take().empty());
    ScriptedInput::Tilt(0.5f);
    // Both codes are sent every frame, steering first; the tests below read the pedal as the
    // second entry.
    Sent s = Step();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].first, Code::Handle);
    EXPECT_FLOAT_EQ(s[0].second, 0.583f) << "0.5 x 1.167, cut to three decimals";
    EXPECT_EQ(s[1], (std::pair<Code, float>{Code::AcceleratorBrake, 0}));
    // The opposite tilt cancels the earlier sample, which shows that steering follows an average
    // and not the latest reading.
    ScriptedInput::Tilt(-0.5f);
    s = Step();
    EXPECT_FLOAT_EQ(s[0].second, 0) << "the mean of 0.5835 and -0.5835";
    ScriptedInput::Tilt(-1);
    // Together with the next frame this makes six samples at full tilt, enough to push the earlier
    // ones out of the average.
    Step(5);
    s = Step();
    EXPECT_FLOAT_EQ(s[0].second, -1) << "five samples of -1.167, shaped and signed";
    vesk->isInputAcclerator = true;
    EXPECT_EQ(Step()[1].second, 1);
    vesk->isInputBrake = true;
    EXPECT_EQ(Step()[1].second, -1) << "the brake wins";
}

TEST_F(Schemes, MirroredTilt1SwapsThePedals) {
    Make(3, true);
    // Only the meaning of the two buttons is swapped: the accelerator sends -1 and the brake 1.
    vesk->isInputAcclerator = true;
    EXPECT_EQ(Step()[1].second, -1);
    vesk->isInputAcclerator = false;
    vesk->isInputBrake = true;
    EXPECT_EQ(Step()[1].second, 1);
    vesk->isInputAcclerator = true;
    EXPECT_EQ(Step()[1].second, -1) << "both held: the accelerator, which brakes here";
    ScriptedInput::Tilt(0.3f);
    // Four frames and the one in the check fill the average with the new tilt: 0.3 x 1.167 =
    // 0.3501, cut to 0.35.
    Step(4);
    EXPECT_NEAR(Step()[0].second, 0.35f, 1e-5f) << "steering is not mirrored";
}

TEST_F(Schemes, Tilt2IsFullThrottleUnlessTheBrakeIsHeld) {
    Make(4);
    // Binding sends the throttle alone; from the first frame on the steering goes out with it.
    EXPECT_EQ(Take(), (Sent{{Code::AcceleratorBrake, 1}}));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}, {Code::AcceleratorBrake, 1}}));
    vesk->isInputBrake = true;
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}, {Code::AcceleratorBrake, -1}}));
}

TEST_F(Schemes, TheTiltSchemesIgnoreTouches) {
    Make(4);
    Take();
    // The same spot brakes in the second touch scheme, so a finger reaching the touch code would
    // show as -1.
    ScriptedInput::TouchDown(1, At(0.9f, 0.5f));
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}, {Code::AcceleratorBrake, 1}}));
}

TEST_F(Schemes, TheArrowKeysTiltTheTiltSchemes) {
    Make(3);
    ScriptedInput::KeyDown(engine::KeyCode::RightArrow);
    // The tilt made by a key builds up over time, so the key is held for a second before the last
    // frame is read.
    tw.StepSeconds(1);
    Sent s = Take();
    // Each frame adds a steering and a pedal code, so the last steering value is the second from
    // the end.
    ASSERT_GE(s.size(), 2u);
    EXPECT_FLOAT_EQ(s[s.size() - 2].second, 1) << "the stand-in reaches full tilt";
}

TEST_F(Schemes, AnUnboundSchemeSendsNothing) {
    setting->controller = GameSetting::Controller::Accelerometer2;
    // Made by hand and not through Make, because Initialize must not run: choosing a scheme in the
    // settings does not bind it.
    input = engine::GameObject::Create("UserInputController")->AddComponent<UserInputController>();
    input->onInput.Add([this](Code c, float v) { sent.emplace_back(c, v); });
    EXPECT_TRUE(Step(3).empty());
}

// ---- through the racer link ----

TEST_F(Schemes, TheRacerLinkCarriesTheSchemesCodesToTheRider) {
    // The road and the control templates come first: the bike needs ground, and the driver is
    // created from a template found by its path.
    bikerig::FlatRoad();
    content::RegisterControlTemplates();
    setting->controller = GameSetting::Controller::Touch2;
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    ASSERT_NE(bike, nullptr);
    auto* rider = engine::GameObject::Create("Rider")->AddComponent<RiderController>();
    const std::string& path = GameEnvironment::instance()->motorbike.userInputControllerPath;
    auto* driver = SceneObjectTool::InstantiateResources<UserInputController>(path, false);
    ASSERT_NE(driver, nullptr) << "the driver template";
    EXPECT_FLOAT_EQ(driver->touchController.x_PlusReturn, 2) << "the template's steering spring-back";
    // The link subscribes to the driver and initialises it, so the opening throttle is on the
    // rider before a single frame has run.
    auto link = LinkController::InitializePlay(bike, 0, engine::Vector3(0, 0, -1500), engine::Vector3::forward(), rider,
                                               driver, true);
    ASSERT_TRUE(link);
    EXPECT_FLOAT_EQ(rider->acceleratorBrake(), 1) << "Touch2 starts at full throttle";
    ScriptedInput::TouchDown(1, At(0.9f, 0.5f));
    tw.Step();
    EXPECT_FLOAT_EQ(rider->acceleratorBrake(), -1);
    ScriptedInput::TouchDown(2, At(0.2f, 0.5f));
    // A frame between landing and dragging fixes the starting point; the 0.05 drag then arrives at
    // the handle as 0.4.
    tw.Step();
    ScriptedInput::TouchMove(2, At(0.25f, 0.5f));
    tw.Step();
    EXPECT_NEAR(bike->handle.target, 0.4f, 1e-5f);
}

// ---- on-screen buttons ----

class Buttons : public Schemes {
protected:
    // Gives null for a name that does not exist, which the test of the button sets uses to check
    // absence.
    ButtonController* Find(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<ButtonController>() : nullptr;
    }
    Vector2 Centre(const char* name) {
        // The layout is brought up to date first, so that the centre is where the finger must land
        // in this frame.
        engine::UISystem::Refresh();
        return Find(name)->GetComponent<engine::RectTransform>()->screenCenter();
    }
};

TEST_F(Buttons, APressAndAReleaseWriteTheManagersState) {
    auto* go = engine::GameObject::Create("Button");
    auto* left = go->AddComponent<ButtonController>();
    left->inputCode = Code::Handle;
    left->value = -1;
    // The handlers are called directly, so these checks depend on the manager's state alone and
    // not on hit testing.
    left->OnClick();
    EXPECT_EQ(vesk->inputHandle, -1);
    left->OnRelease();
    EXPECT_EQ(vesk->inputHandle, 0);

    auto* brake = engine::GameObject::Create("Brake")->AddComponent<ButtonController>();
    brake->inputCode = Code::AcceleratorBrake;
    brake->value = -1;
    // Cleared beforehand, because the release is expected to set it and a flag already true would
    // prove nothing.
    vesk->isBrakeRelease = false;
    brake->OnClick();
    EXPECT_EQ(vesk->inputAccleratorBrake, -1);
    EXPECT_TRUE(vesk->isInputBrake);
    EXPECT_FALSE(vesk->isInputAcclerator);
    brake->OnRelease();
    EXPECT_EQ(vesk->inputAccleratorBrake, 0);
    EXPECT_FALSE(vesk->isInputBrake);
    EXPECT_TRUE(vesk->isBrakeRelease);
}

TEST_F(Buttons, ReleasingOnePedalLeavesTheHeldOneInForce) {
    auto* gas = engine::GameObject::Create("Gas")->AddComponent<ButtonController>();
    gas->inputCode = Code::AcceleratorBrake;
    gas->value = 1;
    auto* brake = engine::GameObject::Create("Brake")->AddComponent<ButtonController>();
    brake->inputCode = Code::AcceleratorBrake;
    brake->value = -1;
    // With both pedals down the later press decides. Letting one go falls back to the other, and 0
    // is written only when neither is held: 1, -1, 1, -1, -1, 0 in the order of the calls.
    gas->OnClick();
    brake->OnClick();
    EXPECT_EQ(vesk->inputAccleratorBrake, -1);
    brake->OnRelease();
    EXPECT_EQ(vesk->inputAccleratorBrake, 1) << "the throttle is still held";
    EXPECT_TRUE(vesk->isInputAcclerator);
    brake->OnClick();
    gas->OnRelease();
    EXPECT_EQ(vesk->inputAccleratorBrake, -1) << "the brake is still held";
    brake->OnRelease();
    EXPECT_EQ(vesk->inputAccleratorBrake, 0);
}

TEST_F(Buttons, FingersOnTheButtonsDriveTheButtonScheme) {
    // The settings must be written before the buttons are built, as the scheme decides which ones
    // are made.
    setting->controller = GameSetting::Controller::Button;
    setting->controllerReverse = false;
    content::BuildRaceButtons();
    Make(0);
    Step();
    Take();
    ScriptedInput::TouchDown(1, Centre("buttonLeft"));
    ScriptedInput::TouchDown(2, Centre("buttonAcclerator"));
    // The codes of this frame are dropped, so the check does not depend on whether the button or
    // the driver runs first within a frame.
    Step();
    EXPECT_EQ(Step(), (Sent{{Code::Handle, -1}, {Code::AcceleratorBrake, 1}}));
    EXPECT_EQ(Find("buttonLeft")->currentState(), engine::Selectable::State::Pressed);
    ScriptedInput::TouchUp(1, Centre("buttonLeft"));
    ScriptedInput::TouchUp(2, Centre("buttonAcclerator"));
    Step();
    EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}, {Code::AcceleratorBrake, 0}}));
    EXPECT_NE(Find("buttonLeft")->currentState(), engine::Selectable::State::Pressed);
}

TEST_F(Buttons, KeysAndTheGamepadPressTheOnScreenButtons) {
    struct Case {
        const char* what;
        std::function<void()> down, up;
        const char* button;
        int handle, pedal;
    };
    using engine::KeyCode;
    // Each row presses one control, names the button it should hold down and gives the codes
    // expected. A stick at -0.9 and a trigger at 0.8 still yield a full -1, because they press a
    // button and do not pass on their own value.
    const Case cases[] = {
        {"left arrow", [] { ScriptedInput::KeyDown(KeyCode::LeftArrow); }, [] { ScriptedInput::KeyUp(KeyCode::LeftArrow); }, "buttonLeft", -1, 0},
        {"D", [] { ScriptedInput::KeyDown(KeyCode::D); }, [] { ScriptedInput::KeyUp(KeyCode::D); }, "buttonRight", 1, 0},
        {"W", [] { ScriptedInput::KeyDown(KeyCode::W); }, [] { ScriptedInput::KeyUp(KeyCode::W); }, "buttonAcclerator", 0, 1},
        {"down arrow", [] { ScriptedInput::KeyDown(KeyCode::DownArrow); }, [] { ScriptedInput::KeyUp(KeyCode::DownArrow); }, "buttonBrake", 0, -1},
        {"stick left", [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::LeftX, -0.9f); },
         [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::LeftX, 0); }, "buttonLeft", -1, 0},
        {"right trigger", [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::RightTrigger, 1); },
         [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::RightTrigger, 0); }, "buttonAcclerator", 0, 1},
        {"left trigger", [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::LeftTrigger, 0.8f); },
         [] { ScriptedInput::GamepadAxisTo(engine::GamepadAxis::LeftTrigger, 0); }, "buttonBrake", 0, -1},
    };
    setting->controller = GameSetting::Controller::Button;
    setting->controllerReverse = true;  // the mirrored layout carries the same codes
    content::BuildRaceButtons();
    Make(0, true);
    // The gamepad is connected once before the loop, as later rows move its stick and triggers.
    ScriptedInput::ConnectGamepad();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.down();
        Step(2);
        EXPECT_EQ(Find(c.button)->currentState(), engine::Selectable::State::Pressed);
        const Sent s = Step();
        EXPECT_EQ(s, (Sent{{Code::Handle, static_cast<float>(c.handle)}, {Code::AcceleratorBrake, static_cast<float>(c.pedal)}}));
        // Every control is let go and checked for zero codes before the next row, so no press
        // carries over.
        c.up();
        Step(2);
        EXPECT_EQ(Step(), (Sent{{Code::Handle, 0}, {Code::AcceleratorBrake, 0}}));
        EXPECT_FALSE(Find(c.button)->held());
    }
}

TEST_F(Buttons, AKeyAndAFingerOnOneButtonReleaseItOnlyWhenBothLetGo) {
    setting->controller = GameSetting::Controller::Button;
    content::BuildRaceButtons();
    Make(0);
    ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    // The button now has two holders, the key and the finger, and its release may only reach the
    // manager when the last one is gone.
    ScriptedInput::TouchDown(1, Centre("buttonAcclerator"));
    Step(2);
    ScriptedInput::KeyUp(engine::KeyCode::UpArrow);
    Step(2);
    EXPECT_EQ(vesk->inputAccleratorBrake, 1) << "the finger still holds it";
    ScriptedInput::TouchUp(1, Centre("buttonAcclerator"));
    Step(2);
    EXPECT_EQ(vesk->inputAccleratorBrake, 0);
}

TEST_F(Buttons, EachSchemeGetsItsButtons) {
    struct Case {
        int scheme;
        std::vector<const char*> shown, absent;
    };
    // The sets follow what each scheme does by itself: the first touch scheme needs no buttons,
    // the first tilt scheme lacks only steering, and the second tilt scheme accelerates alone and
    // keeps just the brake.
    const Case cases[] = {
        {0, {"buttonLeft", "buttonRight", "buttonAcclerator", "buttonBrake"}, {}},
        {1, {}, {"buttonLeft", "buttonRight", "buttonAcclerator", "buttonBrake"}},
        {3, {"buttonAcclerator", "buttonBrake"}, {"buttonLeft", "buttonRight"}},
        {4, {"buttonBrake"}, {"buttonLeft", "buttonRight", "buttonAcclerator"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        setting->controller = static_cast<GameSetting::Controller>(c.scheme);
        engine::GameObject* root = content::BuildRaceButtons();
        for (const char* name : c.shown) EXPECT_NE(Find(name), nullptr) << name;
        for (const char* name : c.absent) EXPECT_EQ(Find(name), nullptr) << name;
        // Destroyed at once, since buttons left from this row would be found by name in the next
        // one and break its check for absent ones.
        engine::Object::DestroyImmediate(root);
    }
}

}  // namespace
