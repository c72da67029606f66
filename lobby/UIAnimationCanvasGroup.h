#pragma once
// A fade of a canvas group's alpha from a start to an end value.
#include "lobby/CanvasGroupFade.h"
#include "lobby/UIAnimationBase.h"

namespace engine {
class CanvasGroup;
}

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
