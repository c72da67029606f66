/*
 * Keeps the list of clients and ticks them from a callback in the current world. Register installs
 * that callback when needed. Unregister only blanks an entry, and Tick erases blanks after its
 * walk, so clients can be switched off mid-walk without shifting the others.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::instance() {
    static AnimationSystem s;
    return s;
}

void AnimationSystem::EnsureHooked() {
    World* w = World::current();
    if (!w) return;
    if (hookedWorld_ == w && !hookToken_.expired()) return;
    // A new world: whatever the old one registered went with it.
    entries_.clear();
    // After this function returns, the callback's copy is the only strong reference. The token
    // therefore expires with the callback, which tells a new world from an old one at the same
    // address.
    auto token = std::make_shared<int>(0);
    hookToken_ = token;
    hookedWorld_ = w;
    w->SetSubsystem(FrameSubsystem::Animation, [token] { AnimationSystem::instance().Tick(Time::deltaTime()); });
}

void AnimationSystem::Register(Behaviour* owner, Client* client) {
    EnsureHooked();
    for (auto& e : entries_)
        if (e.client == client) return;
    entries_.push_back({Ref<Behaviour>(owner), client});
}

void AnimationSystem::Unregister(Client* client) {
    for (auto& e : entries_)
        if (e.client == client) {
            e.client = nullptr;
            dirty_ = true;
        }
}

int AnimationSystem::count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.client && e.owner; }));
}

void AnimationSystem::Tick(float deltaTime) {
    // Players enabled during the tick start next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.client) continue;
        if (!e.owner) {
            e.client = nullptr;
            dirty_ = true;
            continue;
        }
        // `e` must not be used after this call, as a Register inside it can reallocate the vector.
        e.client->AnimationTick(deltaTime);
    }
    if (dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.client; });
        dirty_ = false;
    }
}

}  // namespace engine
