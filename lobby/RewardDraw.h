#pragma once
// The order in which the lucky cards and the loot box hand out their three rewards: the free one
// first, the other two in an order drawn from one generator seeded, at its first use, with the
// seconds of the local clock.
#include "foundation/ListQueue.h"

#include <random>

std::mt19937& RewardOrderRng();

template <class Reward>
void EnqueueRewards(ListQueue<Reward>& rewards, const Reward& free, const Reward& second, const Reward& third) {
    rewards.Clear();
    rewards.Enqueue(free);
    const double d = std::uniform_real_distribution<double>(0, 1)(RewardOrderRng());
    if (d >= 0.5) {
        rewards.Enqueue(second);
        rewards.Enqueue(third);
    } else {
        rewards.Enqueue(third);
        rewards.Enqueue(second);
    }
}
