/*
 * Slides a rectangle both ways between the positions Initialize records; Close swaps the ends of
 * Open.
 */
#include "lobby/UIAnimationAnchoredPosTwoWay.h"

using engine::TweenPtr;

void UIAnimationAnchoredPosTwoWay::CheckInit() {
    if (!isInit) Initialize();
}

void UIAnimationAnchoredPosTwoWay::Initialize() {
    UIAnimationAnchoredSlide::Initialize();
    // CheckInit looks at this flag, while the base's OnEnable looks at isInitialized, which the
    // base call sets.
    isInit = true;
}

TweenPtr UIAnimationAnchoredPosTwoWay::Open() {
    return inverse ? Slide(resetOnStart, endPosition, startPosition) : Slide(resetOnStart, startPosition, endPosition);
}

TweenPtr UIAnimationAnchoredPosTwoWay::PlayTween() { return Open(); }

TweenPtr UIAnimationAnchoredPosTwoWay::Close() {
    return inverse ? Slide(resetOnStart, startPosition, endPosition) : Slide(resetOnStart, endPosition, startPosition);
}
