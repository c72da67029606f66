/*
 * Polls its keys each frame and presses the Button on its own object when the nearest screen above
 * it holds the focus. A frame number shared by all instances limits them to one click per frame.
 */
#include "screens/FocusKeyButton.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"
#include "screens/UI.h"

namespace {
// The frame whose key-down has clicked a button already.
long long g_usedFrame = -1;
}  // namespace

void FocusKeyButton::UseBackKeys() {
    keys = {engine::KeyCode::Escape};
    gamepadButtons = {engine::GamepadButton::Start};
}

bool FocusKeyButton::WentDown() const {
    for (engine::KeyCode key : keys)
        if (engine::Input::GetKeyDown(key)) return true;
    for (engine::GamepadButton button : gamepadButtons)
        if (engine::Input::GetGamepadButtonDown(button)) return true;
    return false;
}

UI* FocusKeyButton::Screen() const {
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (UI* screen = t->gameObject()->GetComponent<UI>()) return screen;
    return nullptr;
}

void FocusKeyButton::Update() {
    if (!WentDown() || g_usedFrame == engine::Time::frameCount()) return;
    UI* screen = Screen();
    if (!screen || screen != UI::focus() || screen->isClose) return;
    auto* button = GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return;
    // Marked before Press, because the click may move the focus to another screen whose button
    // updates later in this frame and would see the same key-down. A button that was refused above
    // leaves the press to others.
    g_usedFrame = engine::Time::frameCount();
    button->Press();
}
