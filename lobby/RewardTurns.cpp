/*
 * Holds the one lazily seeded generator and the gate that runs a turn directly or passes it to the
 * ad layer as the reward.
 */
#include "lobby/RewardTurns.h"

#include "engine/time/Clock.h"
#include "services/IAAController.h"

#include <optional>

std::mt19937& RewardOrderRng() {
    static std::optional<std::mt19937> rng;
    if (!rng) rng.emplace(static_cast<unsigned>((engine::Clock::NowTicks() / engine::Clock::TicksPerSecond) % 60));
    return *rng;
}

void TurnFreeOrForAd(bool free, const std::function<bool()>& pending, const std::function<void(bool)>& setPending,
                     std::function<void()> turn, const std::string& placement) {
    if (free) {
        turn();
        return;
    }
    if (pending && pending()) return;
    // Set before the request, so a close reported during the call itself is not overwritten.
    if (setPending) setPending(true);
    InAppAdvertising::IAAController::ShowRewardAds(
        [setPending] {
            if (setPending) setPending(false);
        },
        std::move(turn), placement);
}
