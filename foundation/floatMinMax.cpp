#include "foundation/floatMinMax.h"

#include "engine/time/Random.h"

#include <cstdint>

float floatMinMax::random() const { return engine::Random::Range(min, max); }

int intMinMax::random() const {
    if (max <= min) return min;
    // Both ends included; the span is counted in 64 bits so a range up to the int limit cannot overflow.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
    std::uint64_t pick = engine::Random::generator().NextUInt() % span;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}
