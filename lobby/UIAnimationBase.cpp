/*
 * Starts, records and stops the tweens of the UI animations. A slide goes from Initialize, which
 * fixes its two ends, through PlayTween to Slide, and Store then gives the tween its ease and
 * delay.
 */
#include "lobby/UIAnimationBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

using engine::TweenPtr;
using engine::Vector2;

UIAnimationBase::UIAnimationBase(const UIAnimationBase& other)
    : engine::Behaviour(other),
      curve(other.curve),
      duration(other.duration),
      delay(other.delay),
      isInitialized(other.isInitialized) {}

void UIAnimationBase::Initialize() { isInitialized = true; }

void UIAnimationBase::StopTween() {
    if (tween && tween->IsActive()) tween->Kill(false);
    tween = nullptr;
}

TweenPtr UIAnimationBase::Store(TweenPtr started, const char* missing) {
    if (!started) {
        engine::Debug::LogWarningFormat("UI animation on '{}' has no {}; it only waits",
                                        gameObject() ? gameObject()->name() : std::string("?"), missing);
        started = engine::Tweens::Value(0, 1, duration, [](float) {});
    }
    started->SetEase(curve)->SetDelay(delay);
    tween = started;
    return started;
}

void UIAnimationAnchoredSlide::OnEnable() {
    if (!playOnEnable) return;
    if (!isInitialized) Initialize();
    PlayTween();
}

void UIAnimationAnchoredSlide::Initialize() {
    UIAnimationBase::Initialize();
    // Call this while the rectangle rests in its laid-out place, since a call in mid-slide would
    // record a displaced start. A start of (100, 0) with offset (0, -50) ends at (100, -50).
    if (engine::RectTransform* r = rectTransform.get()) startPosition = r->anchoredPosition();
    endPosition = startPosition + offset;
}

TweenPtr UIAnimationAnchoredSlide::Slide(bool jump, Vector2 from, Vector2 to) {
    engine::RectTransform* rect = rectTransform.get();
    // The jump happens at once, so the rectangle waits out any delay at `from`.
    if (rect && jump) rect->SetAnchoredPosition(from);
    return Store(rect ? engine::UITweens::AnchorPos(rect, to, duration, false) : nullptr, "rect transform");
}
