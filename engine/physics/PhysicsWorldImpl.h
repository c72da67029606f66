#pragma once
// Inside the simulation: what it keeps of every collider, body and joint (the mirror of the
// scene), shared by the files that build shapes (PhysicsShapes), keep the mirror in step with the
// scene (PhysicsMirror), answer queries (PhysicsQueries) and step and report contacts
// (PhysicsContacts). Internal to engine/physics.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::detail {

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float MaxComp(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

inline bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
    if ((p1 - p2).sqrMagnitude() > 1e-12f) return false;
    float d = std::fabs(Quaternion::Dot(q1, q2));
    return d > 1.0f - 1e-7f;
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

inline int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++d;
    return d;
}

// A body without an enabled collider touches nothing: its box stays at the origin whatever the
// body does, so the broadphase neither moves it nor pairs it (the pair filter refuses it).
class NoCollisionShape : public btEmptyShape {
public:
    void getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin.setZero();
        aabbMax.setZero();
    }
};

struct BodyEntry;

// What a Bullet collision object stands for.
struct ObjectInfo {
    ColliderEntry* collider = nullptr;  // a standalone collider
    BodyEntry* body = nullptr;          // a Rigidbody's compound
};

struct ColliderEntry {
    Collider* collider = nullptr;
    bool built = false;
    bool active = false;
    bool trigger = false;
    bool hasShape = false;
    bool inCompound = false;
    Rigidbody* attached = nullptr;  // the body it belongs to (compared only; valid while active)
    BodyEntry* bodyEntry = nullptr; // set while a child of that body's compound
    bool attachedDynamic = false;
    int layer = 0;
    ColliderShape kind = ColliderShape::Box;
    std::uint64_t shapeVersion = 0;
    Vector3 scale = Vector3::one();
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    bool convex = false;
    bool mover = false;  // has moved or belongs to a body: its candidate box is kept loose
    // What the last sync saw, for the cheap check whether it must look again.
    std::uint64_t poseCount = 0;        // the transform's change count
    std::uint64_t bodyEpoch = 0;        // the mirror's body index
    std::uint64_t attachedVersion = 0;  // the attached body's settings
    std::uint64_t order = 0;            // registration order: ties in distance go to the earlier
    btDbvtNode* leaf = nullptr;         // in the candidate tree while it has a shape
    bool listedMesh = false;
    const Transform* watched = nullptr;  // the transform it is listed under (compared only)

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    int childIndex = -1;
    float volume = 0;

    // Shape-local frame relative to the transform (the scaled centre), and its world pose.
    btTransform offset = btTransform::getIdentity();
    btTransform world = btTransform::getIdentity();
    Vector3 pos;
    Quaternion rot;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};

    // Primitive parameters after scaling.
    btVector3 halfExtents{0, 0, 0};
    float radius = 0;
    float halfHeight = 0;  // capsule: half the length of the inner segment
    int axis = 1;

    // Triangles, scaled into the collider's frame.
    std::vector<btScalar> verts;
    std::vector<int> indices;
    std::vector<Vector2> uv;
    std::unique_ptr<btTriangleIndexVertexArray> tiva;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<NoCollisionShape> empty;
    ObjectInfo info;
    std::vector<ColliderEntry*> children;
    bool inWorld = false;
    bool dirty = true;
    bool kinematic = false;
    bool indexedLive = false;
    std::uint64_t version = 0;
    std::uint64_t generation = 0;
    btTransform com = btTransform::getIdentity();  // centre-of-mass frame relative to the transform
    Vector3 writtenPos;
    Quaternion writtenRot;
    // Pose before the latest step, and the in-between pose last shown by interpolation.
    Vector3 prevPos;
    Quaternion prevRot;
    bool shown = false;
    Vector3 shownPos;
    Quaternion shownRot;
};

struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    std::uint64_t genA = 0, genB = 0, version = 0;
    // The body on the joint's own object, as found at bodyEpoch (bodies coming or going bump it).
    Rigidbody* own = nullptr;
    std::uint64_t ownEpoch = 0;
};

class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* cfg, PhysicsWorld::Impl* impl) : btCollisionDispatcher(cfg), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorld::Impl* impl_;
};

// Pairs of objects that can never produce an event are not even kept by the broadphase.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<ObjectInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) return true;
        if ((i0->body && i0->body->children.empty()) || (i1->body && i1->body->children.empty())) return false;
        bool b0 = i0->body || (i0->collider && i0->collider->attached);
        bool b1 = i1->body || (i1->collider && i1->collider->attached);
        return b0 || b1;
    }
};

struct LocalHit {
    float t = 0;
    btVector3 normal{0, 1, 0};  // world
    int triangle = -1;
    float u = 0, v = 0;
};

struct PhysicsWorld::Impl {
    World* owner = nullptr;
    PhysicsWorld* self = nullptr;
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MiB, all
    // touched up front); a race uses about a hundred manifolds and under a thousand algorithms.
    // Past the pools Bullet allocates from the heap, so a bigger scene still works.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    std::unique_ptr<Dispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;

    struct Point {
        Vector3 point;
        Vector3 normal;  // towards collider a
        float separation;
        float impulse;
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<Point> points;
    };
    std::map<std::pair<int, int>, Pair> touching;
    bool stepping = false;
    // Objects that carry a registered body, for the attached-body walk.
    std::unordered_map<const GameObject*, Rigidbody*> bodyObjects;
    // Ray candidates: a tree of the boxes of every collider that has a shape.
    btDbvt tree;
    std::vector<const btDbvtNode*> stack;
    std::vector<ColliderEntry*> candidates;
    // Mesh colliders are checked before every query, since their meshes change without telling.
    std::vector<ColliderEntry*> meshEntries;
    std::uint64_t nextOrder = 0;
    // Bumped when a body comes, goes or changes activity: colliders look for their body again.
    std::uint64_t bodyEpoch = 1;
    std::uint64_t indexedEpoch = 0;
    std::uint64_t syncedScene = 0;  // Transform::sceneChangeCount() at the last sync
    std::uint64_t syncedOther = 0;  // Transform::otherChangeCount() at the last sync
    // Colliders by their transform, so that a sync after mere moves visits only what moved.
    std::unordered_map<const Transform*, std::vector<ColliderEntry*>> byTransform;
    std::vector<Transform*> changedTransforms;
    std::vector<ColliderEntry*> movedColliders;
    // Simulations alive at once: with more than one, each looks at every collider (the changed
    // transforms are handed out once).
    static inline int instances = 0;
    int inserted = 0;               // leaves inserted since the tree was last rebalanced

    enum class Phase { Enter, Stay, Exit };

    Impl();
    ~Impl();

    // Pair rules, stepping and events (PhysicsContacts.cpp).
    // A pair that may no longer interact (layer or flag changed while touching) drops its contact
    // points, so the solver does not keep pushing on stale ones.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    static bool TriggerMeetsMesh(btBroadphasePair& pair, btCollisionDispatcher& d);
    static bool LayersCollide(int a, int b);
    static bool PairAllowed(const ColliderEntry* x, const ColliderEntry* y);
    static bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b);
    static ColliderEntry* Resolve(const btCollisionObject* o, int index);

    // Shapes (PhysicsShapes.cpp).
    bool BuildShape(ColliderEntry* e);
    void UpdateAabb(ColliderEntry* e);

    // The mirror of the scene (PhysicsMirror.cpp).
    void Teardown(ColliderEntry* e);
    void RemoveConstraint(JointEntry* j);
    void RemoveConstraintsOf(BodyEntry* b);
    void RemoveBody(BodyEntry* b);
    void SyncCollider(ColliderEntry* e);
    void Unlist(ColliderEntry* e);
    // Whether anything the mirror holds of the collider changed since its last sync.
    bool Stale(const ColliderEntry* e) const;
    // The collider's box in the candidate tree, a little larger than the box itself so that the
    // tree can only over-report; a moving collider's is larger still, so small moves leave it be.
    void PlaceLeaf(ColliderEntry* e);
    void SyncColliderState(ColliderEntry* e);
    void RebuildBody(BodyEntry* b);
    void SyncBody(BodyEntry* b);
    static btMatrix3x3 Basis(btVector3 x, btVector3 y);
    void SyncJoint(JointEntry* j);
    Rigidbody* AttachedBody(const GameObject* go) const;
    static bool BodyLive(const Rigidbody* rb);
    // The objects that carry a live body, found again only when a body came, went or changed
    // activity.
    void IndexBodies();
    void SyncColliders();
    // Everything, before a step.
    void Sync();
    // Before a query only colliders matter, and only when something changed since the last look:
    // a pose, an activation, a layer, a collider's settings or a mesh.
    void SyncForQuery();

    // Queries (PhysicsQueries.cpp).
    // Colliders whose candidate box the ray meets within maxDistance, in registration order.
    void FindCandidates(const btVector3& o, const btVector3& d, float maxDistance);
    bool Contains(const ColliderEntry* e, const btVector3& worldPoint) const;
    // Nearest hit of the ray on one collider within maxDistance.
    bool CastOne(const ColliderEntry* e, const btVector3& o, const btVector3& d, float maxDistance, LocalHit& out) const;
    RaycastHit MakeHit(const ColliderEntry* e, const btVector3& o, const btVector3& d, const LocalHit& h) const;

    // Stepping and events (PhysicsContacts.cpp).
    void ApplyPending(BodyEntry* b, float dt);
    void Step(float dt);
    // Between steps, bodies that ask for it show a pose between their last two steps
    // (interpolation, one step behind) or ahead of the last one (extrapolation).
    void Interpolate();
    void CollectTouching(std::map<std::pair<int, int>, Pair>& out);
    static Vector3 BodyVelocity(Collider* c);
    void Deliver(Collider* self, Collider* other, const Pair& pair, bool selfIsA, Phase phase);
    void DispatchEvents();
};

}  // namespace engine::detail
