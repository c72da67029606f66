#include "lobby/LeaderboardPanel.h"

#include "engine/core/Debug.h"

#include <string>

void LeaderboardPanel::InitData(int position, int cash) {
    engine::Debug::Log("[LeaderboardPanel] InitData " + std::to_string(position) + " " + std::to_string(cash) +
                       " (panel not built yet)");
}

void LeaderboardPanel::InitData(int position, int cash, TournamentRoundData*, bool) { InitData(position, cash); }
