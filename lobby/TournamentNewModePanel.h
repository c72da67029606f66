#pragma once
// The popup that announces a newly unlocked tournament in the lobby.
#include "engine/core/Component.h"

#include <functional>

class TournamentNewModePanel : public engine::Behaviour {
public:
    using OnAccept = std::function<void()>;
    // Set by the lobby: what accepting the new mode does.
    OnAccept onAccept;

    // The race button: asks the lobby for the race-mode panel on its tournament tab.
    void Race();
    void Close();
};
