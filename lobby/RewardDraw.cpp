/*
 * Seeds one shared generator on first use and hands out that same instance afterwards.
 */
#include "lobby/RewardDraw.h"

#include "engine/time/Clock.h"

#include <optional>

std::mt19937& RewardOrderRng() {
    static std::optional<std::mt19937> rng;
    if (!rng) rng.emplace(static_cast<unsigned>((engine::Clock::NowTicks() / engine::Clock::TicksPerSecond) % 60));
    return *rng;
}
