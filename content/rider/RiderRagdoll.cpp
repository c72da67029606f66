/*
 * Builds the rider's ragdoll from a table with one entry per body. Each entry puts a collider and
 * a kinematic rigid body on its bone, then a joint to the closest ancestor that already has a
 * body. Limb capsules take their length from the bind-pose table, so the bones passed in must
 * follow that table's numbering. The controller is added to the model root last, when all the
 * bodies exist.
 */
#include "content/rider/RiderRagdoll.h"

#include "content/rider/RiderSkeleton.h"
#include "vehicle/BipManager.h"
#include "vehicle/RagdollController.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>

using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

// Every body weighs the same, so one impulse throws the rider as a whole instead of tearing the
// light limbs away from the trunk.
constexpr float kBodyMass = 7;

enum class Shape { Capsule, Box };

struct BodySpec {
    int bone;
    Shape shape;
    int toward;        // capsules: the child bone the capsule reaches (-1: use `size` and `center`)
    float radius;      // capsules
    Vector3 size;      // boxes; capsules without `toward`: (height, direction, 0)
    Vector3 center;
    float twist, swing1, swing2;  // joint limits, degrees
};

const std::vector<BodySpec>& Specs() {
    using B = BipManager;
    // Parents must come before their children, because the joint search finds only bodies already
    // added. A forearm listed ahead of its upper arm would be joined to the chest.
    static const std::vector<BodySpec> specs = {
        {B::BIP_PELVIS, Shape::Box, -1, 0, {0.30f, 0.30f, 0.20f}, {0, 0.12f, 0.03f}, 0, 0, 0},
        {B::BIP_L_THIGH, Shape::Capsule, B::BIP_L_CALF, 0.075f, {}, {}, 20, 50, 30},
        {B::BIP_L_CALF, Shape::Capsule, B::BIP_L_FOOT, 0.06f, {}, {}, 10, 60, 10},
        {B::BIP_R_THIGH, Shape::Capsule, B::BIP_R_CALF, 0.075f, {}, {}, 20, 50, 30},
        {B::BIP_R_CALF, Shape::Capsule, B::BIP_R_FOOT, 0.06f, {}, {}, 10, 60, 10},
        {B::BIP_SPINE2, Shape::Box, -1, 0, {0.34f, 0.30f, 0.20f}, {0, 0, 0.02f}, 15, 20, 20},
        {B::BIP_HEAD, Shape::Capsule, -1, 0.11f, {0.30f, 1, 0}, {0, 0.07f, 0.02f}, 40, 40, 20},
        {B::BIP_L_UPPERARM, Shape::Capsule, B::BIP_L_FOREARM, 0.05f, {}, {}, 40, 70, 40},
        {B::BIP_L_FOREARM, Shape::Capsule, B::BIP_L_HAND, 0.045f, {}, {}, 10, 70, 10},
        {B::BIP_R_UPPERARM, Shape::Capsule, B::BIP_R_FOREARM, 0.05f, {}, {}, 40, 70, 40},
        {B::BIP_R_FOREARM, Shape::Capsule, B::BIP_R_HAND, 0.045f, {}, {}, 10, 70, 10},
    };
    return specs;
}

// Ties go to x, then y. The thigh's segment (0, -0.12, 0.40) gives 2, the z axis.
int DominantAxis(Vector3 d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    return ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
}

}  // namespace

// Derived from the specs, so the list cannot drift from the bodies that are built.
const std::vector<int>& RiderRagdollBones() {
    static const std::vector<int> bones = [] {
        std::vector<int> b;
        for (const BodySpec& s : Specs()) b.push_back(s.bone);
        return b;
    }();
    return bones;
}

// `bones` is indexed by bone number and its entries are dereferenced unchecked, so the whole
// skeleton must exist first.
RagdollController* BuildRiderRagdoll(Transform* modelRoot, const std::vector<Transform*>& bones, engine::Animation* animation) {
    for (const BodySpec& s : Specs()) {
        Transform* bone = bones[static_cast<size_t>(s.bone)];
        engine::GameObject* go = bone->gameObject();
        // Boxes and the head, which have no child segment, keep up as their twist axis.
        Vector3 segment = Vector3::up();
        if (s.shape == Shape::Box) {
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetSize(s.size);
            box->SetCenter(s.center);
        } else {
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(s.radius);
            if (s.toward >= 0) {
                // A child's local position is the vector from this bone to it, so it can be used
                // directly in the collider's local space.
                segment = RiderBones()[static_cast<size_t>(s.toward)].position;
                capsule->SetCenter(segment * 0.5f);
                capsule->SetDirection(DominantAxis(segment));
                // One radius is added at each end so the round caps reach past the joints. The
                // thigh is about 0.418 long, giving 0.418 + 2 * 0.075 = 0.568.
                capsule->SetHeight(segment.magnitude() + 2 * s.radius);
            } else {
                capsule->SetCenter(s.center);
                // Here `size` is read as (height, direction): the head's (0.30, 1, 0) is a capsule
                // 0.30 high along y.
                capsule->SetDirection(static_cast<int>(s.size.y));
                capsule->SetHeight(s.size.x);
            }
        }
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(kBodyMass);
        body->SetDrag(0.05f);
        body->SetAngularDrag(0.5f);
        // Kinematic bodies ignore forces, so physics does not pull the rider apart while he is
        // being animated.
        body->SetIsKinematic(true);

        // Joined to the nearest body above; the pelvis hangs free.
        engine::Rigidbody* above = nullptr;
        // Bones without a body are passed over: a thigh skips the spine and finds the pelvis.
        // Stopping at modelRoot keeps a body outside the model from being picked.
        for (Transform* t = bone->parent(); t && t != modelRoot && !above; t = t->parent())
            above = t->GetComponent<engine::Rigidbody>();
        if (!above) continue;
        auto* joint = go->AddComponent<engine::CharacterJoint>();
        joint->SetConnectedBody(above);
        joint->SetAnchor(Vector3::zero());
        const Vector3 axis = segment.normalized();
        // The swing axis must be perpendicular to the twist axis. If the segment runs nearly along
        // x, this product is almost zero and normalizing it would be meaningless, so up is used
        // instead; no segment in the present table needs that.
        Vector3 swing = Vector3::Cross(axis, Vector3::right());
        if (swing.sqrMagnitude() < 1e-4f) swing = Vector3::Cross(axis, Vector3::up());
        joint->SetAxis(axis);
        joint->SetSwingAxis(swing.normalized());
        joint->SetTwistLimits(-s.twist, s.twist);
        joint->SetSwingLimits(s.swing1, s.swing2);
    }
    auto* ragdoll = modelRoot->gameObject()->AddComponent<RagdollController>();
    // The controller's rider is not known yet; BuildRider links it afterwards.
    ragdoll->animation = animation;
    return ragdoll;
}

}  // namespace content
