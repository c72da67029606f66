#pragma once
// The button scheme: the on-screen race buttons' state, sent every frame as (steering, throttle
// and brake).
#include <functional>

class InGameButtonController {
public:
    std::function<void(float, float)> onInput;
    InGameButtonController() = default;
    // A copy is not bound.
    InGameButtonController(const InGameButtonController&) {}
    InGameButtonController& operator=(const InGameButtonController&) {
        onInput = nullptr;
        return *this;
    }
    void Process();
};
