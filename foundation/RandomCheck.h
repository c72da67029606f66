#pragma once
// Chance checks that draw only every count-th call (every call when count <= 1); the other calls
// answer false.
#include "foundation/floatRandomBox.h"
#include <nlohmann/json.hpp>

class RandomCheck {
public:
    int count = 0;
    float percent = 0.0f;  // 0..1

    RandomCheck() = default;
    RandomCheck(int count, float percent) : count(count), percent(percent) {}

    // A draw between 0 and 1 (engine generator, both ends possible) at most percent.
    bool Check();
    void Reset() { _count = 0; }

private:
    int _count = 0;
};

class RandomBoxCheck {
public:
    int count = 0;
    float percent = 0.0f;

    RandomBoxCheck() : _percentRandomBox(0.0f, 1.0f, 100) {}
    RandomBoxCheck(int count, float percent, int presetSize)
        : count(count), percent(percent), _percentRandomBox(0.0f, 1.0f, presetSize) {}

    // The same, drawing the next value of its own table.
    bool Check();
    RandomBoxCheck& UpdatePreset() {
        _percentRandomBox.UpdatePreset();
        return *this;
    }
    void Reset() { _count = 0; }

    const floatRandomBox& percentRandomBox() const { return _percentRandomBox; }

private:
    int _count = 0;
    floatRandomBox _percentRandomBox;
};

inline void from_json(const nlohmann::json& j, RandomCheck& c) {
    c.count = j.value("count", c.count);
    c.percent = j.value("percent", c.percent);
}
inline void to_json(nlohmann::json& j, const RandomCheck& c) { j = {{"count", c.count}, {"percent", c.percent}}; }
