#pragma once
// The result's reward breakdown: cash for the place, the multiplier bar and the season finale.
#include "engine/core/Component.h"

class RewardPanel : public engine::Behaviour {
public:
    bool showTournamentReward = false;
    bool isNewProductAvailable = false;

    void InitPlayerReward(int cash, bool won);
};
