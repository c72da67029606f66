#pragma once
// Runs every enabled clip player and state machine once per frame, in the world's animation phase,
// with the frame's scaled time step. The whole animation step is this one hook.
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class World;

class AnimationSystem {
public:
    class Client {
    public:
        virtual ~Client() = default;
        virtual void AnimationTick(float deltaTime) = 0;
    };

    static AnimationSystem& instance();
    void Register(Behaviour* owner, Client* client);
    void Unregister(Client* client);
    void Tick(float deltaTime);
    int count() const;

private:
    void EnsureHooked();
    struct Entry {
        Ref<Behaviour> owner;
        Client* client;
    };
    std::vector<Entry> entries_;
    bool dirty_ = false;
    std::weak_ptr<int> hookToken_;
    World* hookedWorld_ = nullptr;
};

// A behaviour ticked by the animation system while it is enabled.
class AnimatedBehaviour : public Behaviour, public AnimationSystem::Client {
public:
    void OnEnable() override { AnimationSystem::instance().Register(this, this); }
    void OnDisable() override { AnimationSystem::instance().Unregister(this); }
    void OnDestroy() override { AnimationSystem::instance().Unregister(this); }
};

}  // namespace engine
