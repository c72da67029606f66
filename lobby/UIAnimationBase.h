#pragma once
// The open and close movements of the canvas panels: a fade of a canvas group, a one-way slide of
// an anchored position and a two-way (open and close) slide. Each play starts one tween and hands
// it back, so a caller can wait for it, chain completions or kill it. A component keeps only the
// last tween it started; starting another does not stop the one before.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "lobby/CanvasGroupFade.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class UIAnimationBase : public engine::Behaviour {
public:
    UIAnimationBase() = default;
    // A copy starts without a tween of its own.
    UIAnimationBase(const UIAnimationBase& other);

    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float duration = 1;
    float delay = 0;
    engine::TweenPtr tween;
    bool isInitialized = false;

    float TotalPlayTime() const { return duration + delay; }

    virtual void Initialize();
    // Starts the tween, stores it and returns it.
    virtual engine::TweenPtr PlayTween() = 0;
    // Kills the stored tween without completing it, and forgets it.
    virtual void StopTween();

protected:
    // Applies the shared set-up (duration already given, ease, delay) and stores the tween. A
    // component missing its target still gets a tween of the same length, so callers counting
    // completions are not left waiting.
    engine::TweenPtr Store(engine::TweenPtr started, const char* missing);
};

class UIAnimationCanvasGroup : public UIAnimationBase {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float startValue = 0;
    float endValue = 1;
    // The group takes no presses while it fades.
    bool disableTouch = true;

    void Initialize() override;
    // The returned tween's completion restores the group's interactable flag; setting a completion
    // on it (instead of adding one) drops that restore. Killing the fade restores the flag too.
    engine::TweenPtr PlayTween() override;

private:
    CanvasGroupTouchLock touchLock_;
};

class UIAnimationAnchoredPos : public UIAnimationBase {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 offset;
    bool resetOnStart = true;
    bool inverse = true;
    bool playOnEnable = false;
    engine::Vector2 startPosition, endPosition;

    void OnEnable() override;
    // Records the current anchored position as the laid-out place, and the place `offset` away.
    void Initialize() override;
    void ResetPosition();
    engine::TweenPtr PlayTween() override;
};

class UIAnimationAnchoredPosTwoWay : public UIAnimationBase {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 offset;
    bool resetOnStart = true;
    bool inverse = true;
    bool playOnEnable = false;
    engine::Vector2 startPosition, endPosition;
    bool isInit = false;

    void OnEnable() override;
    void CheckInit();
    void Initialize() override;
    // Open slides from the place `offset` away to the laid-out place (with `inverse`); Close the
    // other way. PlayTween is Open.
    engine::TweenPtr Open();
    engine::TweenPtr PlayTween() override;
    engine::TweenPtr Close();

private:
    engine::TweenPtr Slide(engine::Vector2 from, engine::Vector2 to);
};
