#pragma once
// The switch between the rider posed by its controller and the rider thrown as a ragdoll. It sits
// on the rider model; the model's template gives some bones rigid bodies, colliders and joints,
// which stay kinematic with their colliders off until a crash switches them on.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <vector>

namespace engine {
class Animation;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine
class RiderController;

class RagdollController : public engine::Behaviour {
public:
    // One body's local pose as it was when the ragdoll was made.
    class MuscleTransform {
    public:
        engine::Vector3 position;
        engine::Vector3 rotation;  // euler angles, degrees
    };

    static constexpr float EXPLOSION_RADIUS = 10;
    static constexpr float EXPLOSION_UPWARDS_MODIFIER = 2;

    std::vector<engine::Ref<engine::Rigidbody>> bodies;  // hierarchy order; the first is detached when thrown
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Transform> bodyRoot;  // where the first body hangs while animated
    std::vector<MuscleTransform> muscleTransforms;
    engine::Ref<RiderController> rider;
    engine::Ref<engine::Animation> animation;

    // The first body's transform (the chase camera follows it), or null without bodies.
    engine::Transform* BodyRoot() const;
    void EnableRagdoll(bool newRagdoll);
    bool ragdoll() const { return _ragdoll; }
    void AddForce(engine::Vector3 force, engine::ForceMode mode);
    void AddExplosionForce(float force, engine::Vector3 point, engine::ForceMode mode);

    // Collects the bodies and colliders, records their pose and puts them at rest.
    void InitializeBodies();
    void Awake() override { InitializeBodies(); }
    // A thrown body no longer hangs under the model, so it goes with it explicitly.
    void OnDestroy() override;

private:
    void JoinToOwnBodies();
    bool _ragdoll = false;
};
