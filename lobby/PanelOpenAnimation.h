#pragma once
// The open animation of the season panel and the season map: the game manager's input blocker goes
// on, the animator's "OPEN" state restarts at full speed, and the blocker goes off once the state
// has played. A missing animator or state ends it at once (logged), and a panel disabled while it
// plays lifts the blocker (Abort), and one that does not move is waited for its length and a
// second, so the lobby is never left behind a blocker.
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <string>

namespace engine {
class Animator;
}

class PanelOpenAnimation {
public:
    static constexpr const char* DEFAULT_ANIMATION = "OPEN";
    static constexpr float DONE_TIME = 0.99f;

    // Start it with the panel's StartCoroutine; `owner` names the panel in log lines.
    engine::Routine Run(engine::Ref<engine::Animator> animator, std::string owner);
    // The panel stopped its routines (disabled or destroyed): lift the blocker if it is ours.
    void Abort();
    bool running() const { return _running; }

private:
    void Block(bool on);
    bool _running = false;
};
