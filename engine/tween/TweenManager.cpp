/*
 * Holds one list of tweens for the whole process and steps it from a callback placed in the
 * current world. Add hooks that world when needed, FrameStep reads the clocks, and Update advances
 * the tweens and then drops those that are killed or belong to a sequence. Such tweens stay listed
 * until that sweep, which is why the queries and kills filter on IsActive and inSequence
 * themselves.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct State {
    std::vector<TweenPtr> tweens;
    std::function<float()> gameClock;
    // The callback given to the world keeps the only lasting strong reference, so this expires
    // with the callback. Comparing world pointers alone would miss a new world at the old address.
    std::weak_ptr<int> hookToken;
    World* hookedWorld = nullptr;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void TweenManager::SetGameClock(std::function<float()> deltaTime) { state().gameClock = std::move(deltaTime); }

bool TweenManager::hasGameClock() { return static_cast<bool>(state().gameClock); }

void TweenManager::EnsureHooked() {
    State& s = state();
    World* w = World::current();
    if (!w) return;
    if (!s.hookToken.expired() && s.hookedWorld == w) return;
    // A new world: the old world's tweens drove objects that are gone.
    s.tweens.clear();
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    s.hookedWorld = w;
    w->SetSubsystem(FrameSubsystem::Tweens, [token]() { TweenManager::FrameStep(); });
}

void TweenManager::FrameStep() {
    float scaled = Time::deltaTime();
    // Read once a frame, so all game-clock tweens take the same step.
    float game = state().gameClock ? state().gameClock() : scaled;
    Update(scaled, Time::unscaledDeltaTime(), game);
}

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween) return;
    // Must come before the insertion, since hooking a new world clears the list.
    EnsureHooked();
    auto& list = state().tweens;
    // A tween listed twice would advance twice a frame.
    if (std::find(list.begin(), list.end(), tween) == list.end()) list.push_back(tween);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta, float gameDelta) {
    auto& list = state().tweens;
    // Callbacks may start or kill tweens while this runs; new ones move from the next frame on.
    auto snapshot = list;
    for (auto& t : snapshot) {
        if (!t->IsActive() || t->inSequence()) continue;
        float dt = scaledDelta;
        if (t->clock() == TweenClock::Unscaled) dt = unscaledDelta;
        else if (t->clock() == TweenClock::Game) dt = gameDelta;
        t->Advance(dt);
    }
    auto& live = state().tweens;
    // Paused tweens, and finished ones with auto-kill off, stay listed so that a later Restart or
    // Play moves them again.
    live.erase(std::remove_if(live.begin(), live.end(), [](const TweenPtr& t) { return !t->IsActive() || t->inSequence(); }),
               live.end());
}

int TweenManager::Kill(const void* target, bool complete) {
    // Null is the target of every tween that never had one set, so matching it would kill
    // unrelated tweens.
    if (!target) return 0;
    int n = 0;
    auto snapshot = state().tweens;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->inSequence() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    auto snapshot = state().tweens;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->inSequence()) {
            t->Kill(complete);
            ++n;
        }
    state().tweens.clear();
    return n;
}

int TweenManager::Complete(const void* target) {
    int n = 0;
    auto snapshot = state().tweens;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->inSequence() && t->target() == target && t->Loops() >= 0) {
            t->Complete();
            ++n;
        }
    return n;
}

bool TweenManager::IsTweening(const void* target) {
    // A tween whose linked owner died is only killed at its next Advance; linkAlive hides it until
    // then.
    for (auto& t : state().tweens)
        if (t->IsActive() && !t->inSequence() && t->target() == target && t->linkAlive()) return true;
    return false;
}

std::vector<TweenPtr> TweenManager::TweensOf(const void* target) {
    std::vector<TweenPtr> out;
    for (auto& t : state().tweens)
        if (t->IsActive() && !t->inSequence() && t->target() == target) out.push_back(t);
    return out;
}

int TweenManager::activeCount() {
    int n = 0;
    for (auto& t : state().tweens)
        if (t->IsActive() && !t->inSequence()) ++n;
    return n;
}

}  // namespace engine
