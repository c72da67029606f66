#include "lobby/RewardPanel.h"

#include "engine/core/Debug.h"

#include <string>

void RewardPanel::InitPlayerReward(int cash, bool won) {
    engine::Debug::Log("[RewardPanel] InitPlayerReward " + std::to_string(cash) + (won ? " won" : " lost") +
                       " (panel not built yet)");
}
