#pragma once
// Records handed out by the physics: ray-cast hits, contact points and collisions.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Whether a query reports trigger colliders: the global setting (Physics::queriesHitTriggers),
// never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How AddForce reads its vector: a force (N, over the step), an acceleration (m/s², over the
// step), an impulse (N·s, at once) or a velocity change (m/s, at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // Index of the struck triangle over all submeshes of a mesh collider; -1 on other shapes.
    // A cleared record holds 0.
    int triangleIndex = 0;
    Vector2 textureCoord;
    Vector3 barycentricCoordinate;
    Ref<Collider> collider;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards the collider that receives the event.
    Vector3 normal;
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What a behaviour receives on contact: the other side and the touching points.
class Collision {
public:
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, if any
    std::vector<ContactPoint> contacts;
    // Velocity of the other side relative to the receiver's side.
    Vector3 relativeVelocity;
    // Total impulse the solver applied at the contacts this step, towards the receiver.
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
