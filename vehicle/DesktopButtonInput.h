#pragma once
// Desktop play of the on-screen race buttons: the arrow keys or W A S D, a gamepad's left stick
// and d-pad (steering) and its triggers (right throttle, left brake) hold the race buttons below
// this object, as a finger on them would: the buttons show pressed and send their own codes.
#include "engine/core/Component.h"

class ButtonController;

class DesktopButtonInput : public engine::Behaviour {
public:
    // Stick travel and trigger pull that count as a press.
    float stickThreshold = 0.5f;
    float triggerThreshold = 0.3f;

    // Whether the desktop controls hold a button with this code and value now.
    bool Wanted(const ButtonController& button) const;

    void Update() override;
    void OnDisable() override;
};
