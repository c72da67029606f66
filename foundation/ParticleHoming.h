#pragma once
// The cash-blast effect: a burst of coins on the top UI layer that fly from where they start to a
// target (the top bar's coin counter) and vanish there. Started again while flying, the coins of
// the earlier burst keep flying and the new burst starts from its own point.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

class ParticleHoming : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    int count = 12;
    float flightTime = 0.9f;   // seconds each coin flies
    float spread = 0.6f;       // seconds over which the coins set off
    float burstRadius = 90;    // canvas units the coins scatter before homing

    // Plays the burst from a screen position (a UI element's position is one).
    void Play(engine::Vector3 start);
    // Coins in flight (tests and the benchmark read it).
    int flying() const;
};
