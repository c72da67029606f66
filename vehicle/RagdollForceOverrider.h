#pragma once
// Throws one ragdoll body along an authored direction instead of away from the impact.
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class RagdollForceOverrider : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Transform> arrow;  // its forward axis is the direction

    void AddForce(float impact, engine::ForceMode mode);
};
