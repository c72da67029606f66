#include "lobby/UIAnimationBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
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

// ---- fade ----------------------------------------------------------------------------------------

void UIAnimationCanvasGroup::Initialize() {
    UIAnimationBase::Initialize();
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = startValue;
}

TweenPtr UIAnimationCanvasGroup::PlayTween() {
    engine::CanvasGroup* group = canvasGroup.get();
    if (group) group->alpha = startValue;
    // A fade replacing a running one must not take that one's "not interactable" for the group's own.
    const bool fadeRunning = tween && tween->IsActive();
    TweenPtr t = Store(group ? engine::UITweens::Fade(group, endValue, duration) : nullptr, "canvas group");
    if (group && disableTouch) touchLock_.Hold(group, t, fadeRunning);
    return t;
}

// ---- slides --------------------------------------------------------------------------------------

namespace {

// Jumps the rectangle to `from` when asked, then slides it to `to`.
TweenPtr SlideAnchored(engine::RectTransform* rect, bool jump, Vector2 from, Vector2 to, float duration) {
    if (!rect) return nullptr;
    if (jump) rect->SetAnchoredPosition(from);
    return engine::UITweens::AnchorPos(rect, to, duration, false);
}

void RecordPlaces(engine::RectTransform* rect, Vector2 offset, Vector2& start, Vector2& end) {
    if (rect) start = rect->anchoredPosition();
    end = start + offset;
}

}  // namespace

void UIAnimationAnchoredPos::OnEnable() {
    if (!playOnEnable) return;
    if (!isInitialized) Initialize();
    PlayTween();
}

void UIAnimationAnchoredPos::Initialize() {
    UIAnimationBase::Initialize();
    RecordPlaces(rectTransform.get(), offset, startPosition, endPosition);
}

void UIAnimationAnchoredPos::ResetPosition() {
    if (engine::RectTransform* r = rectTransform.get()) r->SetAnchoredPosition(inverse ? endPosition : startPosition);
}

TweenPtr UIAnimationAnchoredPos::PlayTween() {
    if (resetOnStart) ResetPosition();
    return Store(SlideAnchored(rectTransform.get(), false, {}, inverse ? startPosition : endPosition, duration),
                 "rect transform");
}

void UIAnimationAnchoredPosTwoWay::OnEnable() {
    if (!playOnEnable) return;
    if (!isInitialized) Initialize();
    PlayTween();
}

void UIAnimationAnchoredPosTwoWay::CheckInit() {
    if (!isInit) Initialize();
}

void UIAnimationAnchoredPosTwoWay::Initialize() {
    UIAnimationBase::Initialize();
    RecordPlaces(rectTransform.get(), offset, startPosition, endPosition);
    isInit = true;
}

TweenPtr UIAnimationAnchoredPosTwoWay::Slide(Vector2 from, Vector2 to) {
    return Store(SlideAnchored(rectTransform.get(), resetOnStart, from, to, duration), "rect transform");
}

TweenPtr UIAnimationAnchoredPosTwoWay::Open() {
    return inverse ? Slide(endPosition, startPosition) : Slide(startPosition, endPosition);
}

TweenPtr UIAnimationAnchoredPosTwoWay::PlayTween() { return Open(); }

TweenPtr UIAnimationAnchoredPosTwoWay::Close() {
    return inverse ? Slide(startPosition, endPosition) : Slide(endPosition, startPosition);
}
