#pragma once
// The widget toolkit's tweeners: components that, while enabled, run a factor from 0 to 1 (or
// back) over their duration and apply the value their curve gives it. Once disables itself at
// the end and raises onFinished; Loop starts over; PingPong turns round at each end.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class UITweener : public Behaviour {
public:
    enum class Style { Once, Loop, PingPong };
    Style style = Style::Once;
    AnimationCurve animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    float delay = 0;
    bool ignoreTimeScale = true;
    Event<> onFinished;

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f);
    bool isForward() const { return direction_ > 0; }
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction (0 going forward, 1 going back), applied now.
    void ResetToBeginning();
    // Applies the value for a factor without moving the tweener.
    void Sample(float factor, bool isFinished);

    void OnEnable() override;
    void Update() override;

protected:
    virtual void OnUpdate(float value, bool isFinished) = 0;

private:
    float factor_ = 0;
    float direction_ = 1;
    float waited_ = 0;
};

// Alpha of a graphic, a canvas group or a panel on the same object.
class TweenAlpha : public UITweener {
public:
    float from = 1, to = 1;
protected:
    void OnUpdate(float value, bool isFinished) override;
};

class TweenColor : public UITweener {
public:
    Color from = Color::white(), to = Color::white();
protected:
    void OnUpdate(float value, bool isFinished) override;
};

// The node's position (its anchored position, for a UI node).
class TweenPosition : public UITweener {
public:
    Vector3 from, to;
protected:
    void OnUpdate(float value, bool isFinished) override;
};

class TweenScale : public UITweener {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();
protected:
    void OnUpdate(float value, bool isFinished) override;
};

class TweenRotation : public UITweener {
public:
    Vector3 from, to;  // Euler angles, degrees
protected:
    void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine
