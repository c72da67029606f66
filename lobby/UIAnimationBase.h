#pragma once
// The base of the canvas panels' open and close movements (a fade of a canvas group, a one-way
// slide, a two-way slide). Each play starts one tween and hands it back, so a caller can wait for
// it, chain completions or kill it. A component keeps only the last tween it started; starting
// another does not stop the one before.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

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

// What the one-way and the two-way slide of an anchored position share.
class UIAnimationAnchoredSlide : public UIAnimationBase {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 offset;
    bool resetOnStart = true;
    bool inverse = true;
    bool playOnEnable = false;
    engine::Vector2 startPosition, endPosition;

    // With `playOnEnable`: initialises once, then plays, each time the object is enabled.
    void OnEnable() override;
    // Records the current anchored position as the laid-out place, and the place `offset` away.
    void Initialize() override;

protected:
    // A move to `to`, after a jump to `from` when asked.
    engine::TweenPtr Slide(bool jump, engine::Vector2 from, engine::Vector2 to);
};

