/*
 * Feeds keyboard and gamepad state into the race buttons as one shared holder. Update asks Wanted
 * about each button found and passes the answer to Hold, which ignores repeats, so no previous
 * state is kept here. Keys and fingers can hold the same button together.
 */
#include "vehicle/DesktopButtonInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "vehicle/ButtonController.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

bool DesktopButtonInput::Wanted(const ButtonController& button) const {
    const bool pad = Input::gamepadConnected();
    if (button.inputCode == InputController::InputCode::Handle) {
        // Without a gamepad the stick reads 0 and passes neither positive threshold. At the
        // default 0.5, a stick at -0.6 holds the left button, and one at 0.4 holds none.
        const float stick = pad ? Input::GetGamepadAxis(GamepadAxis::LeftX) : 0.0f;
        if (button.value < 0)
            return Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A) ||
                   (pad && Input::GetGamepadButton(GamepadButton::DPadLeft)) || stick <= -stickThreshold;
        return Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D) ||
               (pad && Input::GetGamepadButton(GamepadButton::DPadRight)) || stick >= stickThreshold;
    }
    if (button.value == 1)
        return Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W) ||
               (pad && Input::GetGamepadAxis(GamepadAxis::RightTrigger) >= triggerThreshold);
    return Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S) ||
           (pad && Input::GetGamepadAxis(GamepadAxis::LeftTrigger) >= triggerThreshold);
}

void DesktopButtonInput::Update() {
    for (ButtonController* button : GetComponentsInChildren<ButtonController>())
        button->Hold(ButtonController::KEY_HOLDER, Wanted(*button));
}

// Update no longer runs to report a key let go, so the hold is dropped here; fingers keep theirs.
void DesktopButtonInput::OnDisable() {
    for (ButtonController* button : GetComponentsInChildren<ButtonController>(true))
        button->Hold(ButtonController::KEY_HOLDER, false);
}
