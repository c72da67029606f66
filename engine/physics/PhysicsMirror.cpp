// Keeps the simulation in step with the scene: colliders, bodies and joints are built, moved and
// torn down as their objects change, and only what changed since the last look is visited.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Debug.h"
#include "engine/physics/Joint.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine::detail {

// Undoes what SyncColliderState built for a collider: its tree leaf, its own collision object and
// its place in a body's compound. It leaves e->shape alive, because the compound finds the child
// by that pointer; callers free or replace the shape only afterwards. The move listing belongs to
// Unlist and is not touched.
void PhysicsWorld::Impl::Teardown(ColliderEntry* e) {
    if (e->leaf) {
        tree.remove(e->leaf);
        e->leaf = nullptr;
    }
    if (e->object) {
        // The world holds a bare pointer to the object, so it has to let go before the object is
        // freed.
        world->removeCollisionObject(e->object.get());
        e->object.reset();
    }
    if (e->inCompound && e->bodyEntry) {
        BodyEntry* b = e->bodyEntry;
        if (b->compound && e->shape) b->compound->removeChildShape(e->shape.get());
        std::erase(b->children, e);
        // Bullet fills the gap of a removed child with the last one, so the childIndex of a
        // sibling may now be wrong. Marking the body dirty has RebuildBody number them afresh
        // before SyncBody uses them again.
        b->dirty = true;
    }
    e->inCompound = false;
    e->bodyEntry = nullptr;
    e->hasShape = false;
}

void PhysicsWorld::Impl::RemoveConstraint(JointEntry* j) {
    if (j->constraint) {
        world->removeConstraint(j->constraint.get());
        j->constraint.reset();
    }
    // With both ends cleared, RemoveConstraintsOf no longer matches this joint, and SyncJoint
    // builds it anew once its bodies allow.
    j->a = j->b = nullptr;
}

// A constraint refers directly to its two Bullet bodies, so it must go before either is taken out
// of the world or replaced.
void PhysicsWorld::Impl::RemoveConstraintsOf(BodyEntry* b) {
    for (auto& j : joints)
        if (j->a == b || j->b == b) RemoveConstraint(j.get());
}

// Takes the body out of the simulation but keeps the entry, its children and the Bullet body
// itself. With inWorld false, SyncBody rebuilds it when the object is active again.
void PhysicsWorld::Impl::RemoveBody(BodyEntry* b) {
    RemoveConstraintsOf(b);
    if (b->inWorld) world->removeRigidBody(b->body.get());
    b->inWorld = false;
}

// Brings one collider up to date, then records the counters that Stale compares against. A new
// condition in Stale needs its counterpart recorded here or in SyncColliderState, or the collider
// is synced again on every look.
void PhysicsWorld::Impl::SyncCollider(ColliderEntry* e) {
    SyncColliderState(e);
    Collider* c = e->collider;
    GameObject* go = c->gameObject();
    if (go && go->alive()) {
        Transform* t = go->transform();
        // Stored even when the pose came out unchanged, since the counter can move without the
        // pose differing.
        e->poseCount = t->changeCount();
        if (e->active && !e->watched) {
            t->WatchChanges();
            e->watched = t;
            // This list is how SyncColliders gets from a moved transform to its colliders; several
            // colliders on one object share one list.
            byTransform[e->watched].push_back(e);
        } else if (!e->active && e->watched == t) {
            // A collider that is off (a ragdoll's while the rider rides) need not hear of moves:
            // switching it on makes the next sync look at every collider.
            Unlist(e);
            // Unlist drops a list once it is empty, so a missing key means that no other collider
            // on this transform still wants to hear of moves.
            if (!byTransform.count(t)) t->UnwatchChanges();
        }
    }
    e->bodyEpoch = bodyEpoch;
    e->attachedVersion = e->attached ? e->attached->version_ : 0;
    // Mesh colliders are also kept in a list of their own, to be polled for mesh changes;
    // listedMesh stops later syncs from adding the same entry twice.
    if (e->kind == ColliderShape::Mesh && !e->listedMesh) {
        meshEntries.push_back(e);
        e->listedMesh = true;
    }
}

void PhysicsWorld::Impl::Unlist(ColliderEntry* e) {
    if (!e->watched) return;
    auto it = byTransform.find(e->watched);
    if (it != byTransform.end()) {
        // Only this entry goes; the list stays while others share the transform. SyncCollider
        // relies on the empty list being erased from the map.
        std::erase(it->second, e);
        if (it->second.empty()) byTransform.erase(it);
    }
    e->watched = nullptr;
}

// Whether anything the mirror holds of the collider changed since its last sync.
bool PhysicsWorld::Impl::Stale(const ColliderEntry* e) const {
    if (!e->built) return true;
    const Collider* c = e->collider;
    // A dead collider needs one more sync, to tear it down; after that the entry is inactive and
    // no longer stale.
    if (!c->alive()) return e->active;
    const GameObject* go = c->gameObject();
    bool live = go && go->alive() && c->enabled() && go->activeInHierarchy();
    if (live != e->active) return true;
    // While a collider stays off, changes to its pose, layer or shape are ignored. Switching it on
    // flips the activity test above, and that sync reads everything afresh.
    if (!live) return false;
    if (e->bodyEpoch != bodyEpoch || c->isTrigger() != e->trigger || c->shapeVersion_ != e->shapeVersion ||
        go->layer() != e->layer)
        return true;
    if (go->transform()->changeCount() != e->poseCount) return true;
    if (e->attached && e->attached->version_ != e->attachedVersion) return true;
    if (c->shape() == ColliderShape::Mesh) {
        // Through the collider's checked reference: the mesh may be gone.
        const Mesh* m = static_cast<const MeshCollider*>(c)->sharedMesh();
        if (m != e->mesh || (m && m->version() != e->meshVersion)) return true;
    }
    return false;
}

// The collider's box in the candidate tree, a little larger than the box itself so that the
// tree can only over-report; a moving collider's is larger still, so small moves leave it be.
void PhysicsWorld::Impl::PlaceLeaf(ColliderEntry* e) {
    btVector3 pad(1e-3f, 1e-3f, 1e-3f);
    // The padding has a fixed part and one that grows with size, as float rounding does: a box 100
    // units wide gets 0.001 + 0.001 = 0.002 on each side.
    pad += (e->aabbMax - e->aabbMin) * 1e-5f;
    btDbvtVolume exact = btDbvtVolume::FromMM(e->aabbMin - pad, e->aabbMax + pad);
    if (e->leaf) {
        // The old volume still covers the collider, so the tree is left alone. This is where the
        // extra 0.2 pays off: a mover can drift up to that far along an axis before its leaf is
        // placed again.
        if (e->leaf->volume.Contain(exact)) return;
        if (e->mover) exact.Expand(btVector3(0.2f, 0.2f, 0.2f));
        tree.update(e->leaf, exact);
        return;
    }
    // The first placement is tight even for a mover; the wider margin comes with its first update.
    // The count tells SyncColliders how much rebalancing the tree needs.
    e->leaf = tree.insert(exact, e);
    ++inserted;
}

// Compares the collider with what the entry remembers. A structural difference tears everything
// down and builds it again; otherwise only the pose is carried over, which is the cheap and common
// path.
void PhysicsWorld::Impl::SyncColliderState(ColliderEntry* e) {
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
    // Scale is baked into the shape, so it counts as structural once it differs by more than about
    // 1e-6 in length (1e-12 squared). The last condition catches a compound child whose body entry
    // has been cleared and which must be placed again.
    bool structural = !e->built || active != e->active || c->isTrigger() != e->trigger || rb != e->attached ||
                      c->shapeVersion_ != e->shapeVersion || (scale - e->scale).sqrMagnitude() > 1e-12f ||
                      mesh != e->mesh || meshVersion != e->meshVersion || convex != e->convex ||
                      (e->inCompound && !e->bodyEntry);
    // A new layer needs no rebuild: objects are added with Bullet's default filters, and ray casts
    // read the layer from the entry.
    if (active) e->layer = go->layer();
    e->attachedDynamic = rb && !rb->isKinematic();
    if (structural) {
        // Has to run before the fields below are overwritten and before the shape is replaced, as
        // it works from the old shape and the old body entry.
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
        // An inactive collider keeps only its entry. Because built and active are already stored,
        // Stale stays quiet until it is switched on.
        if (!active) {
            e->shape.reset();
            return;
        }
        e->hasShape = BuildShape(e);
        // A collider whose shape could not be built stays active without one: queries skip it, and
        // nothing is tried again until something structural changes.
        if (!e->hasShape) return;
        e->pos = t->position();
        e->rot = t->rotation();
        e->world = Pose(e->pos, e->rot) * e->offset;
        UpdateAabb(e);
        if (rb) e->mover = true;
        PlaceLeaf(e);
        bool concaveOnBody = e->kind == ColliderShape::Mesh && !convex && rb && !rb->isKinematic();
        if (concaveOnBody)
            Debug::LogWarning("MeshCollider on " + go->name() +
                              ": a moving body needs a convex mesh; it follows the body without reacting");
        // Triggers, colliders without a usable body and concave meshes on a dynamic body get a
        // collision object of their own. The rest become children of their body's compound and
        // react through it.
        if (e->trigger || !rb || !rb->entry_ || concaveOnBody) {
            e->object = std::make_unique<btCollisionObject>();
            e->object->setCollisionShape(e->shape.get());
            // An object that belongs to a body will be moved, so it is kinematic; one without a
            // body is static. A trigger on a body is therefore both kinematic and without contact
            // response.
            int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e->object->setCollisionFlags(flags);
            e->object->setActivationState(DISABLE_DEACTIVATION);
            e->object->setWorldTransform(e->world);
            e->object->setFriction(0.6f);
            // The object points at info inside the entry, so the entry must keep its address for
            // as long as the object lives.
            e->info = ObjectInfo{e, nullptr};
            e->object->setUserPointer(&e->info);
            world->addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        } else {
            // The child is only registered here. The compound is built later by RebuildBody, when
            // SyncBody finds the body dirty, so colliders must be synced before bodies.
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
    // A true move is what makes a collider a mover, so one whose counter rose without a new pose
    // keeps its tight leaf.
    if (SamePose(p, q, e->pos, e->rot)) return;
    e->mover = true;
    e->pos = p;
    e->rot = q;
    e->world = Pose(p, q) * e->offset;
    UpdateAabb(e);
    PlaceLeaf(e);
    // A compound child has no object of its own; SyncBody picks up its new world pose and moves it
    // within the compound.
    if (e->object) e->object->setWorldTransform(e->world);
}

// Makes a new Bullet body from the current children, mass and pose. It is the answer to any change
// of the child list or the body's settings, and it drops the joints on the body, which SyncJoint
// then makes again.
void PhysicsWorld::Impl::RebuildBody(BodyEntry* b) {
    // The old body must be out of the world first: both it and the compound it uses are replaced
    // below.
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
    // For example, a volume of 1 at x = 0 and a volume of 3 at x = 4 give (0 + 12) / 4 = 3.
    if (total > 0) com /= total;
    else if (!b->children.empty()) {
        // Children are there but none has a volume to weigh by, so their plain average is used.
        // Without children the centre stays at the object's origin.
        com.setZero();
        for (ColliderEntry* c : b->children) com += (inv * c->world).getOrigin();
        com /= static_cast<float>(b->children.size());
    }
    // Bullet takes a body's origin as its centre of mass. The offset is a pure shift, so the body
    // keeps the object's axes; children are stored relative to it, and each pose handed to Bullet
    // is the object's pose times com.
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
        // Bullet needs a shape even for a body without colliders.
        if (!b->empty) b->empty = std::make_unique<NoCollisionShape>();
        shape = b->empty.get();
    }
    b->kinematic = rb->isKinematic();
    // Bullet reads a mass of zero as a body that forces cannot move, so a dynamic body is held
    // just above it.
    float mass = b->kinematic ? 0.0f : std::max(rb->mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!b->kinematic) {
        // An empty compound has no extent to take inertia from. A tenth of the mass stands in, for
        // example 0.2 on each axis for a mass of 2, so that the body can still turn.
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
    // Must be set before the body is added, since adding is when Bullet hands its world gravity to
    // a body.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b->kinematic)
        b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    btTransform w = pose * b->com;
    b->body->setWorldTransform(w);
    // Bullet keeps a second transform for interpolation; left alone, it would still hold the start
    // pose the body was constructed with.
    b->body->setInterpolationWorldTransform(w);
    world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    b->dirty = false;
    b->version = rb->version_;
    // The entry keeps its address through a rebuild while the Bullet body does not. The generation
    // is how SyncJoint notices that its constraint has to be made again.
    b->generation++;
    // Recording the pose just used keeps the next SyncBody from taking it for a move by hand.
    b->writtenPos = b->prevPos = t->position();
    b->writtenRot = b->prevRot = t->rotation();
    b->shown = false;
}

// Brings one body in line with its object: out of the world when inactive, rebuilt when its
// children or settings changed, and otherwise only moved. Colliders must be in sync already, as
// their world poses are read here.
void PhysicsWorld::Impl::SyncBody(BodyEntry* b) {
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
    // A kinematic body without colliders pushes nothing and is never pushed (a ragdoll while the
    // rider rides): its pose is only read when a joint is built on it.
    if (b->kinematic && b->children.empty()) return;
    Transform* t = rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    btTransform pose = Pose(p, q);
    // A kinematic body follows its transform. A dynamic one is moved by the simulation, so its
    // transform counts as moved by hand only when it matches neither the pose recorded in
    // writtenPos nor, while shown is set, the one in shownPos.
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
        // Both poses come from transforms, so the relative pose holds even while the transform
        // shows a different pose from the Bullet body's.
        btTransform local = inv * c->world;
        if (!SameTransform(local, b->compound->getChildTransform(c->childIndex))) {
            // The false puts off the bounds update, which is done once after the loop however many
            // children moved.
            b->compound->updateChildTransform(c->childIndex, local, false);
            moved = true;
        }
    }
    if (moved) b->compound->recalculateLocalAabb();
}

// Builds a right-handed rotation whose columns are x, the part of y at right angles to x, and
// their cross product. With x = (0,0,2) and y = (0,1,1) the columns are (0,0,1), (0,1,0) and
// (-1,0,0). x must not be zero; SyncJoint sees to that.
btMatrix3x3 PhysicsWorld::Impl::Basis(btVector3 x, btVector3 y) {
    x.normalize();
    y = y - x * x.dot(y);
    // y runs along x, or is zero, and leaves no direction to use. A world axis clearly off x
    // replaces it: with both at (0,1,0), y becomes (1,0,0).
    if (y.length2() < 1e-10f) {
        btVector3 a = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        y = a - x * x.dot(a);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Keeps a joint's constraint matched to its two bodies. Bodies must be synced first, because this
// depends on their inWorld flags and generations.
void PhysicsWorld::Impl::SyncJoint(JointEntry* j) {
    Joint* jt = j->joint;
    GameObject* go = jt->gameObject();
    bool active = jt->alive() && go && go->alive() && go->activeInHierarchy();
    // The component lookup is repeated only when the set of live bodies may have changed.
    if (active && j->ownEpoch != bodyEpoch) {
        j->own = go->GetComponent<Rigidbody>();
        j->ownEpoch = bodyEpoch;
    }
    Rigidbody* ra = active ? j->own : nullptr;
    Rigidbody* rbB = active ? jt->connectedBody() : nullptr;
    BodyEntry* a = ra ? ra->entry_ : nullptr;
    BodyEntry* b = rbB ? rbB->entry_ : nullptr;
    // No connected body means the joint holds to the world. A connected body that is not simulated
    // means no constraint at all, rather than one to the world, and a body is never joined to
    // itself.
    bool ok = a && a->inWorld && (!rbB || (b && b->inWorld)) && a != b;
    if (!ok) {
        RemoveConstraint(j);
        return;
    }
    if (j->constraint && j->a == a && j->b == b && j->genA == a->generation && (!b || j->genB == b->generation) &&
        j->version == jt->version_)
        return;
    RemoveConstraint(j);
    // SyncBody leaves a kinematic body without colliders where it was, so its Bullet pose may be
    // old. The frames below are measured from that pose and would come out shifted.
    for (BodyEntry* e : {a, b})
        if (e && e->kinematic) {
            Transform* bt = e->rb->transform();
            e->body->setWorldTransform(Pose(bt->position(), bt->rotation()) * e->com);
        }
    Transform* t = go->transform();
    btVector3 anchor = Bt(t->TransformPoint(jt->anchor()));
    btVector3 axis = Bt(t->TransformDirection(jt->axis()));
    if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
    btVector3 swing(0, 1, 0);
    if (auto* cj = dynamic_cast<CharacterJoint*>(jt)) swing = Bt(t->TransformDirection(cj->swingAxis()));
    btMatrix3x3 basis = Basis(axis, swing);
    btRigidBody& bodyA = *a->body;
    // Bullet's shared fixed body stands in for the world.
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    // Both bodies receive the same world frame in their own coordinates, so the joint is at rest
    // in the pose in which it is built.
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
            // The columns are cycled: the joint axis becomes z, the old y becomes x, and y follows
            // from their cross product, so the frame stays right-handed.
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
            // Limits of -20 and 70 degrees give a centre of 25 and a half range of 45. The first
            // body's frame is turned by 25 about the twist axis, and 45 is passed as the span.
            btQuaternion twist(btVector3(1, 0, 0), (low + high) * 0.5f * Mathf::Deg2Rad);
            fa.setBasis(fa.getBasis() * btMatrix3x3(twist));
            auto ct = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, fa, fb);
            // In radians, just under 3 degrees: a limit of zero still leaves this much play.
            float minSpan = 0.05f;
            ct->setLimit(std::max(cj->swing1Limit() * Mathf::Deg2Rad, minSpan),
                         std::max(cj->swing2Limit() * Mathf::Deg2Rad, minSpan),
                         std::max((high - low) * 0.5f * Mathf::Deg2Rad, minSpan));
            c = std::move(ct);
            break;
        }
    }
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    // The world keeps only a pointer; the entry owns the constraint.
    world->addConstraint(c.get(), !jt->enableCollision());
    j->constraint = std::move(c);
    j->a = a;
    j->b = b;
    j->genA = a->generation;
    j->genB = b ? b->generation : 0;
    j->version = jt->version_;
}

// Walks from the object up through its parents and returns the nearest live body, so a collider on
// a child object belongs to the body above it. Only bodies indexed by IndexBodies are found.
Rigidbody* PhysicsWorld::Impl::AttachedBody(const GameObject* go) const {
    if (bodyObjects.empty()) return nullptr;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto it = bodyObjects.find(t->gameObject());
        if (it != bodyObjects.end()) return it->second;
    }
    return nullptr;
}

bool PhysicsWorld::Impl::BodyLive(const Rigidbody* rb) {
    const GameObject* go = rb->gameObject();
    return rb->alive() && go && go->alive() && go->activeInHierarchy();
}

// The objects that carry a live body, found again only when a body came, went or changed
// activity.
void PhysicsWorld::Impl::IndexBodies() {
    bool changed = indexedEpoch != bodyEpoch;
    // The loop runs to the end even after a change is found, since each body's indexedLive must be
    // brought up to date.
    for (auto& b : bodies) {
        bool live = BodyLive(b->rb);
        if (live != b->indexedLive) {
            b->indexedLive = live;
            changed = true;
        }
    }
    if (!changed) return;
    // A body switched on or off without the epoch moving. Raising it here makes active colliders
    // stale, so they look for their body again, and makes active joints repeat their lookup.
    if (indexedEpoch == bodyEpoch) ++bodyEpoch;
    indexedEpoch = bodyEpoch;
    bodyObjects.clear();
    for (auto& b : bodies)
        if (b->indexedLive) bodyObjects.emplace(b->rb->gameObject(), b->rb);
}

void PhysicsWorld::Impl::SyncColliders() {
    // Kept for SyncForQuery, which skips this pass while the counter stands still.
    syncedScene = Transform::sceneChangeCount();
    Transform::TakeChanged(changedTransforms);
    // Anything but a pose (an activation, a layer, a flag, a body come or gone, a parent) looks at
    // every collider; after mere moves only the colliders of the moved transforms are looked at,
    // in registration order as the whole walk would.
    const bool everything = syncedOther != Transform::otherChangeCount() || instances > 1 || indexedEpoch != bodyEpoch;
    syncedOther = Transform::otherChangeCount();
    if (everything) {
        // Must come before the walk: it may raise the epoch that Stale tests, and it fills the map
        // from which AttachedBody answers.
        IndexBodies();
        for (auto& c : colliders)
            if (Stale(c.get())) SyncCollider(c.get());
    } else {
        movedColliders.clear();
        for (Transform* t : changedTransforms) {
            auto it = byTransform.find(t);
            if (it != byTransform.end()) movedColliders.insert(movedColliders.end(), it->second.begin(), it->second.end());
        }
        // Meshes change without telling.
        movedColliders.insert(movedColliders.end(), meshEntries.begin(), meshEntries.end());
        std::sort(movedColliders.begin(), movedColliders.end(),
                  [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
        // A mesh collider on a moved transform comes in through both lists; after sorting, its two
        // mentions are neighbours and one is dropped.
        movedColliders.erase(std::unique(movedColliders.begin(), movedColliders.end()), movedColliders.end());
        for (ColliderEntry* c : movedColliders)
            if (Stale(c)) SyncCollider(c);
    }
    // Leaves inserted one by one (a scene being built) leave the tree lopsided.
    if (inserted > 32) tree.optimizeTopDown();
    else if (inserted > 0) tree.optimizeIncremental(inserted);
    inserted = 0;
}

// Everything, before a step.
void PhysicsWorld::Impl::Sync() {
    // The order matters: colliders fill the bodies' child lists and mark them dirty, bodies are
    // then rebuilt with a new generation, and joints attach to the bodies that result.
    SyncColliders();
    for (auto& b : bodies) SyncBody(b.get());
    for (auto& j : joints) SyncJoint(j.get());
}

// Before a query only colliders matter, and only when something changed since the last look:
// a pose, an activation, a layer, a collider's settings or a mesh.
void PhysicsWorld::Impl::SyncForQuery() {
    bool meshChanged = false;
    // A changed mesh does not show in the scene counter, so these are polled. One stale entry is
    // enough, because SyncColliders looks at all of them.
    for (ColliderEntry* e : meshEntries)
        if (Stale(e)) {
            meshChanged = true;
            break;
        }
    if (meshChanged || Transform::sceneChangeCount() != syncedScene) SyncColliders();
}

}  // namespace engine::detail
