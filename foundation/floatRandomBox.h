#pragma once
// Precomputed tables of random numbers read in a cycle: `random()` returns the entry at the read
// position and advances it, wrapping after the last entry, so the sequence repeats every presetSize
// reads until UpdatePreset() refills the table.
//
// A table is never read empty: one that was never filled is filled on its first read, and a size
// below 1 is taken as 1.
#include "engine/math/Vector.h"
#include "engine/time/Random.h"

#include <vector>

class floatRandomBox {
public:
    float presetMinRange = 0.0f;
    float presetMaxRange = 1.0f;
    int presetSize = 100;

    floatRandomBox() { UpdatePreset(); }
    floatRandomBox(float presetMinRange, float presetMaxRange, int presetSize = 100)
        : presetMinRange(presetMinRange), presetMaxRange(presetMaxRange), presetSize(presetSize) {
        UpdatePreset();
    }

    // Entries are min + (max - min) * u, u uniform in [0, 1) from the class's shared generator.
    floatRandomBox& UpdatePreset();
    float random();

    // The class's shared generator: seeded from the wall clock at first use, or here.
    static engine::RandomGenerator& sharedRandom();
    static void InitState(unsigned seed);

    const std::vector<float>& presets() const { return _presets; }
    int presetReadIndex() const { return _presetReadIndex; }

private:
    std::vector<float> _presets;
    int _presetReadIndex = 0;
};

class intRandomBox {
public:
    int presetMinRange = 0;
    int presetMaxRange = 100;
    int presetSize = 100;

    // Not filled until UpdatePreset() or the first read.
    intRandomBox() = default;
    intRandomBox(int presetMinRange, int presetMaxRange, int presetSize = 100)
        : presetMinRange(presetMinRange), presetMaxRange(presetMaxRange), presetSize(presetSize) {
        UpdatePreset();
    }

    // Entries from min up to but excluding max, from the engine's generator (a table over 0..1
    // holds only zeros; one whose max is not above min holds min).
    intRandomBox& UpdatePreset();
    int random();

    const std::vector<int>& presets() const { return _presets; }
    int presetReadIndex() const { return _presetReadIndex; }

private:
    std::vector<int> _presets;
    int _presetReadIndex = 0;
};

class Vector3RandomBox {
public:
    engine::Vector3 presetMinRange = engine::Vector3(0, 0, 0);
    engine::Vector3 presetMaxRange = engine::Vector3(1, 1, 1);
    int presetSize = 100;

    Vector3RandomBox() { UpdatePreset(); }
    Vector3RandomBox(engine::Vector3 presetMinRange, engine::Vector3 presetMaxRange, int presetSize = 100)
        : presetMinRange(presetMinRange), presetMaxRange(presetMaxRange), presetSize(presetSize) {
        UpdatePreset();
    }

    // Each component uniform between its two bounds, both ends possible, from the engine's generator.
    Vector3RandomBox& UpdatePreset();
    engine::Vector3 random();

    const std::vector<engine::Vector3>& presets() const { return _presets; }
    int presetReadIndex() const { return _presetReadIndex; }

private:
    std::vector<engine::Vector3> _presets;
    int _presetReadIndex = 0;
};
