/*
 * Creates the class's random generator on first use and returns that same one afterwards.
 */
#include "foundation/CollectionExtend.h"

#include "engine/time/Clock.h"

#include <memory>

engine::RandomGenerator& CollectionExtend::rng() {
    static std::unique_ptr<engine::RandomGenerator> g;
    if (!g) {
        std::int64_t secondsOfDay = engine::Clock::NowTicks() / engine::Clock::TicksPerSecond;
        // Folds a negative remainder into 0..59: -5 becomes 55.
        g = std::make_unique<engine::RandomGenerator>(static_cast<std::uint32_t>(((secondsOfDay % 60) + 60) % 60));
    }
    return *g;
}
