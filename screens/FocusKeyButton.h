#pragma once
// The desktop's key for an on-screen button: on the frame a key (or a gamepad button) goes down,
// the button is clicked, as a tap on it would, while the screen it belongs to has the focus. One
// key-down clicks one button, so the screen the click opens does not take the same press.
#include "engine/core/Component.h"
#include "engine/input/Input.h"

#include <vector>

class UI;

class FocusKeyButton : public engine::Behaviour {
public:
    std::vector<engine::KeyCode> keys;
    std::vector<engine::GamepadButton> gamepadButtons;

    // The usual pairing: Escape and the gamepad's Start.
    void UseBackKeys();

    void Update() override;

private:
    bool WentDown() const;
    UI* Screen() const;
};
