// Bullet-backed simulation. Every collider without a body, and every trigger, is a collision
// object of its own; the solid colliders of a Rigidbody are children of that body's compound
// shape.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine::detail {

// Sets up the Bullet world and manages which scene components belong to it. Current finds the
// simulation of the current World in a registry, or creates it and hooks it into the frame loop.
// The Add and Remove overloads pair each collider, body or joint with an entry owned by the Impl,
// and set or clear the component's pointers back to it. Adding only registers an entry; Bullet
// objects are left to later syncing.
PhysicsWorld::Impl::Impl() {
    ++instances;
    dispatcher = std::make_unique<Dispatcher>(&config, this);
    dispatcher->setNearCallback(&NearCallback);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet's own default gravity is not zero, so it has to be switched off explicitly.
    world->setGravity(btVector3(0, 0, 0));
}

// The entries are declared after world and so are destroyed before it; everything is taken out
// here first, or world would hold dangling pointers. Constraints go first because they refer to
// bodies.
PhysicsWorld::Impl::~Impl() {
    --instances;
    for (auto& j : joints) RemoveConstraint(j.get());
    for (auto& b : bodies)
        if (b->inWorld) world->removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->object) world->removeCollisionObject(c->object.get());
}

namespace {
// Holds plain pointers and owns nothing; the PhysicsWorld destructor removes its own entry.
std::unordered_map<World*, PhysicsWorld*>& Registry() {
    static std::unordered_map<World*, PhysicsWorld*> r;
    return r;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World* w) : impl_(std::make_unique<Impl>()) {
    impl_->owner = w;
    impl_->self = this;
}

// Components may outlive the simulation, so their back pointers are cleared while the entries
// still exist.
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
    // A World that is shut down gets no new simulation, though one already registered is still
    // returned above.
    if (!create || w->isShutDown()) return nullptr;
    // The hook owns the simulation, so it goes when the World drops its hooks.
    std::shared_ptr<PhysicsWorld> pw(new PhysicsWorld(w));
    r[w] = pw.get();
    // Both hooks capture pw, so the simulation lives until the last of them is gone.
    w->SetSubsystem(FrameSubsystem::PhysicsStep, [pw]() { pw->Step(Time::fixedDeltaTime()); });
    // After the frame's physics steps and before Update: interpolated poses.
    w->SetSubsystem(FrameSubsystem::PhysicsPoses, [pw]() { pw->impl_->Interpolate(); });
    return pw.get();
}

// A collider must be added once only, since Remove drops just the first entry that matches.
void PhysicsWorld::Add(Collider* c) {
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->order = impl_->nextOrder++;
    c->world_ = this;
    c->entry_ = e.get();
    impl_->colliders.push_back(std::move(e));
    Transform::NoteSceneChange();
}

void PhysicsWorld::Remove(Collider* c) {
    auto& list = impl_->colliders;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->collider == c) {
            // The mirror also keeps raw pointers to the entry, so it is torn down and unlisted
            // before the erase frees it.
            impl_->Teardown(it->get());
            impl_->Unlist(it->get());
            std::erase(impl_->meshEntries, it->get());
            list.erase(it);
            break;
        }
    c->world_ = nullptr;
    c->entry_ = nullptr;
    Transform::NoteSceneChange();
}

void PhysicsWorld::Add(Rigidbody* b) {
    auto e = std::make_unique<BodyEntry>();
    e->rb = b;
    b->world_ = this;
    b->entry_ = e.get();
    impl_->bodies.push_back(std::move(e));
    ++impl_->bodyEpoch;  // attachments change: every collider looks for its body again
    Transform::NoteSceneChange();
}

void PhysicsWorld::Remove(Rigidbody* b) {
    auto& list = impl_->bodies;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->rb == b) {
            BodyEntry* e = it->get();
            impl_->RemoveBody(e);
            // The colliders stay registered when their body goes. Each is detached and marked
            // unbuilt, so that it no longer points to the freed entry and gets built anew.
            for (ColliderEntry* c : e->children) {
                c->inCompound = false;
                c->bodyEntry = nullptr;
                c->built = false;
            }
            list.erase(it);
            break;
        }
    // Colliders remember the epoch they last saw, so one that stored 5 finds 6 and looks for its
    // body again.
    ++impl_->bodyEpoch;
    Transform::NoteSceneChange();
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
            // The constraint has to leave the Bullet world before erasing the entry destroys it.
            impl_->RemoveConstraint(it->get());
            list.erase(it);
            break;
        }
    j->world_ = nullptr;
    j->entry_ = nullptr;
}

void PhysicsWorld::Sync() {
    // Does nothing during a step, so a call made from inside one can't rebuild objects that Bullet
    // is working on.
    if (!impl_->stepping) impl_->Sync();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

// Counts overlapping boxes, so a pair may be included without its shapes touching.
int PhysicsWorld::BroadphasePairs() const { return impl_->world->getPairCache()->getNumOverlappingPairs(); }

}  // namespace engine::detail
