#pragma once
// The simulation behind one engine World (created on first use, stepped from the frame loop's
// physics phase). Internal to engine/physics: the Bullet objects stay behind PhysicsWorldImpl.h.
#include "engine/math/Geometry.h"
#include "engine/physics/Collision.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class World;
class Collider;
class Rigidbody;
class Joint;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld {
public:
    // The current World's simulation; made (and hooked into the frame loop) when `create`.
    static PhysicsWorld* Current(bool create);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(Joint* j);
    void Remove(Joint* j);

    void Sync();
    void Step(float dt);

    // Hits sorted nearest first into `out` (non-allocating) and/or all into `all`. Returns the
    // number written to `out`, or the total when `out` is empty and `all` given.
    int Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                std::span<RaycastHit> out, std::vector<RaycastHit>* all);
    bool RaycastCollider(const Collider* c, const Ray& ray, RaycastHit& hit, float maxDistance);
    Bounds BoundsOf(const Collider* c);
    Vector3 CenterOfMass(const Rigidbody* b);
    // Pairs of objects whose boxes the broadphase keeps as overlapping (what the step looks at).
    int BroadphasePairs() const;

    struct Impl;

private:
    explicit PhysicsWorld(World* w);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::detail
