#pragma once
// The tournament tab's way out: an interstitial, then the panel closes. Inside the lobby's panel
// stack the close goes home through the stack, so the stack keeps its panels in order.
#include "engine/core/Component.h"

class TournamentModePanel : public engine::Behaviour {
public:
    static constexpr const char* CLOSE_PLACEMENT = "challenge_to_lobby";

    void Close();

private:
    void Hide();
};
