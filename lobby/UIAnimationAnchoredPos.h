#pragma once
// A one-way slide of an anchored position: with `inverse`, from the place `offset` away into the
// laid-out place; without, out from the laid-out place.
#include "lobby/UIAnimationBase.h"

class UIAnimationAnchoredPos : public UIAnimationAnchoredSlide {
public:
    void ResetPosition();
    engine::TweenPtr PlayTween() override;
};
