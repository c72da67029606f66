#pragma once
// The result's standings table.
#include "engine/core/Component.h"

class TournamentRoundData;

class LeaderboardPanel : public engine::Behaviour {
public:
    bool isNewMoto = false;

    void InitData(int position, int cash);
    void InitData(int position, int cash, TournamentRoundData* round, bool noExtra);
};
