#pragma once
// Float helpers of the per-frame code: angle folding, truncation to decimals, clamped and
// stepping interpolation.
#include <string>

class SingleTool {
public:
    // single if single <= 180, else single - 360 (once).
    static float To180Angle(float single);
    // trunc(single * value) / value: 100 keeps two decimals.
    static float CutPoint(float single, float value);
    static float Lerp(float baseSingle, float targetSingle, float t);
    // Along the shorter way between two angles; the result is not wrapped.
    static float LerpAngle(float baseSingle, float targetSingle, float t);
    // Steps from base toward target by v without passing it.
    static float LerpValue(float baseSingle, float targetSingle, float v);
    // Grouped with "," and one decimal, a zero decimal dropped; a single is taken to 7 digits first.
    static std::string ToStringN_(float single);
};
