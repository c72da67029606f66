// Bullet-backed simulation. Every collider without a body, and every trigger, is a collision
// object of its own; the solid colliders of a Rigidbody are children of that body's compound
// shape. Ray casts are answered here exactly (analytic primitives, BVH-walked triangles) rather
// than by Bullet's margin-based casts, so distances are exact and origin-inside is decided per
// shape.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace engine::detail {

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComp(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
    if ((p1 - p2).sqrMagnitude() > 1e-12f) return false;
    float d = std::fabs(Quaternion::Dot(q1, q2));
    return d > 1.0f - 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Bit-for-bit unchanged (a written value reads back exactly).
bool Exact(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Exact(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++d;
    return d;
}

}  // namespace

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
    bool mover = false;  // moved or belongs to a body: synced before every query
    // The collider's own transform and flags as last synced, for the cheap check before queries.
    Vector3 localPos, localScale;
    Quaternion localRot;
    const Transform* parent = nullptr;
    bool liveActive = false;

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
    std::unique_ptr<btEmptyShape> empty;
    ObjectInfo info;
    std::vector<ColliderEntry*> children;
    bool inWorld = false;
    bool dirty = true;
    bool kinematic = false;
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
};

namespace {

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
        bool b0 = i0->body || (i0->collider && i0->collider->attached);
        bool b1 = i1->body || (i1->collider && i1->collider->attached);
        return b0 || b1;
    }
};

// Walks the triangles that the BVH finds along a ray, keeping the nearest hit.
struct TriangleRay : btTriangleCallback {
    btVector3 o, d;
    float best;
    bool backfaces;
    int tri = -1;
    btVector3 normal{0, 1, 0};
    float u = 0, v = 0;

    void processTriangle(btVector3* t, int, int triangleIndex) override {
        btVector3 e1 = t[1] - t[0], e2 = t[2] - t[0];
        btVector3 n = e1.cross(e2);
        bool front = d.dot(n) < 0;
        if (!front && !backfaces) return;
        btVector3 p = d.cross(e2);
        float det = e1.dot(p);
        if (std::fabs(det) < 1e-12f) return;
        float inv = 1.0f / det;
        btVector3 s = o - t[0];
        // A little slack on the barycentric bounds: a ray exactly along an edge two triangles
        // share must hit one of them, not slip between them through rounding.
        constexpr float kEdgeSlack = 1e-5f;
        float uu = s.dot(p) * inv;
        if (uu < -kEdgeSlack || uu > 1 + kEdgeSlack) return;
        btVector3 q = s.cross(e1);
        float vv = d.dot(q) * inv;
        if (vv < -kEdgeSlack || uu + vv > 1 + kEdgeSlack) return;
        float dist = e2.dot(q) * inv;
        if (dist < 0 || dist > best) return;
        best = dist;
        tri = triangleIndex;
        u = std::clamp(uu, 0.0f, 1.0f);
        v = std::clamp(vv, 0.0f, 1.0f - u);
        float len = n.length();
        normal = len > 0 ? n / len : btVector3(0, 1, 0);
        if (!front) normal = -normal;
    }
};

// Slab test of a ray against a box; returns the entry and exit distances.
bool RayAabb(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float& t0, float& t1) {
    t0 = 0;
    t1 = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-20f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct LocalHit {
    float t = 0;
    btVector3 normal{0, 1, 0};  // world
    int triangle = -1;
    float u = 0, v = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
    World* owner = nullptr;
    PhysicsWorld* self = nullptr;
    btDefaultCollisionConfiguration config;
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
    // Colliders registered since the last full sync.
    std::vector<ColliderEntry*> fresh;
    long long syncedFrame = -1, syncedFixed = -1;

    Impl() {
        dispatcher = std::make_unique<Dispatcher>(&config, this);
        dispatcher->setNearCallback(&NearCallback);
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
        world->getPairCache()->setOverlapFilterCallback(&filter);
        world->setGravity(btVector3(0, 0, 0));
    }

    ~Impl() {
        for (auto& j : joints) RemoveConstraint(j.get());
        for (auto& b : bodies)
            if (b->inWorld) world->removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->object) world->removeCollisionObject(c->object.get());
    }

    // ------------------------------------------------------------ pair rules

    // A pair that may no longer interact (layer or flag changed while touching) drops its contact
    // points, so the solver does not keep pushing on stale ones.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!d.needsCollision(a, b)) {
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    static bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) & (1 << b)) != 0; }

    static bool PairAllowed(const ColliderEntry* x, const ColliderEntry* y) {
        if (x == y || !x->active || !y->active || !x->hasShape || !y->hasShape) return false;
        if (x->attached && x->attached == y->attached) return false;
        if (!LayersCollide(x->layer, y->layer)) return false;
        if (x->trigger || y->trigger) return x->attached || y->attached;
        return x->attachedDynamic || y->attachedDynamic;
    }

    static bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) {
        auto* ia = static_cast<const ObjectInfo*>(a->getUserPointer());
        auto* ib = static_cast<const ObjectInfo*>(b->getUserPointer());
        if (!ia || !ib) return false;
        auto visit = [](const ObjectInfo* i, auto&& fn) {
            if (i->collider) return fn(i->collider);
            for (ColliderEntry* c : i->body->children)
                if (fn(c)) return true;
            return false;
        };
        return visit(ia, [&](const ColliderEntry* x) {
            return visit(ib, [&](const ColliderEntry* y) { return PairAllowed(x, y); });
        });
    }

    static ColliderEntry* Resolve(const btCollisionObject* o, int index) {
        auto* i = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!i) return nullptr;
        if (i->collider) return i->collider;
        auto& ch = i->body->children;
        if (ch.empty()) return nullptr;
        if (ch.size() == 1) return ch[0];
        if (index >= 0 && index < static_cast<int>(ch.size())) return ch[static_cast<size_t>(index)];
        return ch[0];
    }

    // ------------------------------------------------------------ shapes

    bool BuildShape(ColliderEntry* e) {
        Collider* c = e->collider;
        e->kind = c->shape();
        e->shape.reset();
        e->tiva.reset();
        e->verts.clear();
        e->indices.clear();
        e->uv.clear();
        e->offset = btTransform::getIdentity();
        Vector3 s = Abs(e->scale);
        switch (e->kind) {
            case ColliderShape::Box: {
                auto* box = static_cast<BoxCollider*>(c);
                Vector3 h = Vector3::Scale(Abs(box->size()), s) * 0.5f;
                e->halfExtents = Bt(h);
                auto shape = std::make_unique<btBoxShape>(e->halfExtents);
                float smallest = std::min(h.x, std::min(h.y, h.z));
                shape->setMargin(std::clamp(smallest * 0.25f, 1e-4f, 0.04f));
                e->shape = std::move(shape);
                e->offset.setOrigin(Bt(Vector3::Scale(box->center(), e->scale)));
                e->volume = 8 * h.x * h.y * h.z;
                break;
            }
            case ColliderShape::Sphere: {
                auto* sph = static_cast<SphereCollider*>(c);
                e->radius = std::fabs(sph->radius()) * MaxComp(s);
                e->shape = std::make_unique<btSphereShape>(e->radius);
                e->offset.setOrigin(Bt(Vector3::Scale(sph->center(), e->scale)));
                e->volume = 4.18879f * e->radius * e->radius * e->radius;
                break;
            }
            case ColliderShape::Capsule: {
                auto* cap = static_cast<CapsuleCollider*>(c);
                e->axis = cap->direction();
                float sa = s[e->axis];
                float sr = std::max(s[(e->axis + 1) % 3], s[(e->axis + 2) % 3]);
                e->radius = std::fabs(cap->radius()) * sr;
                float h = std::fabs(cap->height()) * sa;
                e->halfHeight = std::max(0.0f, h * 0.5f - e->radius);
                float inner = e->halfHeight * 2;
                if (e->axis == 0) e->shape = std::make_unique<btCapsuleShapeX>(e->radius, inner);
                else if (e->axis == 2) e->shape = std::make_unique<btCapsuleShapeZ>(e->radius, inner);
                else e->shape = std::make_unique<btCapsuleShape>(e->radius, inner);
                e->offset.setOrigin(Bt(Vector3::Scale(cap->center(), e->scale)));
                e->volume = 4.18879f * e->radius * e->radius * e->radius + 3.14159f * e->radius * e->radius * inner;
                break;
            }
            case ColliderShape::Mesh: {
                auto* mc = static_cast<MeshCollider*>(c);
                const Mesh* m = mc->sharedMesh();
                if (!m || m->vertices.empty()) return false;
                size_t nv = m->vertices.size();
                e->verts.reserve(nv * 3);
                for (const Vector3& v : m->vertices) {
                    Vector3 w = Vector3::Scale(v, e->scale);
                    e->verts.push_back(w.x);
                    e->verts.push_back(w.y);
                    e->verts.push_back(w.z);
                }
                // A mirrored scale turns the winding over; swap two corners to keep front faces.
                int negatives = (e->scale.x < 0) + (e->scale.y < 0) + (e->scale.z < 0);
                bool flip = negatives % 2 == 1;
                for (auto& list : m->submeshes)
                    for (size_t i = 0; i + 2 < list.size(); i += 3) {
                        std::uint32_t a = list[i], b = list[i + 1], cc = list[i + 2];
                        if (a >= nv || b >= nv || cc >= nv) a = b = cc = 0;  // keeps the numbering
                        e->indices.push_back(static_cast<int>(a));
                        e->indices.push_back(static_cast<int>(flip ? cc : b));
                        e->indices.push_back(static_cast<int>(flip ? b : cc));
                    }
                if (e->indices.empty()) return false;
                if (m->uv.size() == nv) e->uv = m->uv;
                btVector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
                for (size_t i = 0; i < nv; ++i) {
                    btVector3 p(e->verts[i * 3], e->verts[i * 3 + 1], e->verts[i * 3 + 2]);
                    mn.setMin(p);
                    mx.setMax(p);
                }
                btVector3 ext = mx - mn;
                e->volume = ext.x() * ext.y() * ext.z();
                if (mc->convex()) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (size_t i = 0; i < nv; ++i)
                        hull->addPoint(btVector3(e->verts[i * 3], e->verts[i * 3 + 1], e->verts[i * 3 + 2]), false);
                    hull->recalcLocalAabb();
                    e->shape = std::move(hull);
                } else {
                    btIndexedMesh im;
                    im.m_numTriangles = static_cast<int>(e->indices.size() / 3);
                    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e->indices.data());
                    im.m_triangleIndexStride = 3 * sizeof(int);
                    im.m_numVertices = static_cast<int>(nv);
                    im.m_vertexBase = reinterpret_cast<const unsigned char*>(e->verts.data());
                    im.m_vertexStride = 3 * sizeof(btScalar);
                    e->tiva = std::make_unique<btTriangleIndexVertexArray>();
                    e->tiva->addIndexedMesh(im, PHY_INTEGER);
                    auto bvh = std::make_unique<btBvhTriangleMeshShape>(e->tiva.get(), true, true);
                    bvh->setMargin(0.0f);
                    e->shape = std::move(bvh);
                }
                break;
            }
        }
        return e->shape != nullptr;
    }

    void UpdateAabb(ColliderEntry* e) {
        if (!e->shape) return;
        e->shape->getAabb(e->world, e->aabbMin, e->aabbMax);
    }

    // ------------------------------------------------------------ registration

    void Teardown(ColliderEntry* e) {
        if (e->object) {
            world->removeCollisionObject(e->object.get());
            e->object.reset();
        }
        if (e->inCompound && e->bodyEntry) {
            BodyEntry* b = e->bodyEntry;
            if (b->compound && e->shape) b->compound->removeChildShape(e->shape.get());
            std::erase(b->children, e);
            b->dirty = true;
        }
        e->inCompound = false;
        e->bodyEntry = nullptr;
        e->hasShape = false;
    }

    void RemoveConstraint(JointEntry* j) {
        if (j->constraint) {
            world->removeConstraint(j->constraint.get());
            j->constraint.reset();
        }
        j->a = j->b = nullptr;
    }

    void RemoveConstraintsOf(BodyEntry* b) {
        for (auto& j : joints)
            if (j->a == b || j->b == b) RemoveConstraint(j.get());
    }

    void RemoveBody(BodyEntry* b) {
        RemoveConstraintsOf(b);
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->inWorld = false;
    }

    // ------------------------------------------------------------ sync

    void SyncCollider(ColliderEntry* e) {
        SyncColliderState(e);
        Collider* c = e->collider;
        GameObject* go = c->gameObject();
        e->liveActive = e->active;
        if (go && go->alive()) {
            const Transform* t = go->transform();
            e->localPos = t->localPosition();
            e->localRot = t->localRotation();
            e->localScale = t->localScale();
            e->parent = t->parent();
        }
    }

    // Whether what a query can see of the collider changed since its last sync.
    static bool Stale(const ColliderEntry* e) {
        const Collider* c = e->collider;
        if (!c->alive()) return e->active;
        const GameObject* go = c->gameObject();
        bool live = go && go->alive() && c->enabled() && go->activeInHierarchy();
        if (live != e->liveActive) return true;
        if (!live) return false;
        if (c->isTrigger() != e->trigger || c->shapeVersion_ != e->shapeVersion || go->layer() != e->layer)
            return true;
        const Transform* t = go->transform();
        if (t->parent() != e->parent || !Exact(t->localPosition(), e->localPos) ||
            !Exact(t->localRotation(), e->localRot) || !Exact(t->localScale(), e->localScale))
            return true;
        if (c->shape() == ColliderShape::Mesh) {
            // Through the collider's checked reference: the mesh may be gone.
            const Mesh* m = static_cast<const MeshCollider*>(c)->sharedMesh();
            if (m != e->mesh || (m && m->version() != e->meshVersion)) return true;
        }
        return false;
    }

    void SyncColliderState(ColliderEntry* e) {
        Collider* c = e->collider;
        GameObject* go = c->gameObject();
        bool active = c->alive() && go && go->alive() && c->enabled() && go->activeInHierarchy();
        Rigidbody* rb = active ? AttachedBody(go) : nullptr;
        Transform* t = go ? go->transform() : nullptr;
        Vector3 scale = t ? t->lossyScale() : Vector3::one();
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        bool convex = false;
        if (c->shape() == ColliderShape::Mesh) {
            auto* mc = static_cast<MeshCollider*>(c);
            mesh = mc->sharedMesh();
            meshVersion = mesh ? mesh->version() : 0;
            convex = mc->convex();
        }
        bool structural = !e->built || active != e->active || c->isTrigger() != e->trigger || rb != e->attached ||
                          c->shapeVersion_ != e->shapeVersion || (scale - e->scale).sqrMagnitude() > 1e-12f ||
                          mesh != e->mesh || meshVersion != e->meshVersion || convex != e->convex ||
                          (e->inCompound && !e->bodyEntry);
        if (active) e->layer = go->layer();
        e->attachedDynamic = rb && !rb->isKinematic();
        if (structural) {
            Teardown(e);
            e->built = true;
            e->active = active;
            e->trigger = c->isTrigger();
            e->attached = rb;
            e->shapeVersion = c->shapeVersion_;
            e->scale = scale;
            e->mesh = mesh;
            e->meshVersion = meshVersion;
            e->convex = convex;
            if (!active) {
                e->shape.reset();
                return;
            }
            e->hasShape = BuildShape(e);
            if (!e->hasShape) return;
            e->pos = t->position();
            e->rot = t->rotation();
            e->world = Pose(e->pos, e->rot) * e->offset;
            UpdateAabb(e);
            if (rb) e->mover = true;
            bool concaveOnBody = e->kind == ColliderShape::Mesh && !convex && rb && !rb->isKinematic();
            if (concaveOnBody)
                Debug::LogWarning("MeshCollider on " + go->name() +
                                  ": a moving body needs a convex mesh; it follows the body without reacting");
            if (e->trigger || !rb || !rb->entry_ || concaveOnBody) {
                e->object = std::make_unique<btCollisionObject>();
                e->object->setCollisionShape(e->shape.get());
                int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
                if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                e->object->setCollisionFlags(flags);
                e->object->setActivationState(DISABLE_DEACTIVATION);
                e->object->setWorldTransform(e->world);
                e->object->setFriction(0.6f);
                e->info = ObjectInfo{e, nullptr};
                e->object->setUserPointer(&e->info);
                world->addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
            } else {
                e->inCompound = true;
                e->bodyEntry = rb->entry_;
                e->bodyEntry->children.push_back(e);
                e->bodyEntry->dirty = true;
            }
            return;
        }
        if (!active || !e->hasShape) return;
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (SamePose(p, q, e->pos, e->rot)) return;
        e->mover = true;
        e->pos = p;
        e->rot = q;
        e->world = Pose(p, q) * e->offset;
        UpdateAabb(e);
        if (e->object) e->object->setWorldTransform(e->world);
    }

    void RebuildBody(BodyEntry* b) {
        RemoveBody(b);
        Rigidbody* rb = b->rb;
        Transform* t = rb->transform();
        btTransform pose = Pose(t->position(), t->rotation());
        btTransform inv = pose.inverse();
        // Centre of mass: the children's centres weighted by volume.
        btVector3 com(0, 0, 0);
        float total = 0;
        for (ColliderEntry* c : b->children) {
            btVector3 local = (inv * c->world).getOrigin();
            float w = c->volume > 0 ? c->volume : 0;
            com += local * w;
            total += w;
        }
        if (total > 0) com /= total;
        else if (!b->children.empty()) {
            com.setZero();
            for (ColliderEntry* c : b->children) com += (inv * c->world).getOrigin();
            com /= static_cast<float>(b->children.size());
        }
        b->com = btTransform(btQuaternion::getIdentity(), com);
        btTransform comInv = b->com.inverse();
        b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b->children.size()));
        int index = 0;
        for (ColliderEntry* c : b->children) {
            b->compound->addChildShape(comInv * (inv * c->world), c->shape.get());
            c->childIndex = index++;
        }
        btCollisionShape* shape = b->compound.get();
        if (b->children.empty()) {
            if (!b->empty) b->empty = std::make_unique<btEmptyShape>();
            shape = b->empty.get();
        }
        b->kinematic = rb->isKinematic();
        float mass = b->kinematic ? 0.0f : std::max(rb->mass(), 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (!b->kinematic) {
            if (b->children.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
            else b->compound->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        ci.m_friction = 0.6f;
        ci.m_restitution = 0.0f;
        b->body = std::make_unique<btRigidBody>(ci);
        b->info = ObjectInfo{nullptr, b};
        b->body->setUserPointer(&b->info);
        b->body->setActivationState(DISABLE_DEACTIVATION);
        b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b->kinematic)
            b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        btTransform w = pose * b->com;
        b->body->setWorldTransform(w);
        b->body->setInterpolationWorldTransform(w);
        world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b->inWorld = true;
        b->dirty = false;
        b->version = rb->version_;
        b->generation++;
        b->writtenPos = b->prevPos = t->position();
        b->writtenRot = b->prevRot = t->rotation();
        b->shown = false;
    }

    void SyncBody(BodyEntry* b) {
        Rigidbody* rb = b->rb;
        GameObject* go = rb->gameObject();
        bool active = rb->alive() && go && go->alive() && go->activeInHierarchy();
        if (!active) {
            if (b->inWorld) RemoveBody(b);
            return;
        }
        if (!b->inWorld || b->dirty || b->version != rb->version_) {
            RebuildBody(b);
            return;
        }
        Transform* t = rb->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        btTransform pose = Pose(p, q);
        if (b->kinematic) {
            btTransform w = pose * b->com;
            if (!SameTransform(w, b->body->getWorldTransform())) b->body->setWorldTransform(w);
        } else if (!SamePose(p, q, b->writtenPos, b->writtenRot) &&
                   !(b->shown && SamePose(p, q, b->shownPos, b->shownRot))) {
            // Moved by hand since the last step: teleport.
            btTransform w = pose * b->com;
            b->body->setWorldTransform(w);
            b->body->setInterpolationWorldTransform(w);
            b->writtenPos = b->prevPos = p;
            b->writtenRot = b->prevRot = q;
            b->shown = false;
        }
        // Children that moved relative to the body (an animated part) move in the compound.
        btTransform inv = (pose * b->com).inverse();
        bool moved = false;
        for (ColliderEntry* c : b->children) {
            if (c->childIndex < 0 || c->childIndex >= b->compound->getNumChildShapes()) continue;
            btTransform local = inv * c->world;
            if (!SameTransform(local, b->compound->getChildTransform(c->childIndex))) {
                b->compound->updateChildTransform(c->childIndex, local, false);
                moved = true;
            }
        }
        if (moved) b->compound->recalculateLocalAabb();
    }

    static btMatrix3x3 Basis(btVector3 x, btVector3 y) {
        x.normalize();
        y = y - x * x.dot(y);
        if (y.length2() < 1e-10f) {
            btVector3 a = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
            y = a - x * x.dot(a);
        }
        y.normalize();
        btVector3 z = x.cross(y);
        return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    }

    void SyncJoint(JointEntry* j) {
        Joint* jt = j->joint;
        GameObject* go = jt->gameObject();
        bool active = jt->alive() && go && go->alive() && go->activeInHierarchy();
        Rigidbody* ra = active ? go->GetComponent<Rigidbody>() : nullptr;
        Rigidbody* rbB = active ? jt->connectedBody() : nullptr;
        BodyEntry* a = ra ? ra->entry_ : nullptr;
        BodyEntry* b = rbB ? rbB->entry_ : nullptr;
        bool ok = a && a->inWorld && (!rbB || (b && b->inWorld)) && a != b;
        if (!ok) {
            RemoveConstraint(j);
            return;
        }
        if (j->constraint && j->a == a && j->b == b && j->genA == a->generation && (!b || j->genB == b->generation) &&
            j->version == jt->version_)
            return;
        RemoveConstraint(j);
        Transform* t = go->transform();
        btVector3 anchor = Bt(t->TransformPoint(jt->anchor()));
        btVector3 axis = Bt(t->TransformDirection(jt->axis()));
        if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
        btVector3 swing(0, 1, 0);
        if (auto* cj = dynamic_cast<CharacterJoint*>(jt)) swing = Bt(t->TransformDirection(cj->swingAxis()));
        btMatrix3x3 basis = Basis(axis, swing);
        btRigidBody& bodyA = *a->body;
        btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
        auto frameIn = [&](btRigidBody& body, const btTransform& worldFrame) {
            return body.getWorldTransform().inverse() * worldFrame;
        };
        std::unique_ptr<btTypedConstraint> c;
        switch (jt->kind()) {
            case JointKind::Fixed: {
                btTransform wf(basis, anchor);
                c = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameIn(bodyA, wf), frameIn(bodyB, wf));
                break;
            }
            case JointKind::Hinge: {
                // Bullet turns a hinge about the frame's z axis.
                btVector3 x = basis.getColumn(1), z = basis.getColumn(0);
                btVector3 y = z.cross(x);
                btMatrix3x3 hb(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
                btTransform wf(hb, anchor);
                auto h = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameIn(bodyA, wf), frameIn(bodyB, wf));
                auto* hj = static_cast<HingeJoint*>(jt);
                if (hj->useLimits())
                    h->setLimit(hj->limits().min * Mathf::Deg2Rad, hj->limits().max * Mathf::Deg2Rad);
                c = std::move(h);
                break;
            }
            case JointKind::Character: {
                auto* cj = static_cast<CharacterJoint*>(jt);
                float low = cj->lowTwistLimit(), high = cj->highTwistLimit();
                if (high < low) std::swap(low, high);
                // Bullet's twist range is symmetric: centre the frame of the first body on it.
                btTransform wf(basis, anchor);
                btTransform fa = frameIn(bodyA, wf);
                btTransform fb = frameIn(bodyB, wf);
                btQuaternion twist(btVector3(1, 0, 0), (low + high) * 0.5f * Mathf::Deg2Rad);
                fa.setBasis(fa.getBasis() * btMatrix3x3(twist));
                auto ct = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, fa, fb);
                float minSpan = 0.05f;
                ct->setLimit(std::max(cj->swing1Limit() * Mathf::Deg2Rad, minSpan),
                             std::max(cj->swing2Limit() * Mathf::Deg2Rad, minSpan),
                             std::max((high - low) * 0.5f * Mathf::Deg2Rad, minSpan));
                c = std::move(ct);
                break;
            }
        }
        world->addConstraint(c.get(), !jt->enableCollision());
        j->constraint = std::move(c);
        j->a = a;
        j->b = b;
        j->genA = a->generation;
        j->genB = b ? b->generation : 0;
        j->version = jt->version_;
    }

    Rigidbody* AttachedBody(const GameObject* go) const {
        if (bodyObjects.empty()) return nullptr;
        for (const Transform* t = go->transform(); t; t = t->parent()) {
            auto it = bodyObjects.find(t->gameObject());
            if (it != bodyObjects.end()) return it->second;
        }
        return nullptr;
    }

    void IndexBodies() {
        bodyObjects.clear();
        for (auto& b : bodies) {
            Rigidbody* rb = b->rb;
            GameObject* go = rb->gameObject();
            if (rb->alive() && go && go->alive() && go->activeInHierarchy()) bodyObjects.emplace(go, rb);
        }
    }

    void Sync() {
        IndexBodies();
        for (auto& c : colliders) SyncCollider(c.get());
        for (auto& b : bodies) SyncBody(b.get());
        for (auto& j : joints) SyncJoint(j.get());
        fresh.clear();
        if (owner) {
            syncedFrame = owner->time().frameCount;
            syncedFixed = owner->fixedStepIndex();
        }
    }

    // Before a query: everything once per frame and physics step; in between only new colliders,
    // colliders of bodies and colliders that have moved before, since static scenery rarely does.
    void SyncForQuery() {
        if (!owner || owner->time().frameCount != syncedFrame || owner->fixedStepIndex() != syncedFixed) {
            Sync();
            return;
        }
        IndexBodies();
        for (ColliderEntry* e : fresh) SyncCollider(e);
        fresh.clear();
        for (auto& c : colliders)
            if (c->mover) SyncCollider(c.get());
        for (auto& b : bodies) SyncBody(b.get());
    }

    // ------------------------------------------------------------ queries

    bool Contains(const ColliderEntry* e, const btVector3& worldPoint) const {
        btVector3 p = e->world.invXform(worldPoint);
        switch (e->kind) {
            case ColliderShape::Box:
                return std::fabs(p.x()) <= e->halfExtents.x() && std::fabs(p.y()) <= e->halfExtents.y() &&
                       std::fabs(p.z()) <= e->halfExtents.z();
            case ColliderShape::Sphere:
                return p.length2() <= e->radius * e->radius;
            case ColliderShape::Capsule: {
                float a = std::clamp(p[e->axis], -e->halfHeight, e->halfHeight);
                btVector3 q = p;
                q[e->axis] -= a;
                return q.length2() <= e->radius * e->radius;
            }
            case ColliderShape::Mesh:
                return false;
        }
        return false;
    }

    // Nearest hit of the ray on one collider within maxDistance.
    bool CastOne(const ColliderEntry* e, const btVector3& o, const btVector3& d, float maxDistance, LocalHit& out) const {
        float t0, t1;
        if (!RayAabb(o, d, e->aabbMin, e->aabbMax, t0, t1)) return false;
        if (t0 > maxDistance) return false;
        if (Contains(e, o)) return false;
        const btMatrix3x3& R = e->world.getBasis();
        btVector3 lo = e->world.invXform(o);
        btVector3 ld = R.transpose() * d;
        switch (e->kind) {
            case ColliderShape::Box: {
                float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
                int face = -1;
                float faceSign = 1;
                for (int i = 0; i < 3; ++i) {
                    float h = e->halfExtents[i];
                    if (std::fabs(ld[i]) < 1e-20f) {
                        if (std::fabs(lo[i]) > h) return false;
                        continue;
                    }
                    float a = (-h - lo[i]) / ld[i], b = (h - lo[i]) / ld[i];
                    float sign = -1;  // entering through the negative face
                    if (a > b) {
                        std::swap(a, b);
                        sign = 1;
                    }
                    if (a > tmin) {
                        tmin = a;
                        face = i;
                        faceSign = sign;
                    }
                    tmax = std::min(tmax, b);
                    if (tmin > tmax) return false;
                }
                if (face < 0 || tmin < 0 || tmin > maxDistance) return false;
                btVector3 n(0, 0, 0);
                n[face] = faceSign;
                out.t = tmin;
                out.normal = R * n;
                return true;
            }
            case ColliderShape::Sphere: {
                float b = lo.dot(ld);
                float c = lo.length2() - e->radius * e->radius;
                float disc = b * b - c;
                if (disc < 0) return false;
                float t = -b - std::sqrt(disc);
                if (t < 0 || t > maxDistance) return false;
                btVector3 p = lo + ld * t;
                out.t = t;
                out.normal = R * (e->radius > 0 ? p / e->radius : btVector3(0, 1, 0));
                return true;
            }
            case ColliderShape::Capsule: {
                btVector3 axis(0, 0, 0);
                axis[e->axis] = 1;
                float best = Mathf::Infinity;
                btVector3 bestN(0, 1, 0);
                float r = e->radius;
                btVector3 op = lo - axis * lo.dot(axis), dp = ld - axis * ld.dot(axis);
                float A = dp.length2(), B = op.dot(dp), C = op.length2() - r * r;
                if (A > 1e-12f) {
                    float disc = B * B - A * C;
                    if (disc >= 0) {
                        float t = (-B - std::sqrt(disc)) / A;
                        if (t >= 0) {
                            btVector3 p = lo + ld * t;
                            float y = p.dot(axis);
                            if (std::fabs(y) <= e->halfHeight) {
                                best = t;
                                bestN = (p - axis * y) / (r > 0 ? r : 1);
                            }
                        }
                    }
                }
                for (float end : {-e->halfHeight, e->halfHeight}) {
                    btVector3 oc = lo - axis * end;
                    float b = oc.dot(ld), c = oc.length2() - r * r, disc = b * b - c;
                    if (disc < 0) continue;
                    float t = -b - std::sqrt(disc);
                    if (t >= 0 && t < best) {
                        best = t;
                        bestN = (oc + ld * t) / (r > 0 ? r : 1);
                    }
                }
                if (best > maxDistance) return false;
                out.t = best;
                out.normal = R * bestN;
                return true;
            }
            case ColliderShape::Mesh: {
                TriangleRay cb;
                cb.o = lo;
                cb.d = ld;
                cb.best = std::min(maxDistance, t1 + 1e-3f);
                cb.backfaces = Physics::queriesHitBackfaces();
                float far = cb.best;
                if (e->tiva) {
                    static_cast<btBvhTriangleMeshShape*>(e->shape.get())->performRaycast(&cb, lo, lo + ld * far);
                } else {
                    // Convex hull: walk the triangles directly.
                    btVector3 tri[3];
                    for (size_t i = 0; i + 2 < e->indices.size(); i += 3) {
                        for (int k = 0; k < 3; ++k) {
                            size_t vi = static_cast<size_t>(e->indices[i + static_cast<size_t>(k)]) * 3;
                            tri[k] = btVector3(e->verts[vi], e->verts[vi + 1], e->verts[vi + 2]);
                        }
                        cb.processTriangle(tri, 0, static_cast<int>(i / 3));
                    }
                }
                if (cb.tri < 0 || cb.best > maxDistance) return false;
                out.t = cb.best;
                out.normal = R * cb.normal;
                out.triangle = cb.tri;
                out.u = cb.u;
                out.v = cb.v;
                return true;
            }
        }
        return false;
    }

    RaycastHit MakeHit(const ColliderEntry* e, const btVector3& o, const btVector3& d, const LocalHit& h) const {
        RaycastHit hit;
        hit.distance = h.t;
        hit.point = Ev(o + d * h.t);
        hit.normal = Ev(h.normal).normalized();
        hit.collider = e->collider;
        hit.triangleIndex = e->kind == ColliderShape::Mesh ? h.triangle : -1;
        if (e->kind == ColliderShape::Mesh) {
            hit.barycentricCoordinate = {1 - h.u - h.v, h.u, h.v};
            size_t base = static_cast<size_t>(h.triangle) * 3;
            if (!e->uv.empty() && base + 2 < e->indices.size()) {
                const Vector2& a = e->uv[static_cast<size_t>(e->indices[base])];
                const Vector2& b = e->uv[static_cast<size_t>(e->indices[base + 1])];
                const Vector2& c = e->uv[static_cast<size_t>(e->indices[base + 2])];
                hit.textureCoord = a * (1 - h.u - h.v) + b * h.u + c * h.v;
            }
        }
        return hit;
    }

    // ------------------------------------------------------------ step and events

    void ApplyPending(BodyEntry* b, float dt) {
        Rigidbody* rb = b->rb;
        btRigidBody* body = b->body.get();
        btVector3 v = Bt(rb->velocity_);
        btVector3 w = Bt(rb->angularVelocity_);
        const Rigidbody::Pending& p = rb->pending_;
        if (p.any) {
            float invMass = body->getInvMass();
            v += (Bt(p.force) * invMass + Bt(p.acceleration)) * dt + Bt(p.impulse) * invMass + Bt(p.velocityChange);
            btMatrix3x3 invI = body->getInvInertiaTensorWorld();
            w += (invI * Bt(p.torque) + Bt(p.angularAcceleration)) * dt + invI * Bt(p.angularImpulse) +
                 Bt(p.angularVelocityChange);
        }
        rb->pending_ = Rigidbody::Pending{};
        // The engine's drag: v / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
        auto damping = [dt](float drag) {
            if (drag <= 0 || dt <= 0) return 0.0f;
            return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        body->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
        body->setGravity(rb->useGravity_ ? Bt(Physics::gravity()) : btVector3(0, 0, 0));
    }

    void Step(float dt) {
        if (stepping || dt <= 0) return;
        stepping = true;
        Sync();
        std::vector<BodyEntry*> dynamic;
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic) {
                ApplyPending(b.get(), dt);
                dynamic.push_back(b.get());
            } else {
                b->rb->pending_ = Rigidbody::Pending{};
            }
        world->stepSimulation(dt, 0, dt);
        // Parents first, so a child's world pose is not moved again by its parent.
        std::sort(dynamic.begin(), dynamic.end(), [](BodyEntry* x, BodyEntry* y) {
            return Depth(x->rb->transform()) < Depth(y->rb->transform());
        });
        for (BodyEntry* b : dynamic) {
            btTransform pose = b->body->getWorldTransform() * b->com.inverse();
            Transform* t = b->rb->transform();
            t->SetPositionAndRotation(Ev(pose.getOrigin()), Eq(pose.getRotation()));
            b->prevPos = b->writtenPos;
            b->prevRot = b->writtenRot;
            b->writtenPos = t->position();
            b->writtenRot = t->rotation();
            b->shown = false;
            b->rb->velocity_ = Ev(b->body->getLinearVelocity());
            b->rb->angularVelocity_ = Ev(b->body->getAngularVelocity());
        }
        stepping = false;
        // Colliders follow their written-back bodies before events run.
        for (auto& c : colliders) SyncCollider(c.get());
        DispatchEvents();
    }

    // Between steps, bodies that ask for it show a pose between their last two steps
    // (interpolation, one step behind) or ahead of the last one (extrapolation).
    void Interpolate() {
        if (!owner) return;
        float fixed = owner->time().fixedDeltaTime;
        if (fixed <= 0) return;
        float alpha = std::clamp(owner->time().fixedAccumulator / fixed, 0.0f, 1.0f);
        std::vector<BodyEntry*> list;
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic && b->rb->interpolation_ != RigidbodyInterpolation::None &&
                b->rb->alive())
                list.push_back(b.get());
        if (list.empty()) return;
        std::sort(list.begin(), list.end(), [](BodyEntry* x, BodyEntry* y) {
            return Depth(x->rb->transform()) < Depth(y->rb->transform());
        });
        for (BodyEntry* b : list) {
            Transform* t = b->rb->transform();
            // A transform moved by hand since the step is left alone (the next step teleports).
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            bool untouched = SamePose(p, q, b->writtenPos, b->writtenRot) ||
                             (b->shown && SamePose(p, q, b->shownPos, b->shownRot));
            if (!untouched) continue;
            Vector3 pos;
            Quaternion rot;
            if (b->rb->interpolation_ == RigidbodyInterpolation::Interpolate) {
                pos = Vector3::LerpUnclamped(b->prevPos, b->writtenPos, alpha);
                rot = Quaternion::Slerp(b->prevRot, b->writtenRot, alpha);
            } else {
                pos = b->writtenPos + b->rb->velocity_ * (alpha * fixed);
                rot = b->writtenRot;
            }
            t->SetPositionAndRotation(pos, rot);
            b->shownPos = t->position();
            b->shownRot = t->rotation();
            b->shown = true;
        }
    }

    void CollectTouching(std::map<std::pair<int, int>, Pair>& out) {
        float offset = Physics::defaultContactOffset();
        int n = dispatcher->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!ObjectsMayInteract(o0, o1)) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > offset) continue;
                ColliderEntry* c0 = Resolve(o0, pt.m_index0);
                ColliderEntry* c1 = Resolve(o1, pt.m_index1);
                if (!c0 || !c1 || !PairAllowed(c0, c1)) continue;
                int id0 = c0->collider->GetInstanceID(), id1 = c1->collider->GetInstanceID();
                bool firstIs0 = id0 < id1;
                auto key = firstIs0 ? std::make_pair(id0, id1) : std::make_pair(id1, id0);
                Pair& pair = out[key];
                if (!pair.a) {
                    pair.a = firstIs0 ? c0->collider : c1->collider;
                    pair.b = firstIs0 ? c1->collider : c0->collider;
                    pair.trigger = c0->trigger || c1->trigger;
                }
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = Ev(pt.m_normalWorldOnB);
                if (!firstIs0) normal = -normal;
                Vector3 point = Ev((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                pair.points.push_back({point, normal, pt.getDistance(), pt.getAppliedImpulse()});
            }
        }
    }

    enum class Phase { Enter, Stay, Exit };

    static Vector3 BodyVelocity(Collider* c) {
        Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
        return rb ? rb->velocity() : Vector3::zero();
    }

    void Deliver(Collider* self, Collider* other, const Pair& pair, bool selfIsA, Phase phase) {
        if (!self || !other || !self->alive() || !other->alive()) return;
        std::vector<Ref<GameObject>> targets;
        targets.emplace_back(self->gameObject());
        if (Rigidbody* rb = self->attachedRigidbody())
            if (rb->gameObject() != self->gameObject()) targets.emplace_back(rb->gameObject());
        Collision collision;
        if (!pair.trigger) {
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
            if (phase != Phase::Exit) {
                for (const Point& p : pair.points) {
                    ContactPoint cp;
                    cp.point = p.point;
                    cp.normal = selfIsA ? p.normal : -p.normal;
                    cp.separation = p.separation;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                    collision.contacts.push_back(cp);
                    collision.impulse += cp.normal * p.impulse;
                }
            }
        }
        Ref<Collider> selfRef(self), otherRef(other);
        for (auto& goRef : targets) {
            GameObject* go = goRef.get();
            if (!go) continue;
            std::vector<Ref<Behaviour>> behaviours;
            for (Behaviour* b : go->GetComponents<Behaviour>()) behaviours.emplace_back(b);
            for (auto& bref : behaviours) {
                Behaviour* b = bref.get();
                if (!b || !b->isActiveAndEnabled()) continue;
                Collider* o = otherRef.get();
                if (!o || !selfRef) return;
                if (pair.trigger) {
                    if (phase == Phase::Enter) b->OnTriggerEnter(o);
                    else if (phase == Phase::Stay) b->OnTriggerStay(o);
                    else b->OnTriggerExit(o);
                } else {
                    if (phase == Phase::Enter) b->OnCollisionEnter(collision);
                    else if (phase == Phase::Stay) b->OnCollisionStay(collision);
                    else b->OnCollisionExit(collision);
                }
            }
        }
    }

    void DispatchEvents() {
        std::map<std::pair<int, int>, Pair> now;
        CollectTouching(now);
        auto previous = std::move(touching);
        touching = now;
        struct Event {
            Pair pair;
            Phase phase;
        };
        std::vector<Event> events;
        for (auto& [key, pair] : now)
            events.push_back({pair, previous.count(key) ? Phase::Stay : Phase::Enter});
        for (auto& [key, pair] : previous)
            if (!now.count(key) && pair.a && pair.b) events.push_back({pair, Phase::Exit});
        for (auto& ev : events) {
            Collider* a = ev.pair.a.get();
            Collider* b = ev.pair.b.get();
            if (!a || !b) continue;  // a destroyed side ends the pair silently
            Deliver(a, b, ev.pair, true, ev.phase);
            Deliver(ev.pair.b.get(), ev.pair.a.get(), ev.pair, false, ev.phase);
        }
    }
};

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return PhysicsWorld::Impl::ObjectsMayInteract(a, b);
}

// ---------------------------------------------------------------- PhysicsWorld

namespace {
std::unordered_map<World*, PhysicsWorld*>& Registry() {
    static std::unordered_map<World*, PhysicsWorld*> r;
    return r;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World* w) : impl_(std::make_unique<Impl>()) {
    impl_->owner = w;
    impl_->self = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        c->collider->world_ = nullptr;
        c->collider->entry_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->rb->world_ = nullptr;
        b->rb->entry_ = nullptr;
    }
    for (auto& j : impl_->joints) {
        j->joint->world_ = nullptr;
        j->joint->entry_ = nullptr;
    }
    auto& r = Registry();
    auto it = r.find(impl_->owner);
    if (it != r.end() && it->second == this) r.erase(it);
}

PhysicsWorld* PhysicsWorld::Current(bool create) {
    World* w = World::current();
    if (!w) return nullptr;
    auto& r = Registry();
    auto it = r.find(w);
    if (it != r.end()) return it->second;
    if (!create || w->isShutDown()) return nullptr;
    // The hook owns the simulation, so it goes when the World drops its hooks.
    std::shared_ptr<PhysicsWorld> pw(new PhysicsWorld(w));
    r[w] = pw.get();
    w->SetSubsystem(FrameSubsystem::PhysicsStep, [pw]() { pw->Step(Time::fixedDeltaTime()); });
    // After the frame's physics steps and before Update: interpolated poses.
    w->SetSubsystem(FrameSubsystem::PhysicsPoses, [pw]() { pw->impl_->Interpolate(); });
    return pw.get();
}

void PhysicsWorld::Add(Collider* c) {
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    c->world_ = this;
    c->entry_ = e.get();
    impl_->fresh.push_back(e.get());
    impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::Remove(Collider* c) {
    auto& list = impl_->colliders;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->collider == c) {
            impl_->Teardown(it->get());
            std::erase(impl_->fresh, it->get());
            list.erase(it);
            break;
        }
    c->world_ = nullptr;
    c->entry_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* b) {
    auto e = std::make_unique<BodyEntry>();
    e->rb = b;
    b->world_ = this;
    b->entry_ = e.get();
    impl_->bodies.push_back(std::move(e));
    impl_->syncedFrame = -1;  // attachments change: the next query syncs everything
}

void PhysicsWorld::Remove(Rigidbody* b) {
    auto& list = impl_->bodies;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->rb == b) {
            BodyEntry* e = it->get();
            impl_->RemoveBody(e);
            for (ColliderEntry* c : e->children) {
                c->inCompound = false;
                c->bodyEntry = nullptr;
                c->built = false;
            }
            list.erase(it);
            break;
        }
    impl_->syncedFrame = -1;
    b->world_ = nullptr;
    b->entry_ = nullptr;
}

void PhysicsWorld::Add(Joint* j) {
    auto e = std::make_unique<JointEntry>();
    e->joint = j;
    j->world_ = this;
    j->entry_ = e.get();
    impl_->joints.push_back(std::move(e));
}

void PhysicsWorld::Remove(Joint* j) {
    auto& list = impl_->joints;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->joint == j) {
            impl_->RemoveConstraint(it->get());
            list.erase(it);
            break;
        }
    j->world_ = nullptr;
    j->entry_ = nullptr;
}

void PhysicsWorld::Sync() {
    if (!impl_->stepping) impl_->Sync();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                          std::span<RaycastHit> out, std::vector<RaycastHit>* all) {
    float len = direction.magnitude();
    if (!(len > 0) || !std::isfinite(len) || std::isnan(maxDistance) || maxDistance < 0) return 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return 0;
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
    btVector3 o = Bt(origin);
    btVector3 d = Bt(direction / len);
    // Nearest-first insertion into the caller's buffer; nothing is allocated on this path.
    int written = 0;
    int capacity = static_cast<int>(out.size());
    bool autoSync = Physics::autoSyncTransforms() && !impl_->stepping;
    for (auto& ep : impl_->colliders) {
        ColliderEntry* e = ep.get();
        if (autoSync && Impl::Stale(e)) impl_->SyncCollider(e);
        if (!e->active || !e->hasShape || !e->collider->alive()) continue;
        if (!(layerMask & (1 << e->layer))) continue;
        if (e->trigger && !triggers) continue;
        LocalHit h;
        if (!impl_->CastOne(e, o, d, maxDistance, h)) continue;
        if (all) all->push_back(impl_->MakeHit(e, o, d, h));
        if (capacity == 0) continue;
        if (written == capacity && h.t >= out[static_cast<size_t>(capacity - 1)].distance) continue;
        int pos = written < capacity ? written : capacity - 1;
        while (pos > 0 && out[static_cast<size_t>(pos - 1)].distance > h.t) {
            out[static_cast<size_t>(pos)] = out[static_cast<size_t>(pos - 1)];
            --pos;
        }
        out[static_cast<size_t>(pos)] = impl_->MakeHit(e, o, d, h);
        if (written < capacity) ++written;
    }
    if (all) {
        std::stable_sort(all->begin(), all->end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        if (capacity == 0) return static_cast<int>(all->size());
    }
    return written;
}

bool PhysicsWorld::RaycastCollider(const Collider* c, const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!c || !c->entry_) return false;
    float len = ray.direction.magnitude();
    if (!(len > 0) || std::isnan(maxDistance) || maxDistance < 0) return false;
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    ColliderEntry* e = c->entry_;
    if (Physics::autoSyncTransforms() && !impl_->stepping && Impl::Stale(e)) impl_->SyncCollider(e);
    if (!e->active || !e->hasShape) return false;
    btVector3 o = Bt(ray.origin), d = Bt(ray.direction / len);
    LocalHit h;
    if (!impl_->CastOne(e, o, d, maxDistance, h)) return false;
    hit = impl_->MakeHit(e, o, d, h);
    return true;
}

Bounds PhysicsWorld::BoundsOf(const Collider* c) {
    Bounds b;
    if (!c || !c->entry_) return b;
    if (Physics::autoSyncTransforms() && !impl_->stepping) impl_->SyncForQuery();
    ColliderEntry* e = c->entry_;
    if (Physics::autoSyncTransforms() && !impl_->stepping && Impl::Stale(e)) impl_->SyncCollider(e);
    if (!e->active || !e->hasShape) return b;
    b.SetMinMax(Ev(e->aabbMin), Ev(e->aabbMax));
    return b;
}

Vector3 PhysicsWorld::CenterOfMass(const Rigidbody* rb) {
    if (!rb || !rb->entry_) return rb ? rb->transform()->position() : Vector3::zero();
    Sync();
    BodyEntry* b = rb->entry_;
    Transform* t = rb->transform();
    btTransform w = Pose(t->position(), t->rotation()) * b->com;
    return Ev(w.getOrigin());
}

}  // namespace engine::detail
