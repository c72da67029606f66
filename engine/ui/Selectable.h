#pragma once
// Pressable widgets. Selectable holds what they share: interactable, the transition that shows
// normal, highlighted, pressed and disabled (colour tint over a target graphic, or sprite swap),
// and the check that canvas groups above allow interaction.
//  Button: onClick on a press released over it.
//  Toggle: isOn flips on click; in a ToggleGroup turning one on turns the others off, and the
//    last one on stays on unless the group or the toggle allows none.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <vector>

namespace engine {

class Graphic;
class Sprite;
class Toggle;
class ToggleGroup;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, disabledSprite;
};

class Selectable : public Behaviour, public PointerHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    ColorBlock colors;
    SpriteState spriteState;

    // interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    State currentState() const { return state_; }
    bool isPressed() const { return pressed_; }
    // The tint the transition is heading for in the current state.
    Color TargetTint() const;

    int handledEvents() const override { return Press; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void ApplyState(bool instant);
    Graphic* target() const;

private:
    State state_ = State::Normal;
    bool pressed_ = false;
    Color tintFrom_ = Color::white(), tint_ = Color::white();
    float fadeT_ = 1;
    std::shared_ptr<Sprite> normalSprite_;
    bool haveNormalSprite_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData&) override;
    // As a click would (tests and keyboard actions).
    void Press();
};

class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    // A copy starts empty: its toggles register with it as they are enabled.
    ToggleGroup(const ToggleGroup& o) : Behaviour(o), allowSwitchOff(o.allowSwitchOff) {}
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    // ---- used by Toggle ----
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t);

private:
    std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    // This toggle may be turned off even when it is the group's last one on.
    bool optionCanBeNone = false;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Without the change event.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData&) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
