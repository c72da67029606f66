/*
 * Turns the chosen control scheme's input into the steering and throttle codes raised through
 * onInput. SetUp, run from Awake, tunes the scheme from the options; Initialize connects its
 * callback to a translation method, and Update then runs that scheme's Process. Mirroring selects
 * another button layout or translation method, and for touch also moves the border between the
 * areas. controller() reads the option afresh on each call, so after the option changes SetUp and
 * Initialize have to run again for the new scheme to be tuned and bound.
 */
#include "vehicle/UserInputController.h"

#include "data/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "race/InGameCameraEffect.h"

#include <string>

using engine::TouchPhase;
using Code = InputController::InputCode;

namespace {
// controller() checks the stored option against the first and last of these, so they have to stay
// consecutive with the buttons lowest.
constexpr int kButton = 0, kTouch1 = 1, kTouch2 = 2, kAccelerometer1 = 3, kAccelerometer2 = 4;
}

UserInputController::UserInputController(const UserInputController& other)
    : InputController(other),
      defaultPointControllerLeftAreaRatio(other.defaultPointControllerLeftAreaRatio),
      buttonController(other.buttonController),
      buttonControllerRevese(other.buttonControllerRevese),
      touchController(other.touchController),
      accelerationController1(other.accelerationController1),
      accelerationController2(other.accelerationController2) {
    // _buttonController points into its own object, so the copy must point at its own member; a
    // copied address would still drive the other object's buttons. Null stays null, and Initialize
    // then chooses.
    if (other._buttonController == &other.buttonControllerRevese) _buttonController = &buttonControllerRevese;
    else if (other._buttonController == &other.buttonController) _buttonController = &buttonController;
}

int UserInputController::controller() const {
    const int c = static_cast<int>(GameSetting::instance()->controller);
    return c >= kButton && c <= kAccelerometer2 ? c : kButton;
}

void UserInputController::Awake() { SetUp(); }

void UserInputController::SetUp() {
    const GameSetting& setting = *GameSetting::instance();
    const int stored = static_cast<int>(setting.controller);
    // The two differ only when the stored value is out of range: a stored 7 runs as 0, the
    // buttons.
    if (stored != controller())
        engine::Debug::LogWarning("[UserInputController] there is no control scheme " + std::to_string(stored) +
                                  "; the on-screen buttons are used.");
    const bool mirrored = setting.controllerReverse;
    switch (controller()) {
        case kButton: _buttonController = mirrored ? &buttonControllerRevese : &buttonController; break;
        case kTouch1:
        case kTouch2:
            touchController.x_Sensitivity = setting.inGameTouchHandleSensitivity();
            touchController.y_Sensitivity = setting.inGameTouchAcceleratorSensitivity();
            // Steering sits in the left area, or in the right one when mirrored. 0.7 becomes 0.3,
            // so the steering area keeps its 0.7 share on either side.
            touchController.leftAreaRatio =
                mirrored ? 1 - defaultPointControllerLeftAreaRatio : defaultPointControllerLeftAreaRatio;
            break;
        case kAccelerometer1: accelerationController1.sensitivity = setting.inGameAccelerometerSensitivity(); break;
        case kAccelerometer2: accelerationController2.sensitivity = setting.inGameAccelerometerSensitivity(); break;
        default: break;
    }
}

engine::Rect UserInputController::CameraRect() {
    if (InGameCameraEffect* effect = InGameCameraEffect::instance.get())
        if (engine::Camera* camera = effect->camera.get()) return camera->rect;
    return engine::Rect(0, 0, 1, 1);
}

void UserInputController::Initialize(int, MotorbikeController*) {
    const bool mirrored = GameSetting::instance()->controllerReverse;
    // The callback outlives this call, so op is captured by value. It also holds this, so it must
    // not run after the object is gone.
    auto bindTouch = [this](void (UserInputController::*op)(InGamePointController::PointData&)) {
        touchController.SetCameraRect(CameraRect());
        touchController.ResetAreas();
        touchController.onInput = [this, op](InGamePointController::PointData& data) { (this->*op)(data); };
    };
    switch (controller()) {
        case kButton:
            // A choice made by SetUp or carried over by the copy constructor is kept.
            if (!_buttonController) _buttonController = mirrored ? &buttonControllerRevese : &buttonController;
            _buttonController->onInput = [this](float x, float y) { OnButtonControllerInput(x, y); };
            break;
        case kTouch1:
            touchController.leftAreaReturn = touchController.rightAreaReturn = true;
            bindTouch(mirrored ? &UserInputController::OnTouchController1ReverseInput
                               : &UserInputController::OnTouchController1Input);
            break;
        case kTouch2:
            // Only the steering area springs back.
            touchController.rightAreaReturn = mirrored;
            touchController.leftAreaReturn = !mirrored;
            bindTouch(mirrored ? &UserInputController::OnTouchController2ReverseInput
                               : &UserInputController::OnTouchController2Input);
            // The brake area sends a code only when a finger lands or lifts, so without this there
            // would be no throttle until the first lift.
            Send(Code::AcceleratorBrake, 1);
            break;
        case kAccelerometer1:
            accelerationController1.ResetAverage();
            if (mirrored)
                accelerationController1.onInput = [this](float x, bool b, bool a) { OnAccelerationController1ReverseInput(x, b, a); };
            else
                accelerationController1.onInput = [this](float x, bool b, bool a) { OnAccelerationController1Input(x, b, a); };
            break;
        case kAccelerometer2:
            accelerationController2.ResetAverage();
            // This scheme has a single brake flag and no mirrored form, so the mirror option does
            // not change it.
            accelerationController2.onInput = [this](float x, bool b) { OnAccelerationController2Input(x, b); };
            Send(Code::AcceleratorBrake, 1);
            break;
        default: break;
    }
}

void UserInputController::Update() {
    switch (controller()) {
        case kButton:
            if (_buttonController) _buttonController->Process();
            break;
        case kTouch1:
        case kTouch2: touchController.Process(); break;
        case kAccelerometer1: accelerationController1.Process(); break;
        case kAccelerometer2: accelerationController2.Process(); break;
        default: break;
    }
}

void UserInputController::OnApplicationPause(bool pause) {
    const int c = controller();
    // The slots are freed on the way into the pause; resuming does nothing here.
    if (pause && (c == kTouch1 || c == kTouch2)) touchController.ResetAreas();
}

void UserInputController::OnEnable() { touchController.ResetAreas(); }

// ---- translations ----

void UserInputController::OnButtonControllerInput(float x, float y) {
    // No mirroring is needed here: buttonControllerRevese is a separate layout that reports
    // through the same method.
    Send(Code::Handle, x);
    Send(Code::AcceleratorBrake, y);
}

void UserInputController::OnTouchController1Input(InGamePointController::PointData& data) {
    // A call concerns one area and raises one code: a ratio of (0.5, 0.2) in the left area sends
    // Handle 0.5 and the 0.2 is dropped.
    if (data.leftArea) Send(Code::Handle, data.positionRatio.x);
    else Send(Code::AcceleratorBrake, data.positionRatio.y);
}

void UserInputController::OnTouchController1ReverseInput(InGamePointController::PointData& data) {
    if (!data.leftArea) Send(Code::Handle, data.positionRatio.x);
    else Send(Code::AcceleratorBrake, data.positionRatio.y);
}

namespace {
// A finger put down in the brake area brakes; lifting it gives full throttle again.
bool BrakeAreaCode(const InGamePointController::PointData& data, float& value) {
    // Other phases give false and leave value alone, so a finger that stays down sends nothing
    // between landing and lifting.
    if (data.phase == TouchPhase::Began) value = -1;
    else if (data.phase == TouchPhase::Ended) value = 1;
    else return false;
    return true;
}
}  // namespace

void UserInputController::OnTouchController2Input(InGamePointController::PointData& data) {
    float value = 0;
    if (data.leftArea) Send(Code::Handle, data.positionRatio.x);
    else if (BrakeAreaCode(data, value)) Send(Code::AcceleratorBrake, value);
}

void UserInputController::OnTouchController2ReverseInput(InGamePointController::PointData& data) {
    float value = 0;
    if (!data.leftArea) Send(Code::Handle, data.positionRatio.x);
    else if (BrakeAreaCode(data, value)) Send(Code::AcceleratorBrake, value);
}

void UserInputController::OnAccelerationController1Input(float x, bool brake, bool accelerator) {
    Send(Code::Handle, x);
    // Brake is tested first and wins when both are held; with neither, the value is 0.
    Send(Code::AcceleratorBrake, brake ? -1.0f : (accelerator ? 1.0f : 0.0f));
}

void UserInputController::OnAccelerationController1ReverseInput(float x, bool brake, bool accelerator) {
    Send(Code::Handle, x);
    // The two flags swap meaning, so accelerator now brakes and is tested first; braking still
    // wins when both are held. Steering is not mirrored.
    Send(Code::AcceleratorBrake, accelerator ? -1.0f : (brake ? 1.0f : 0.0f));
}

void UserInputController::OnAccelerationController2Input(float x, bool brake) {
    Send(Code::Handle, x);
    // There is no neutral value: letting go of the brake means full throttle.
    Send(Code::AcceleratorBrake, brake ? -1.0f : 1.0f);
}
