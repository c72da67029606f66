#pragma once
// Fades of canvas groups: the popups' entrance, and the lock that keeps a group from taking
// presses while fades run on it.
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class CanvasGroup;
}

// The group's alpha from 0 to 1 over a time, replacing a fade in progress.
void FadeInCanvasGroup(engine::CanvasGroup* group, float seconds);

// Takes a group's presses away for the fades of one owner and gives back the flag the group had
// before them when the latest fade completes or is killed. An older fade ending under a newer one
// gives nothing back, and a fade that starts while another runs keeps the flag remembered before.
class CanvasGroupTouchLock {
public:
    CanvasGroupTouchLock() = default;
    // A copy locks on its own.
    CanvasGroupTouchLock(const CanvasGroupTouchLock&) {}
    CanvasGroupTouchLock& operator=(const CanvasGroupTouchLock&) { return *this; }

    // `fadeRunning`: a fade of this owner still runs, so the group's flag now is that fade's.
    void Hold(engine::CanvasGroup* group, const engine::TweenPtr& fade, bool fadeRunning);

private:
    struct State {
        bool remembered = true;
        int generation = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
