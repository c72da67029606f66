/*
 * Fills and reads the random tables of the three box classes. UpdatePreset() hands Refill a draw
 * function for its element type, and random() fills an empty table before ReadNext takes the next
 * entry. Float tables draw from one generator shared by the whole class, while int and Vector3
 * tables draw from the engine's, so InitState() leaves those two alone.
 */
#include "foundation/floatRandomBox.h"

#include "engine/time/Clock.h"

#include <cstdint>
#include <memory>

namespace {

std::size_t TableSize(int presetSize) { return static_cast<std::size_t>(presetSize < 1 ? 1 : presetSize); }

template <class T, class Draw>
void Refill(std::vector<T>& table, int presetSize, Draw draw) {
    std::size_t n = TableSize(presetSize);
    if (table.size() != n) table.assign(n, T{});
    for (auto& entry : table) entry = draw();
}

// The read position is kept across refills; one left beyond a smaller table starts again at 0.
template <class T>
T ReadNext(const std::vector<T>& table, int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) index = 0;
    // Needs at least one entry: the callers fill an empty table first, and TableSize never gives
    // 0.
    T v = table[static_cast<std::size_t>(index)];
    ++index;
    if (static_cast<std::size_t>(index) >= table.size()) index = 0;
    return v;
}

std::unique_ptr<engine::RandomGenerator>& SharedSlot() {
    static std::unique_ptr<engine::RandomGenerator> g;
    return g;
}

}  // namespace

engine::RandomGenerator& floatRandomBox::sharedRandom() {
    auto& g = SharedSlot();
    if (!g) g = std::make_unique<engine::RandomGenerator>(static_cast<std::uint32_t>(engine::Clock::NowTicks()));
    return *g;
}

// Tables already filled keep their entries; the new seed shows from the next UpdatePreset().
void floatRandomBox::InitState(unsigned seed) { sharedRandom().InitState(seed); }

floatRandomBox& floatRandomBox::UpdatePreset() {
    engine::RandomGenerator& g = sharedRandom();
    Refill(_presets, presetSize, [&] {
        // Dropping 8 bits leaves 24, so the largest draw gives 16777215 / 16777216, still below 1.
        float u = static_cast<float>(g.NextUInt() >> 8) / 16777216.0f;  // [0, 1), exact in a float
        return presetMinRange + (presetMaxRange - presetMinRange) * u;
    });
    return *this;
}

float floatRandomBox::random() {
    // Only an empty table is filled here, so changed bounds or a changed presetSize wait for
    // UpdatePreset().
    if (_presets.empty()) UpdatePreset();
    return ReadNext(_presets, _presetReadIndex);
}

intRandomBox& intRandomBox::UpdatePreset() {
    Refill(_presets, presetSize, [&] { return engine::Random::Range(presetMinRange, presetMaxRange); });
    return *this;
}

int intRandomBox::random() {
    if (_presets.empty()) UpdatePreset();
    return ReadNext(_presets, _presetReadIndex);
}

Vector3RandomBox& Vector3RandomBox::UpdatePreset() {
    Refill(_presets, presetSize, [&] {
        // One draw per statement: x, y, z in that order on every compiler.
        float x = engine::Random::Range(presetMinRange.x, presetMaxRange.x);
        float y = engine::Random::Range(presetMinRange.y, presetMaxRange.y);
        float z = engine::Random::Range(presetMinRange.z, presetMaxRange.z);
        return engine::Vector3(x, y, z);
    });
    return *this;
}

engine::Vector3 Vector3RandomBox::random() {
    if (_presets.empty()) UpdatePreset();
    return ReadNext(_presets, _presetReadIndex);
}
