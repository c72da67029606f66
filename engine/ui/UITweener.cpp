/*
 * Steps a factor by elapsed time over duration and passes the curve's value to a subclass, which
 * writes it to a component on its own object. Factor, direction and waited delay are the shared
 * state. Play sets the direction and steps at once, and new factors reach OnUpdate through Sample.
 */
#include "engine/ui/UITweener.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UITweener::SetTweenFactor(float f) {
    factor_ = std::clamp(f, 0.0f, 1.0f);
    Sample(factor_, false);
}

void UITweener::Play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    // When the tweener is already enabled, the delay waited so far is kept.
    if (!enabled()) SetEnabled(true);
    Update();
}

void UITweener::ResetToBeginning() {
    waited_ = 0;
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    Sample(factor_, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float f = std::clamp(factor, 0.0f, 1.0f);
    // A curve without keys passes the factor straight through. Curve output is not clamped, so
    // values may overshoot from and to.
    OnUpdate(animationCurve.length() > 0 ? animationCurve.Evaluate(f) : f, isFinished);
}

void UITweener::OnEnable() { waited_ = 0; }

void UITweener::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay) return;
        // Only time past the delay counts: delay 0.5, waited 0.45 and dt 0.1 leave 0.05.
        dt = waited_ - delay;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    factor_ += direction_ * step;
    if (style == Style::Loop) {
        if (factor_ > 1) factor_ -= std::floor(factor_);
        // Going back, -0.25 wraps to 0.75 because floor gives -1.
        if (factor_ < 0) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1) {
            // The overshoot is reflected: 1.25 becomes 0.75, now heading back.
            factor_ = 1 - (factor_ - std::floor(factor_));
            direction_ = -direction_;
        } else if (factor_ < 0) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            direction_ = -direction_;
        }
    }
    // Landing exactly on 0 or 1 does not finish; the next step beyond it does.
    bool done = style == Style::Once && (factor_ > 1 || factor_ < 0 || duration <= 0);
    if (done) {
        factor_ = std::clamp(factor_, 0.0f, 1.0f);
        if (duration <= 0) factor_ = direction_ > 0 ? 1.0f : 0.0f;
        Sample(factor_, true);
        // Disabled before the event, so a listener that calls Play again leaves the tweener
        // running.
        SetEnabled(false);
        onFinished.Invoke();
        return;
    }
    Sample(factor_, false);
}

void TweenAlpha::OnUpdate(float v, bool) {
    float a = from + (to - from) * v;
    if (auto* g = GetComponent<Graphic>()) g->color.a = a;
    else if (auto* cg = GetComponent<CanvasGroup>()) cg->alpha = a;
    else if (auto* p = GetComponent<UIPanel>()) p->alpha = a;
}

void TweenColor::OnUpdate(float v, bool) {
    if (auto* g = GetComponent<Graphic>()) g->color = Color::LerpUnclamped(from, to, v);
}

void TweenPosition::OnUpdate(float v, bool) {
    Vector3 p = from + (to - from) * v;
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition(Vector2(p.x, p.y));
        // Read after the anchored move, so writing z keeps the new x and y.
        Vector3 lp = transform()->localPosition();
        if (lp.z != p.z) transform()->SetLocalPosition(Vector3(lp.x, lp.y, p.z));
    } else {
        transform()->SetLocalPosition(p);
    }
}

void TweenScale::OnUpdate(float v, bool) { transform()->SetLocalScale(from + (to - from) * v); }

void TweenRotation::OnUpdate(float v, bool) { transform()->SetLocalEulerAngles(from + (to - from) * v); }

}  // namespace engine
