/*
 * Slides a rectangle between the two positions that Initialize must have recorded beforehand.
 */
#include "lobby/UIAnimationAnchoredPos.h"

#include "engine/ui/RectTransform.h"

void UIAnimationAnchoredPos::ResetPosition() {
    if (engine::RectTransform* r = rectTransform.get()) r->SetAnchoredPosition(inverse ? endPosition : startPosition);
}

engine::TweenPtr UIAnimationAnchoredPos::PlayTween() {
    if (resetOnStart) ResetPosition();
    // Slide ignores the empty start because its jump is off.
    return Slide(false, {}, inverse ? startPosition : endPosition);
}
