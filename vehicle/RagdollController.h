#pragma once
// The switch between the rider's posed body and the physics ragdoll a crash throws off. The
// bodies, colliders and recorded pose join this class with the rider half.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

class RagdollController : public engine::Behaviour {
public:
    void EnableRagdoll(bool newRagdoll);
    void AddExplosionForce(float force, engine::Vector3 point, engine::ForceMode mode);
};
