#pragma once
// Ranges. random() includes both ends; a range with max equal to min yields min. A float range
// given the wrong way round draws between its ends; an int one yields min.
#include "engine/math/Color.h"
#include <nlohmann/json.hpp>

class floatMinMax {
public:
    float min = 0.0f;
    float max = 0.0f;

    floatMinMax() = default;
    floatMinMax(float min, float max) : min(min), max(max) {}

    float random() const;
    float Clamp(float x) const { return x < min ? min : (x > max ? max : x); }
    bool Contains(float x) const { return min <= x && x <= max; }
};

class intMinMax {
public:
    int min = 0;
    int max = 0;

    intMinMax() = default;
    intMinMax(int min, int max) : min(min), max(max) {}

    int random() const;
    int Clamp(int x) const { return x < min ? min : (x > max ? max : x); }
    bool Contains(int x) const { return min <= x && x <= max; }
};

class ColorMinMax {
public:
    engine::Color min = engine::Color(0, 0, 0, 1);
    engine::Color max = engine::Color(1, 1, 1, 1);

    ColorMinMax() = default;
    ColorMinMax(engine::Color min, engine::Color max) : min(min), max(max) {}

    // Each channel from min to max, t clamped to 0..1 first.
    engine::Color Lerp(float t) const { return engine::Color::Lerp(min, max, t); }
};

// Authored in data assets as {"min": .., "max": ..}; a missing field keeps its value.
inline void from_json(const nlohmann::json& j, floatMinMax& r) {
    r.min = j.value("min", r.min);
    r.max = j.value("max", r.max);
}
inline void to_json(nlohmann::json& j, const floatMinMax& r) { j = {{"min", r.min}, {"max", r.max}}; }
inline void from_json(const nlohmann::json& j, intMinMax& r) {
    r.min = j.value("min", r.min);
    r.max = j.value("max", r.max);
}
inline void to_json(nlohmann::json& j, const intMinMax& r) { j = {{"min", r.min}, {"max", r.max}}; }
