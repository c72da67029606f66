#pragma once
// A body moved by the simulation (dynamic) or by its transform (kinematic). Dynamic bodies write
// their pose back to the transform after each physics step; moving the transform of a dynamic
// body by hand teleports it at the next step.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"

#include <cstdint>

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyEntry;
}  // namespace detail

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g) { useGravity_ = g; }
    bool isKinematic() const { return isKinematic_; }
    // Becoming kinematic stops the body: its velocities and queued forces are cleared.
    void SetIsKinematic(bool k);
    // Interpolate: between physics steps the transform shows a pose between the last two steps
    // (smooth, one step behind); Extrapolate: ahead of the last step by the velocity.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    // Radians per second.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }

    // Centre of mass in world space (the average of the colliders' centres, by volume).
    Vector3 worldCenterOfMass() const;

    // Forces and accelerations act over the next physics step; impulses and velocity changes
    // take effect at its start. A kinematic body ignores them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to nothing at `radius` (radius 0: full
    // force at any distance). The direction is taken from a point `upwardsModifier` below the
    // explosion, so bodies are lifted too; the distance from the explosion itself.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Kinematic moves: the pose the body has at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    Component* CloneInto(GameObject* target) const override;

    // Accumulated this step, read by the simulation (linear Δv and Δω are per step).
    struct Pending {
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool any = false;
    };
    const Pending& pending() const { return pending_; }

private:
    friend class detail::PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Pending pending_;
    std::uint64_t version_ = 1;
    detail::PhysicsWorld* world_ = nullptr;
    detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
