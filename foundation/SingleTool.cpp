/*
 * Does stateless float arithmetic for angles, rounding and interpolation. The two Lerp forms clamp
 * t to 0..1, while LerpValue moves by an absolute step. Text formatting is left to DoubleTool.
 */
#include "foundation/SingleTool.h"

#include "foundation/DoubleTool.h"

#include <algorithm>
#include <cmath>

float SingleTool::To180Angle(float single) { return single <= 180 ? single : single - 360; }

float SingleTool::CutPoint(float single, float value) { return std::trunc(single * value) / value; }

float SingleTool::Lerp(float base, float target, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (target - base) * t + base;
}

// From 350 to 10 the difference -340 folds to 20, so t = 0.5 gives 360, not 0.
float SingleTool::LerpAngle(float base, float target, float t) {
    float d = target - base;
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return base + d * t;
}

float SingleTool::LerpValue(float base, float target, float v) {
    if (base < target) return std::min(base + v, target);
    if (base > target) return std::max(base - v, target);
    return base;
}

std::string SingleTool::ToStringN_(float single) { return DoubleTool::FormatN1(single, 7); }
