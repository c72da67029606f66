/*
 * Builds, blends and formats colours one channel at a time. IntColor divides by 255 and ToInt
 * multiplies by it, neither rounding nor clamping, so values outside the usual range pass through.
 * Clamp is the separate step that limits channels.
 */
#include "foundation/ColorTool.h"

#include "engine/time/Random.h"
#include "foundation/SingleTool.h"

#include <climits>
#include <cmath>

using engine::Color;

namespace {

float ClampChannel(float c, float min, float max) { return c < min ? min : (c > max ? max : c); }

// Truncation toward zero that stays defined for NaN and out-of-range channels.
long long Truncated(float c) {
    if (std::isnan(c)) return 0;
    double t = std::trunc(static_cast<double>(c));
    // Values beyond the int range stick at its limits, as 3e9 gives 2147483647; within it, 1.9
    // gives 1 and -1.9 gives -1.
    if (t > static_cast<double>(INT_MAX)) return INT_MAX;
    if (t < static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<long long>(t);
}

}  // namespace

Color ColorTool::random() {
    float r = engine::Random::value();
    float g = engine::Random::value();
    float b = engine::Random::value();
    return {r, g, b, 1};
}

Color ColorTool::Clamp(Color c, float min, float max) {
    return {ClampChannel(c.r, min, max), ClampChannel(c.g, min, max), ClampChannel(c.b, min, max),
            ClampChannel(c.a, min, max)};
}

Color ColorTool::Lerp(Color base, Color target, float t) {
    // Holding t to 0..1 prevents overshoot: 1.5 gives the target colour itself.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {base.r + (target.r - base.r) * t, base.g + (target.g - base.g) * t, base.b + (target.b - base.b) * t,
            base.a + (target.a - base.a) * t};
}

Color ColorTool::LerpValue(Color base, Color target, float v) {
    return {SingleTool::LerpValue(base.r, target.r, v), SingleTool::LerpValue(base.g, target.g, v),
            SingleTool::LerpValue(base.b, target.b, v), SingleTool::LerpValue(base.a, target.a, v)};
}

// The float divisor matters: 128 gives about 0.502, where integer division would give 0.
Color ColorTool::IntColor(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

Color ColorTool::IntColor(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color ColorTool::ToInt(Color c) { return {c.r * 255, c.g * 255, c.b * 255, c.a * 255}; }

// Channels are not scaled here: a 0.5 grey prints as RGBA(0, 0, 0, 1), but as RGBA(127, 127, 127,
// 255) when passed through ToInt first.
std::string ColorTool::ToIntString(Color c) {
    return "RGBA(" + std::to_string(Truncated(c.r)) + ", " + std::to_string(Truncated(c.g)) + ", " +
           std::to_string(Truncated(c.b)) + ", " + std::to_string(Truncated(c.a)) + ")";
}
