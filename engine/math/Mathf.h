/*
 * Gathers the scalar math that the vector, quaternion and geometry code builds on. Most functions
 * are thin wrappers over the standard library; the others add wrapping, clamping and stepping
 * rules. The angle functions rest on DeltaAngle, which rests on Repeat, so a change to Repeat's
 * range reaches each of them. The functions hold no state: damping keeps its velocity in a
 * variable owned by the caller.
 */
#pragma once
// Scalar helpers with the engine's conventions (angles in degrees, clamped lerps).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive subnormal float, as the original engine's Epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Zero gives 1, not 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Flooring before the cast matters for negatives: -0.5 becomes -1, where a bare cast would
    // give 0. The value must fit in an int.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Rounds halves to even, as the original engine's Round does.
    static float Round(float v) { return std::nearbyint(v); }
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for a descending range: from 10 to 0, the value 4 gives 0.6. Equal ends return 0
    // instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Floor makes negative input wrap upward: Repeat(-30, 360) is 330. The clamp absorbs rounding,
    // and a tiny negative t can return length itself.
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Folds a sawtooth of twice the length into a triangle wave: with length 3, t = 4 gives 3 - |4
    // - 3| = 2.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest difference between two angles, in -180..180.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // Takes the short way round: from 10 to 350 the wrapped 340 becomes -20. Exactly 180 stays
        // positive.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result isn't wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Lands exactly on the target when within reach, so it can't overshoot. A negative maxDelta
    // moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Steps toward current + d, not the raw target, to follow the short way: from 350 toward 10 by
    // 5 gives 355. Once within reach it returns target as passed in.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t^2 - 2t^3 is flat at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // The fifth argument here is deltaTime, while in the six-argument form the fifth is maxSpeed.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    // The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match. Near zero
    // it shrinks to a tiny floor, so 0 and 1e-7 do not.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8.0f);
    }
};

}  // namespace engine
