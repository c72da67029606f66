/*
 * Turns presses and clicks into widget state, and that state into a tint or a sprite. Pointer
 * handlers record only whether a press is held; Update derives the state from that flag and
 * IsInteractable, and calls ApplyState when it differs from the last one. A tint fade is started
 * by ApplyState and advanced by later Update calls. Toggle changes go through Toggle::Set, which
 * asks its ToggleGroup to turn the others off, and the group calls back into the same function for
 * each of them.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at this object, so a group on the widget itself counts too. A disabled group
    // is skipped, and ignoreParentGroups ends the walk only after that group's own flag has been
    // checked.
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    Color c = colors.normalColor;
    if (state_ == State::Pressed) c = colors.pressedColor;
    else if (state_ == State::Highlighted) c = colors.highlightedColor;
    else if (state_ == State::Disabled) c = colors.disabledColor;
    return c * colors.colorMultiplier;
}

// Remembers the sprite before any swap replaces it. The flag is separate from the pointer because
// an image may start with no sprite.
void Selectable::Awake() {
    if (auto* img = dynamic_cast<Image*>(target())) {
        normalSprite_ = img->sprite;
        haveNormalSprite_ = true;
    }
}

void Selectable::OnEnable() {
    // A press held before the object was disabled must not show again, and the first look is
    // applied without a fade.
    pressed_ = false;
    state_ = IsInteractable() ? State::Normal : State::Disabled;
    ApplyState(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = target()) g->transitionTint = Color::white();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::ApplyState(bool instant) {
    Graphic* g = target();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color goal = TargetTint();
        if (instant || colors.fadeDuration <= 0) {
            tint_ = goal;
            fadeT_ = 1;
        } else {
            // Starting from the tint now on screen keeps an interrupted fade from jumping.
            tintFrom_ = g->transitionTint;
            tint_ = goal;
            fadeT_ = 0;
        }
        g->transitionTint = fadeT_ >= 1 ? tint_ : tintFrom_;
    } else if (transition == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        if (!haveNormalSprite_) {
            normalSprite_ = img->sprite;
            haveNormalSprite_ = true;
        }
        // Each swap begins from the normal sprite, so a state with no sprite of its own shows the
        // normal one and not the previous state's.
        std::shared_ptr<Sprite> s = normalSprite_;
        if (state_ == State::Pressed && spriteState.pressedSprite) s = spriteState.pressedSprite;
        if (state_ == State::Highlighted && spriteState.highlightedSprite) s = spriteState.highlightedSprite;
        if (state_ == State::Disabled && spriteState.disabledSprite) s = spriteState.disabledSprite;
        img->sprite = s;
    }
}

void Selectable::Update() {
    // Disabled outranks a held press.
    State want = !IsInteractable() ? State::Disabled : pressed_ ? State::Pressed : State::Normal;
    if (want != state_) {
        state_ = want;
        ApplyState(false);
    }
    if (transition == Transition::ColorTint && fadeT_ < 1) {
        // With a fadeDuration of 0.1 and a frame of 0.02 seconds, each frame adds 0.2, so the fade
        // takes about five frames. The floor avoids dividing by zero if the duration is set to 0
        // midway.
        fadeT_ = std::min(1.0f, fadeT_ + Time::unscaledDeltaTime() / std::max(1e-4f, colors.fadeDuration));
        if (Graphic* g = target()) g->transitionTint = Color::Lerp(tintFrom_, tint_, fadeT_);
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Press() {
    if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    // Lifts the keep-one-on rule for the loop, then restores it. The loop runs over a copy because
    // change handlers may register or unregister toggles.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto list = toggles_;
    for (Toggle* t : list) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    auto list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn()) {
            bool keep = allowSwitchOff;
            allowSwitchOff = true;  // the one turned on stays; the others may all go off
            t->SetIsOn(false);
            allowSwitchOff = keep;
        }
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (group_) {
        group_->Register(this);
        // A toggle that is already on when it joins takes over, turning the group's others off.
        if (isOn_) group_->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff && !optionCanBeNone) {
        bool otherOn = false;
        for (Toggle* t : group_->toggles())
            if (t != this && t->isOn()) otherOn = true;
        if (!otherOn) return;  // the group keeps one on
    }
    // Stored before the group is told, so the others see this toggle on. Their change events run
    // before this one's.
    isOn_ = on;
    if (graphic) graphic->SetEnabled(on);
    if (on && group_) group_->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Registering again does nothing for a toggle already listed, and it fills the empty list of a
    // copied group.
    if (group_) group_->Register(this);
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_.reset();
}

}  // namespace engine
