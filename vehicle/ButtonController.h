#pragma once
// One on-screen race button: a press writes its code's value into the game manager's button state,
// a release clears it. The button shows pressed while any finger (or a desktop key, through
// Hold) holds it; OnClick runs when the first holder arrives, OnRelease when the last one leaves.
#include "engine/ui/Selectable.h"
#include "vehicle/InputController.h"

#include <vector>

class ButtonController : public engine::Selectable {
public:
    InputController::InputCode inputCode = InputController::InputCode::Handle;
    int value = 1;  // -1 or +1

    // The press and release of the button.
    void OnClick();
    void OnRelease();

    // A holder that is not a finger (a key, a gamepad control) takes or lets go of the button.
    static constexpr int KEY_HOLDER = -1000;
    void Hold(int holder, bool down);
    bool held() const { return !_holders.empty(); }

    int handledEvents() const override { return Down | Up; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

private:
    std::vector<int> _holders;
};
