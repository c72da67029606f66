#pragma once
// The standard easing functions (Penner's set) and curve easing. Every function maps 0 to 0 and
// 1 to 1; the back and elastic kinds overshoot in between.
#include "engine/math/AnimationCurve.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// t in 0..1 (values outside are clamped).
float Evaluate(Ease ease, float t);

}  // namespace engine
