#include "lobby/UIAnimationCanvasGroup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"

using engine::TweenPtr;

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
