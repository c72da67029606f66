#pragma once
// Advances every live tween once a frame (the world's animation phase, after Update) on its clock,
// and finds tweens by target. The game registers its own clock as the third one; engine code never
// needs to know what it is.
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

class TweenManager {
public:
    // The game clock's frame step; null unregisters it (game-clock tweens then run on scaled time).
    static void SetGameClock(std::function<float()> deltaTime);
    static bool hasGameClock();

    // Takes a new tween into the frame loop.
    static void Add(const TweenPtr& tween);
    // One step of every tween with each clock's step (the frame hook passes the world's clocks).
    static void Update(float scaledDelta, float unscaledDelta, float gameDelta);

    // Kills the tweens of a target (optionally completing them first); returns how many.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target);
    static bool IsTweening(const void* target);
    static std::vector<TweenPtr> TweensOf(const void* target);
    // Live tweens the manager advances (children of sequences are counted in their sequence).
    static int activeCount();

private:
    static void EnsureHooked();
    static void FrameStep();
};

}  // namespace engine
