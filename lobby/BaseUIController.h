#pragma once
// The base of the lobby popups: showing and hiding with one-shot callbacks, and a short block of
// all input while the popup opens or closes.
#include "engine/core/Component.h"

#include <functional>

namespace engine {
class GameObject;
}

class BaseUIController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> blocker;
    float showBlockDuration = 0.5f;
    float hideBlockDuration = 0.5f;
    // Each runs once, at the next Show or Hide, and is then cleared.
    std::function<void()> OnShow;
    std::function<void()> OnHide;

    virtual void Show();
    virtual void Hide();
    virtual void SetActive(bool active);
    bool IsActive() const;

    // Switches the game's input blocker on for `duration` seconds of tween time; 0 or less does
    // nothing.
    void Block(float duration);
};
