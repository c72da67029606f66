/*
 * Keeps lobby decorations moving, with repeating tweens or with work done in Update. The flashes
 * and the lit band start in OnEnable and stop in OnDisable, so each enabling begins a new loop.
 * The pulse and the shine begin once, in Start. Turning adds a step per frame, while the
 * clock-driven slide works out its whole position anew.
 */
#include "lobby/UIEffects.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

#include <algorithm>
#include <cmath>

using engine::TweenPtr;

namespace {

// The last value a curve reaches: where a move of no length ends.
float CurveEnd(const engine::AnimationCurve& c) {
    // A curve without keys counts as ending at 1, which is the full move.
    return c.length() > 0 ? c.Evaluate(c[c.length() - 1].time) : 1.0f;
}

const engine::Color FLASH_FADED{1, 1, 1, 0.2f};

void StartFlash(engine::Graphic* g, float time) {
    if (!g) return;
    // Each flash begins from opaque white, replacing whatever colour the graphic had.
    g->color = engine::Color::white();
    // With no time to flash in, it would turn for ever within one frame: show the faded end.
    if (!(time > 0)) {
        g->color = FLASH_FADED;
        return;
    }
    // The time covers one direction only: at 1 s, fading and returning take 2 s together.
    engine::UITweens::Color(g, FLASH_FADED, time)->SetLoops(-1, engine::LoopType::Yoyo)->SetEase(engine::Ease::Linear);
}

void StopFlash(engine::Graphic* g) {
    // No handle to the flash is kept, so it is stopped through the graphic it runs on.
    if (g) engine::TweenManager::Kill(g);
}

}  // namespace

// ---- pulse ---------------------------------------------------------------------------------------

void PulseAnimation::Start() { StartAnimation(); }

void PulseAnimation::StartAnimation() {
    // Each direction takes HALF_PULSE, so at 0.4 s a full pulse down to endValue and back lasts
    // 0.8 s.
    tween = engine::Tweens::Scale(transform(), endValue, HALF_PULSE)
                ->SetLoops(-1, engine::LoopType::Yoyo)
                ->SetEase(curve)
                ->SetDelay(delay)
                ->SetUpdate(unscaledTime);
}

void PulseAnimation::StopAnimation() {
    if (tween) tween->Kill(true);
}

// ---- shine across a button -----------------------------------------------------------------------

void ButtonEffect::Start() { Sweep(); }

void ButtonEffect::Sweep() {
    engine::Transform* t = transform();
    t->SetLocalPosition({-posX, 0, 0});
    // A sweep of no length would restart at once for ever: rest at its end.
    if (!(time > 0) && !(delay > 0)) {
        t->SetLocalPosition({posX, 0, 0});
        return;
    }
    engine::Ref<ButtonEffect> self = this;
    engine::Tweens::LocalMove(t, {posX, 0, 0}, time)
        ->SetEase(engine::Ease::Linear)
        ->SetDelay(delay)
        ->OnComplete([self] {
            // Each sweep starts the next on completion, which also puts the shine back at -posX.
            // The Ref ends the chain once the component is gone.
            if (ButtonEffect* e = self.get()) e->Sweep();
        });
}

// ---- lit band on a material ----------------------------------------------------------------------

void ButtonLightingEffect::Apply(float t) const {
    engine::Material* m = material.get();
    if (!m) return;
    const float radians = static_cast<float>(angle) * engine::Mathf::Deg2Rad;
    // The clamp keeps the band between its two offsets even if the curve overshoots: a value of
    // 1.3 counts as 1. The brightness curve below is not clamped.
    const engine::Vector2 offset =
        startOffset + (endOffset - startOffset) * std::clamp(offsetCurve.Evaluate(t), 0.0f, 1.0f);
    m->SetFloat("_Brightness", brightness * brightCurve.Evaluate(t));
    m->SetFloat("_CosAngle", std::cos(radians));
    m->SetFloat("_SinAngle", std::sin(radians));
    m->SetVector("_LightTilingOffset", {scaleX, scaleY, offset.x, offset.y});
}

void ButtonLightingEffect::OnEnable() {
    if (!(duration > 0)) {
        // Without a duration there is no sweep to run, so the band stands still at its end.
        Apply(1);
        return;
    }
    engine::Ref<ButtonLightingEffect> self = this;
    tween = engine::Tweens::Value(0, 1, duration,
                                  [self](float t) {
                                      if (ButtonLightingEffect* e = self.get()) e->Apply(t);
                                  })
                ->SetLoops(-1, engine::LoopType::Restart)
                ->SetEase(engine::Ease::Linear)
                ->SetDelay(delay)
                ->SetLink(this);
}

void ButtonLightingEffect::OnDisable() {
    // The loop has no end of its own, so without this kill the next OnEnable would set a second
    // one beside it.
    if (tween && tween->IsActive()) tween->Kill();
    tween = nullptr;
}

// ---- flashing ------------------------------------------------------------------------------------

void ImageFlash::Awake() { image = gameObject()->GetComponent<engine::Image>(); }
void ImageFlash::OnEnable() { StartFlash(image.get(), time); }
void ImageFlash::OnDisable() { StopFlash(image.get()); }

void TextFlash::Awake() { txt = gameObject()->GetComponent<engine::Text>(); }
void TextFlash::OnEnable() { StartFlash(txt.get(), time); }
void TextFlash::OnDisable() { StopFlash(txt.get()); }

// ---- turning -------------------------------------------------------------------------------------

void AutoRound::Update() {
    // Scaling by the frame time keeps the pace independent of the frame rate: speed 90 with the
    // default velocity gives -1.5 about y in a frame of 1/60 s.
    const engine::Vector3 step = velocity * (speed * engine::Time::deltaTime());
    engine::Transform* t = transform();
    if (isRound) t->Rotate(step, engine::Space::Self);
    // With both flags set the step is applied twice in the frame, first in the object's own space,
    // then on its Euler angles.
    if (isRotate) t->SetEulerAngles(t->eulerAngles() + step);
}

// ---- slide on the clock --------------------------------------------------------------------------

void DumbUIAnimationAnchord::Start() {
    // The ends are fixed once here, so later changes to offset have no effect.
    if (engine::RectTransform* r = rt.get()) from = r->anchoredPosition();
    to = from + offset;
}

void DumbUIAnimationAnchord::Update() {
    engine::RectTransform* r = rt.get();
    if (!r) return;
    // The clock is not reset when the object appears: with duration 2 and the linear curve, one
    // first shown at second 5 is already at `to`.
    const float at = duration > 0 ? curve.Evaluate(engine::Time::time() / duration) : CurveEnd(curve);
    r->SetAnchoredPosition(from + (to - from) * std::clamp(at, 0.0f, 1.0f));
}
