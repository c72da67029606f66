#pragma once
// What the lucky cards and the loot box share: the order of their three rewards (the free one first,
// the other two in an order drawn from one generator seeded, at its first use, with the seconds of
// the local clock), and a turn that is free or bought with a rewarded ad.
#include "foundation/ListQueue.h"

#include <functional>
#include <random>
#include <string>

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

// Runs `turn` at once when `free`; else asks for a rewarded ad whose reward runs it, one request at
// a time (`pending` tells whether one is on its way, `setPending` is told when it starts and closes).
void TurnFreeOrForAd(bool free, const std::function<bool()>& pending, const std::function<void(bool)>& setPending,
                     std::function<void()> turn, const std::string& placement);
