/*
 * Turns holds on a race button into steering and pedal state on the game manager. Pointer events
 * and key holds both go through Hold, which tracks the holders and calls OnClick and OnRelease
 * only when the button changes between free and held. Without a manager, the state writes are
 * skipped with a warning.
 */
#include "vehicle/ButtonController.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"

#include <algorithm>

namespace {
VeskManager* Manager() {
    VeskManager* vesk = VeskManager::Instance.get();
    if (!vesk) engine::Debug::LogWarning("[ButtonController] no game manager holds the race buttons' state.");
    return vesk;
}
}  // namespace

void ButtonController::OnClick() {
    VeskManager* vesk = Manager();
    if (!vesk) return;
    if (inputCode == InputController::InputCode::Handle) {
        vesk->inputHandle = value;
        return;
    }
    vesk->inputAccleratorBrake = value;
    if (value == 1) vesk->isInputAcclerator = true;
    else vesk->isInputBrake = true;
}

void ButtonController::OnRelease() {
    VeskManager* vesk = Manager();
    if (!vesk) return;
    if (inputCode == InputController::InputCode::Handle) {
        vesk->inputHandle = 0;
        return;
    }
    if (value == 1) {
        vesk->isInputAcclerator = false;
    } else {
        // The release is also flagged separately; this class raises that flag but does not clear
        // it.
        vesk->isInputBrake = false;
        vesk->isBrakeRelease = true;
    }
    // The other pedal, still held, stays in force.
    vesk->inputAccleratorBrake = vesk->isInputAcclerator ? 1 : (vesk->isInputBrake ? -1 : 0);
}

void ButtonController::Hold(int holder, bool down) {
    const auto it = std::find(_holders.begin(), _holders.end(), holder);
    if (down) {
        // A repeated press by the same holder is ignored, so callers may report a held key every
        // frame. Letting go is not subject to these checks, so a disabled button can still be
        // released.
        if (it != _holders.end() || !IsInteractable() || !isActiveAndEnabled()) return;
        _holders.push_back(holder);
        if (_holders.size() > 1) return;
        engine::PointerEventData e;
        e.pointerId = holder;
        Selectable::OnPointerDown(e);
        OnClick();
        return;
    }
    if (it == _holders.end()) return;
    _holders.erase(it);
    if (!_holders.empty()) return;
    engine::PointerEventData e;
    e.pointerId = holder;
    Selectable::OnPointerUp(e);
    OnRelease();
}

void ButtonController::OnPointerDown(engine::PointerEventData& e) { Hold(e.pointerId, true); }
void ButtonController::OnPointerUp(engine::PointerEventData& e) { Hold(e.pointerId, false); }

// A button hidden while held lets go, so its value does not stay in force.
void ButtonController::OnDisable() {
    // Read before the list is cleared, since held() is false afterwards.
    const bool wasHeld = held();
    _holders.clear();
    Selectable::OnDisable();
    if (wasHeld) OnRelease();
}
