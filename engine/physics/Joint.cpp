/*
 * Registers joints with the physics world for their lifetime and clones them: CopyBaseInto carries
 * the shared fields, then the hinge and character joints add their own limits.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// kind() is still pure virtual while this runs, so Add must not call it.
Joint::Joint() {
    if (auto* pw = detail::PhysicsWorld::Current(true)) pw->Add(this);
}

Joint::~Joint() {
    if (world_) world_->Remove(this);
}

void Joint::CopyBaseInto(Joint* target) const {
    // The clone joins to the same body as the source; nothing here redirects it to a copy of that
    // body.
    target->connectedBody_ = connectedBody_;
    target->anchor_ = anchor_;
    target->axis_ = axis_;
    target->enableCollision_ = enableCollision_;
}

Component* FixedJoint::CloneInto(GameObject* target) const {
    auto* j = target->AddComponent<FixedJoint>();
    CopyBaseInto(j);
    return j;
}

Component* HingeJoint::CloneInto(GameObject* target) const {
    auto* j = target->AddComponent<HingeJoint>();
    CopyBaseInto(j);
    j->useLimits_ = useLimits_;
    j->limits_ = limits_;
    return j;
}

Component* CharacterJoint::CloneInto(GameObject* target) const {
    auto* j = target->AddComponent<CharacterJoint>();
    CopyBaseInto(j);
    j->swingAxis_ = swingAxis_;
    j->lowTwist_ = lowTwist_;
    j->highTwist_ = highTwist_;
    j->swing1_ = swing1_;
    j->swing2_ = swing2_;
    return j;
}

}  // namespace engine
