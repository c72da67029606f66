#pragma once
// The panel after a lost tournament round: give up, or replay for a rewarded ad. Until its
// choices are built it hides itself on its first frame, so the reward panel that waits on it
// moves on to the standings.
#include "engine/core/Component.h"

class TournamentGiveUpPanel : public engine::Behaviour {
public:
    void Update() override;
};
