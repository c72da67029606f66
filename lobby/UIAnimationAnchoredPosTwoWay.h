#pragma once
// A slide of an anchored position that opens (into its laid-out place) and closes (out to the
// place `offset` away); without `inverse` the two swap.
#include "lobby/UIAnimationBase.h"

class UIAnimationAnchoredPosTwoWay : public UIAnimationAnchoredSlide {
public:
    bool isInit = false;

    void CheckInit();
    void Initialize() override;
    // Both jump to their start first when `resetOnStart`. PlayTween is Open.
    engine::TweenPtr Open();
    engine::TweenPtr PlayTween() override;
    engine::TweenPtr Close();
};
