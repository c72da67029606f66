#pragma once
// The result's offer of a won round's extra item (a suit or helmet, claimed for a rewarded ad).
// No item is offered yet: CanShow answers false, so the round pays its cash table without the
// extra and the reward panel goes straight on.
#include "engine/core/Component.h"

class TournamentRoundData;

class TournamentItemRewardPopup : public engine::Behaviour {
public:
    bool canShow = false;

    // Whether the round's item can be offered (the player lacks it); remembered for Show.
    bool CanShow(const TournamentRoundData& round);
    // Shows the popup when CanShow said so.
    void Show();
};
