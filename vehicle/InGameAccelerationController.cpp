/*
 * Turns device tilt into a steering value and hands it, with the button state, to a callback.
 * Sample scales the reading, passes it through the average and the cut point, then shapes it with
 * a curve. The two controllers differ in whether the accelerator is reported.
 */
#include "vehicle/InGameAccelerationController.h"

#include "data/VeskManager.h"
#include "engine/input/Input.h"
#include "foundation/SingleTool.h"

// A V shape giving the size of the input without its sign: -0.5 and 0.5 both give 0.5.
engine::AnimationCurve InGameAccelerationControllerBase::DefaultResponse() {
    return engine::AnimationCurve({engine::Keyframe(-1, 1, -1, -1), engine::Keyframe(0, 0, -1, 1),
                                   engine::Keyframe(1, 1, 1, 1)});
}

void InGameAccelerationControllerBase::Sample() {
    const float sample = engine::Input::acceleration().x * sensitivity;
    _x1 = SingleTool::CutPoint(average.Put(sample), cutPoint);
    _x2 = mulOffset.Evaluate(_x1);
    // Puts back the sign such a curve drops, so -0.5 comes out as -0.5 again.
    if (_x1 < 0) _x2 = -_x2;
}

namespace {
// No game manager means no on-screen buttons: none is held.
struct Buttons {
    bool brake = false, accelerator = false;
    Buttons() {
        if (const VeskManager* vesk = VeskManager::Instance.get()) {
            brake = vesk->isInputBrake;
            accelerator = vesk->isInputAcclerator;
        }
    }
};
}  // namespace

InGameAccelerationController1& InGameAccelerationController1::operator=(const InGameAccelerationController1& other) {
    InGameAccelerationControllerBase::operator=(other);
    // The handler is not carried over, and the target's own is cleared too, so onInput must be set
    // again after an assignment.
    onInput = nullptr;
    return *this;
}

void InGameAccelerationController1::Process() {
    // Sampling runs even without a handler, so the average keeps taking in readings.
    Sample();
    const Buttons held;
    if (onInput) onInput(_x2, held.brake, held.accelerator);
}

InGameAccelerationController2& InGameAccelerationController2::operator=(const InGameAccelerationController2& other) {
    InGameAccelerationControllerBase::operator=(other);
    onInput = nullptr;
    return *this;
}

void InGameAccelerationController2::Process() {
    Sample();
    const Buttons held;
    if (onInput) onInput(_x2, held.brake);
}
