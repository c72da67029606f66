/*
 * A plain float RGBA value with component-wise arithmetic, blending and byte conversion; no
 * operation clamps a channel, so sums, differences and extrapolated blends can leave 0..1.
 */
#pragma once
#include "engine/math/Mathf.h"

#include <cstdint>

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha along with the colour: white() * 0.5f has alpha 0.5 as well.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Tolerant per channel, so small rounding differences still match, while neighbouring byte
    // values, about 0.0039 apart, stay distinct.
    bool operator==(Color o) const {
        return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f &&
               std::fabs(a - o.a) < 1e-4f;
    }
    static Color Lerp(Color x, Color y, float t) { t = Mathf::Clamp01(t); return x + (y - x) * t; }
    // A t outside 0..1 extrapolates: black to white at 1.5 gives r = 1.5, where Lerp stops at 1.
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // Dividing by 255 maps a full byte to exactly 1, so FromBytes(255, 0, 0) equals red().
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace engine
