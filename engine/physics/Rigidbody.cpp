/*
 * Holds a body's motion settings and gathers the pushes it receives, leaving the motion itself to
 * the physics world, which is a friend and reads the fields directly. The force methods only add
 * to sums in `pending_`, sorted by mode, so calling them changes no velocity here. The constructor
 * offers the body to the current physics world, and the destructor takes it out of the one in
 * `world_`. Changing the mass or the kinematic flag also raises `version_` and notes a scene
 * change.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

Rigidbody::Rigidbody() {
    if (auto* pw = detail::PhysicsWorld::Current(true)) pw->Add(this);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(this);
}

void Rigidbody::SetMass(float m) {
    // Zero and negative masses become 1e-7, so dividing by the mass stays possible.
    mass_ = std::max(m, 1e-7f);
    ++version_;
    Transform::NoteSceneChange();
}

void Rigidbody::SetIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    // A body handed back to the simulation later starts at rest, not with an old fall's speed.
    if (k) {
        velocity_ = Vector3::zero();
        angularVelocity_ = Vector3::zero();
        pending_ = Pending{};
    }
    ++version_;
    Transform::NoteSceneChange();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (world_) return world_->CenterOfMass(this);
    // Outside a physics world the transform's position stands in, and the origin when there is no
    // transform either.
    return transform() ? transform()->position() : Vector3::zero();
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    // Each mode has its own sum because mass and step length enter each one differently, which a
    // single total could no longer tell apart.
    switch (mode) {
        case ForceMode::Force: pending_.force += f; break;
        case ForceMode::Acceleration: pending_.acceleration += f; break;
        case ForceMode::Impulse: pending_.impulse += f; break;
        case ForceMode::VelocityChange: pending_.velocityChange += f; break;
    }
    pending_.any = true;
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform() ? transform()->TransformDirection(f) : f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pending_.torque += t; break;
        case ForceMode::Acceleration: pending_.angularAcceleration += t; break;
        case ForceMode::Impulse: pending_.angularImpulse += t; break;
        case ForceMode::VelocityChange: pending_.angularVelocityChange += t; break;
    }
    pending_.any = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // Torque is lever arm cross force: (0, 0, 10) applied 2 units along +x from the centre gives
    // (0, -20, 0). A force whose line passes through the centre gives none.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 center = worldCenterOfMass();
    float distance = Vector3::Distance(center, explosionPosition);
    float scale = 1.0f;
    if (explosionRadius > 0) {
        if (distance > explosionRadius) return;
        // With force 100, radius 10 and distance 4 the scale is 0.6, a push of 60.
        scale = 1.0f - distance / explosionRadius;
    }
    Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 dir = center - from;
    float len = dir.magnitude();
    // A centre lying on the shifted origin has no direction to normalise, so it is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : Vector3::up();
    AddForce(dir * (explosionForce * scale), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (transform()) transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (transform()) transform()->SetRotation(rotation);
}

// Queued forces are not carried over, and `world_` and `entry_` are left out because they tie the
// original to its own registration.
Component* Rigidbody::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<Rigidbody>();
    c->mass_ = mass_;
    c->drag_ = drag_;
    c->angularDrag_ = angularDrag_;
    c->useGravity_ = useGravity_;
    c->isKinematic_ = isKinematic_;
    c->interpolation_ = interpolation_;
    c->velocity_ = velocity_;
    c->angularVelocity_ = angularVelocity_;
    return c;
}

}  // namespace engine
