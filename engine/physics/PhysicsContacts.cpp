// Stepping the simulation, interpolated poses between steps, and the contact and trigger events.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace engine::detail {

// A pair that may no longer interact (layer or flag changed while touching) drops its contact
// points, so the solver does not keep pushing on stale ones.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The call is virtual and ends in Dispatcher::needsCollision, so the layer, trigger and body
    // rules are applied here again on each pass, not just when the pair first forms.
    if (!d.needsCollision(a, b)) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    // True means the pair is fully dealt with. False hands it to Bullet's default callback, which
    // builds the ordinary contact manifold.
    if (TriggerMeetsMesh(pair, d)) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

namespace {

// Whether a convex shape comes within `offset` of any triangle of a mesh, stopping at the first.
struct TriangleOverlap : btTriangleCallback {
    const btConvexShape* convex = nullptr;
    // Pose of the convex shape in the mesh's local space, where the triangles are given; that is
    // why the triangle itself is tested with the identity transform.
    btTransform convexInMesh;
    float offset = 0;
    bool touching = false;

    void processTriangle(btVector3* t, int, int) override {
        // The callback has no way to end Bullet's walk over the triangles, so once one touches,
        // the rest return here at no real cost.
        if (touching) return;
        btTriangleShape triangle(t[0], t[1], t[2]);
        // With no margin on the triangle, the convex shape's margin is the only one to add below.
        // For a margin of 0.04 and an offset of 0.01, a core distance up to 0.05 counts as
        // touching.
        triangle.setMargin(0);
        btGjkEpaSolver2::sResults r;
        // The distance is between the shapes' cores: a box or a sphere reaches its margin further.
        if (btGjkEpaSolver2::Distance(&triangle, btTransform::getIdentity(), convex, convexInMesh, btVector3(1, 0, 0), r))
            touching = r.distance <= offset + convex->getMargin();
        else
            touching = r.status == btGjkEpaSolver2::sResults::Penetrating;
    }
};

}  // namespace

// A trigger only needs to know whether it overlaps: against a triangle mesh it skips the contact
// manifold that Bullet would build triangle by triangle and keeps one point while it overlaps.
// The pair's algorithm (and so its manifold) comes and goes exactly as Bullet's own would.
bool PhysicsWorld::Impl::TriggerMeetsMesh(btBroadphasePair& pair, btCollisionDispatcher& d) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* ia = static_cast<const ObjectInfo*>(a->getUserPointer());
    auto* ib = static_cast<const ObjectInfo*>(b->getUserPointer());
    // An object without a single collider of its own stands for a body with child colliders; such
    // pairs are left to Bullet.
    if (!ia || !ib || !ia->collider || !ib->collider) return false;
    if (!ia->collider->trigger && !ib->collider->trigger) return false;
    const btCollisionObject* meshObject = a;
    const btCollisionObject* convexObject = b;
    // After this swap meshObject is the mesh if either side is one. With two meshes the convex
    // test below fails and Bullet takes the pair.
    if (b->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) std::swap(meshObject, convexObject);
    if (meshObject->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE ||
        !convexObject->getCollisionShape()->isConvex())
        return false;
    if (!pair.m_algorithm) {
        // The wrappers keep the pair's own order a, b, whichever side is the mesh, as Bullet's
        // default callback does when it creates the algorithm.
        btCollisionObjectWrapper w0(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (!pair.m_algorithm) return true;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() == 0) return false;  // not the algorithm expected: leave it to Bullet
    btPersistentManifold* m = manifolds[0];
    // Each pass starts from an empty manifold, so the point from the last pass cannot outlive the
    // overlap.
    m->clearManifold();
    const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(meshObject->getCollisionShape());
    TriangleOverlap overlap;
    overlap.convex = static_cast<const btConvexShape*>(convexObject->getCollisionShape());
    overlap.convexInMesh = meshObject->getWorldTransform().inverse() * convexObject->getWorldTransform();
    overlap.offset = Physics::defaultContactOffset();
    btVector3 mn, mx;
    overlap.convex->getAabb(overlap.convexInMesh, mn, mx);
    // Widening the box by the contact offset brings in triangles that lie just outside the shape
    // yet near enough to count as touching.
    const btVector3 pad(overlap.offset, overlap.offset, overlap.offset);
    mesh->processAllTriangles(&overlap, mn - pad, mx + pad);
    if (overlap.touching) {
        const btVector3 at = convexObject->getWorldTransform().getOrigin();
        // The point is only a marker. Trigger events pass on the other collider and no contact
        // data, so position and normal do not matter, but the distance of 0 must stay within the
        // contact offset for CollectTouching to accept it.
        m->addManifoldPoint(btManifoldPoint(at, at, btVector3(0, 1, 0), 0));
    }
    return true;
}

// Compared with != 0 because layer 31 sits in the sign bit of the mask.
bool PhysicsWorld::Impl::LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) & (1 << b)) != 0; }

bool PhysicsWorld::Impl::PairAllowed(const ColliderEntry* x, const ColliderEntry* y) {
    if (x == y || !x->active || !y->active || !x->hasShape || !y->hasShape) return false;
    // Colliders of one body do not meet each other. The null check keeps two static colliders,
    // both without a body, from being taken for the same body.
    if (x->attached && x->attached == y->attached) return false;
    if (!LayersCollide(x->layer, y->layer)) return false;
    // A trigger needs a body on either side, and a kinematic one will do, while a solid pair needs
    // a dynamic one. So a kinematic platform sets off a static trigger zone but makes no contact
    // with a static wall.
    if (x->trigger || y->trigger) return x->attached || y->attached;
    return x->attachedDynamic || y->attachedDynamic;
}

bool PhysicsWorld::Impl::ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ia = static_cast<const ObjectInfo*>(a->getUserPointer());
    auto* ib = static_cast<const ObjectInfo*>(b->getUserPointer());
    if (!ia || !ib) return false;
    // An object stands for its one collider or for the children of its body. The pair passes as
    // soon as one combination is allowed, so two bodies with 2 and 3 children may take up to 6
    // tests; CollectTouching then checks the exact colliders of each contact.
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

// Finds the collider behind a contact. The index from the contact point picks a child only when
// the body has several; an index out of range falls back to the first child, and null means there
// is nothing to report.
ColliderEntry* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) {
    auto* i = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!i) return nullptr;
    if (i->collider) return i->collider;
    auto& ch = i->body->children;
    if (ch.empty()) return nullptr;
    if (ch.size() == 1) return ch[0];
    if (index >= 0 && index < static_cast<int>(ch.size())) return ch[static_cast<size_t>(index)];
    return ch[0];
}

void PhysicsWorld::Impl::ApplyPending(BodyEntry* b, float dt) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    btVector3 v = Bt(rb->velocity_);
    btVector3 w = Bt(rb->angularVelocity_);
    const Rigidbody::Pending& p = rb->pending_;
    if (p.any) {
        float invMass = body->getInvMass();
        // Forces and accelerations are scaled by dt, impulses and velocity changes are not, and
        // only forces and impulses depend on mass. At 2 kg and dt 0.02, a force of 10 adds 10 *
        // 0.5 * 0.02 = 0.1 m/s, while an impulse of 10 adds 5 m/s.
        v += (Bt(p.force) * invMass + Bt(p.acceleration)) * dt + Bt(p.impulse) * invMass + Bt(p.velocityChange);
        btMatrix3x3 invI = body->getInvInertiaTensorWorld();
        w += (invI * Bt(p.torque) + Bt(p.angularAcceleration)) * dt + invI * Bt(p.angularImpulse) +
             Bt(p.angularVelocityChange);
    }
    rb->pending_ = Rigidbody::Pending{};
    // The engine's drag: v / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
    auto damping = [dt](float drag) {
        if (drag <= 0 || dt <= 0) return 0.0f;
        // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 -
        // 1.02^-50, about 0.63, and Bullet's (1 - d)^0.02 gives back 1 / 1.02.
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    body->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    // Set anew in each step, so a change to the world's gravity or to useGravity_ takes effect on
    // the next one.
    body->setGravity(rb->useGravity_ ? Bt(Physics::gravity()) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::Step(float dt) {
    // The flag turns away a step started from within another one. It is cleared before events go
    // out, so handlers run outside this guard.
    if (stepping || dt <= 0) return;
    stepping = true;
    // Brings moved transforms and changed colliders into Bullet before forces are applied and the
    // world advances.
    Sync();
    std::vector<BodyEntry*> dynamic;
    for (auto& b : bodies)
        if (b->inWorld && !b->kinematic) {
            ApplyPending(b.get(), dt);
            dynamic.push_back(b.get());
        } else {
            // Bodies that are kinematic or out of the world drop their forces, which would
            // otherwise pile up and burst out once the body turns dynamic.
            b->rb->pending_ = Rigidbody::Pending{};
        }
    // Zero substeps makes Bullet advance by dt in one go, without its own accumulator or motion
    // interpolation; the frame loop and Interpolate see to those.
    world->stepSimulation(dt, 0, dt);
    // Parents first, so a child's world pose is not moved again by its parent.
    std::sort(dynamic.begin(), dynamic.end(), [](BodyEntry* x, BodyEntry* y) {
        return Depth(x->rb->transform()) < Depth(y->rb->transform());
    });
    for (BodyEntry* b : dynamic) {
        // Bullet's body frame sits at the centre of mass, so the offset is undone to get the
        // object's pose. With an offset of (0,1,0), no rotation and a Bullet origin at height 5,
        // the object goes to height 4.
        btTransform pose = b->body->getWorldTransform() * b->com.inverse();
        Transform* t = b->rb->transform();
        t->SetPositionAndRotation(Ev(pose.getOrigin()), Eq(pose.getRotation()));
        b->prevPos = b->writtenPos;
        b->prevRot = b->writtenRot;
        // Read back from the transform instead of taken from pose, so that Interpolate compares
        // against exactly what the transform reports.
        b->writtenPos = t->position();
        b->writtenRot = t->rotation();
        b->shown = false;
        b->rb->velocity_ = Ev(b->body->getLinearVelocity());
        b->rb->angularVelocity_ = Ev(b->body->getAngularVelocity());
    }
    stepping = false;
    // Colliders follow their written-back bodies before events run.
    SyncColliders();
    DispatchEvents();
}

// Between steps, bodies that ask for it show a pose between their last two steps
// (interpolation, one step behind) or ahead of the last one (extrapolation).
void PhysicsWorld::Impl::Interpolate() {
    if (!owner) return;
    float fixed = owner->time().fixedDeltaTime;
    if (fixed <= 0) return;
    // Fraction of a step that has passed since the last one: 0.005 s accumulated at a fixed step
    // of 0.02 gives 0.25.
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
        // The pose counts as ours if it matches the last step's result or the one shown in an
        // earlier frame since that step; anything else was set by other code.
        bool untouched = SamePose(p, q, b->writtenPos, b->writtenRot) ||
                         (b->shown && SamePose(p, q, b->shownPos, b->shownRot));
        if (!untouched) continue;
        Vector3 pos;
        Quaternion rot;
        if (b->rb->interpolation_ == RigidbodyInterpolation::Interpolate) {
            pos = Vector3::LerpUnclamped(b->prevPos, b->writtenPos, alpha);
            rot = Quaternion::Slerp(b->prevRot, b->writtenRot, alpha);
        } else {
            // At 4 m/s, alpha 0.25 and a step of 0.02, the body shows 0.02 m ahead of its last
            // pose. The rotation is held, not extrapolated.
            pos = b->writtenPos + b->rb->velocity_ * (alpha * fixed);
            rot = b->writtenRot;
        }
        t->SetPositionAndRotation(pos, rot);
        b->shownPos = t->position();
        b->shownRot = t->rotation();
        b->shown = true;
    }
}

void PhysicsWorld::Impl::CollectTouching(std::map<std::pair<int, int>, Pair>& out) {
    float offset = Physics::defaultContactOffset();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!ObjectsMayInteract(o0, o1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points whose surfaces have drifted slightly apart; those beyond the
            // offset do not count as touching. Negative distances are penetration and pass.
            if (pt.getDistance() > offset) continue;
            ColliderEntry* c0 = Resolve(o0, pt.m_index0);
            ColliderEntry* c1 = Resolve(o1, pt.m_index1);
            // The object test above passes if any combination of children may interact, so the two
            // colliders of this contact are checked on their own.
            if (!c0 || !c1 || !PairAllowed(c0, c1)) continue;
            int id0 = c0->collider->GetInstanceID(), id1 = c1->collider->GetInstanceID();
            bool firstIs0 = id0 < id1;
            // The lower instance ID goes first, so a pair has the same key in each step whichever
            // order Bullet reports it in: IDs 12 and 7 give (7, 12), with 7 as side a.
            auto key = firstIs0 ? std::make_pair(id0, id1) : std::make_pair(id1, id0);
            Pair& pair = out[key];
            if (!pair.a) {
                pair.a = firstIs0 ? c0->collider : c1->collider;
                pair.b = firstIs0 ? c1->collider : c0->collider;
                pair.trigger = c0->trigger || c1->trigger;
            }
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = Ev(pt.m_normalWorldOnB);
            // Stored normals point towards side a. They are kept when a came from body 0 and
            // turned round when it came from body 1.
            if (!firstIs0) normal = -normal;
            Vector3 point = Ev((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            pair.points.push_back({point, normal, pt.getDistance(), pt.getAppliedImpulse()});
        }
    }
}

// Linear velocity of the whole body, without the share of its spin at the contact point; a
// collider without a body counts as standing still.
Vector3 PhysicsWorld::Impl::BodyVelocity(Collider* c) {
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    return rb ? rb->velocity() : Vector3::zero();
}

void PhysicsWorld::Impl::Deliver(Collider* self, Collider* other, const Pair& pair, bool selfIsA, Phase phase) {
    if (!self || !other || !self->alive() || !other->alive()) return;
    // The collider's own object hears the event first, then the body's object if that is a
    // different one.
    std::vector<Ref<GameObject>> targets;
    targets.emplace_back(self->gameObject());
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != self->gameObject()) targets.emplace_back(rb->gameObject());
    Collision collision;
    if (!pair.trigger) {
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
        // An exit pair still holds the points of the previous step; they are left out, so exit
        // handlers get no contacts and a zero impulse.
        if (phase != Phase::Exit) {
            for (const Point& p : pair.points) {
                ContactPoint cp;
                cp.point = p.point;
                // Turned round for side b, so that each receiver sees the normal, and the impulse
                // summed along it, pointing towards itself.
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
        // Handlers may add or destroy components, so the loop runs over a copied list of
        // references and looks each one up again before calling it.
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* b : go->GetComponents<Behaviour>()) behaviours.emplace_back(b);
        for (auto& bref : behaviours) {
            Behaviour* b = bref.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            Collider* o = otherRef.get();
            // A handler may have destroyed either collider; the remaining behaviours and targets
            // then hear nothing more of this event.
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

void PhysicsWorld::Impl::DispatchEvents() {
    std::map<std::pair<int, int>, Pair> now;
    CollectTouching(now);
    // The new set is stored before any handler runs, so the member is already up to date if a
    // handler causes another dispatch.
    auto previous = std::move(touching);
    touching = std::move(now);
    struct Event {
        Pair pair;
        Phase phase;
    };
    // Events hold copies of the pairs, so handlers cannot disturb this loop by changing the
    // touching set.
    std::vector<Event> events;
    events.reserve(touching.size() + previous.size());
    for (auto& [key, pair] : touching)
        events.push_back({pair, previous.count(key) ? Phase::Stay : Phase::Enter});
    for (auto& [key, pair] : previous)
        if (!touching.count(key) && pair.a && pair.b) events.push_back({pair, Phase::Exit});
    for (auto& ev : events) {
        Collider* a = ev.pair.a.get();
        Collider* b = ev.pair.b.get();
        if (!a || !b) continue;  // a destroyed side ends the pair silently
        Deliver(a, b, ev.pair, true, ev.phase);
        // Both sides are looked up again because the first delivery may have destroyed one;
        // Deliver returns at once on null.
        Deliver(ev.pair.b.get(), ev.pair.a.get(), ev.pair, false, ev.phase);
    }
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own filter runs first and can spare the walk over both sides' colliders.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return PhysicsWorld::Impl::ObjectsMayInteract(a, b);
}

}  // namespace engine::detail
