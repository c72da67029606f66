#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

Rigidbody* Body(const std::string& name, Vector3 pos, float mass = 1, bool gravity = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    rb->SetAngularDrag(0);
    return rb;
}

class Bodies : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{0.02f};
};

TEST_F(Bodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step of a 2 kg body pushed by 10
    } cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10},
    };
    float x = 0;
    for (auto& c : cases) {
        Rigidbody* rb = Body("b", {x, 0, 0}, 2);
        x += 5;
        rb->AddForce({0, 0, 10}, c.mode);
        EXPECT_FLOAT_EQ(rb->velocity().z, 0);  // takes effect in the step
        tw.Step();
        EXPECT_NEAR(rb->velocity().z, c.expected, 1e-4f) << static_cast<int>(c.mode);
        tw.Step();
        EXPECT_NEAR(rb->velocity().z, c.expected, 1e-4f) << "applied once";
    }
}

TEST_F(Bodies, GravityMovesDynamicBodiesAndNotKinematicOnes) {
    Rigidbody* falling = Body("falling", {0, 10, 0}, 1, true);
    Rigidbody* held = Body("held", {5, 10, 0}, 1, true);
    held->SetIsKinematic(true);
    tw.Step(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    float y = falling->transform()->position().y;
    EXPECT_LT(y, 10 - 4.9f);
    EXPECT_GT(y, 10 - 5.1f);
    EXPECT_NEAR(held->transform()->position().y, 10, 1e-6f);
    // A kinematic body goes where its transform goes.
    held->transform()->SetPosition({5, 3, 0});
    tw.Step();
    EXPECT_NEAR(held->transform()->position().y, 3, 1e-6f);
}

TEST_F(Bodies, VelocitiesSetByHandAreKept) {
    Rigidbody* rb = Body("b", {0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    tw.Step(50);
    EXPECT_NEAR(rb->transform()->position().x, 1, 1e-3f);
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    tw.Step(5);
    EXPECT_NEAR(rb->transform()->position().x, 1, 1e-3f);
}

TEST_F(Bodies, ExplosionPushesByDistance) {
    // Radius 6: full force at the centre falling to nothing at 6 m.
    Rigidbody* near = Body("near", {2, 0, 0});
    Rigidbody* mid = Body("mid", {0, 0, 4});
    Rigidbody* far = Body("far", {-8, 0, 0});
    for (Rigidbody* rb : {near, mid, far}) rb->AddExplosionForce(12, Vector3::zero(), 6, 0, ForceMode::Impulse);
    tw.Step();
    EXPECT_NEAR(near->velocity().magnitude(), 12 * (1 - 2.0f / 6), 1e-3f);
    EXPECT_TRUE(near->velocity().normalized() == Vector3::right());
    EXPECT_NEAR(mid->velocity().magnitude(), 12 * (1 - 4.0f / 6), 1e-3f);
    EXPECT_TRUE(mid->velocity().normalized() == Vector3::forward());
    EXPECT_FLOAT_EQ(far->velocity().magnitude(), 0);
}

TEST_F(Bodies, ExplosionUpwardsModifierLiftsWithoutChangingStrength) {
    Rigidbody* rb = Body("b", {3, 0, 0});
    rb->AddExplosionForce(10, Vector3::zero(), 10, 3, ForceMode::VelocityChange);
    tw.Step();
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.magnitude(), 10 * (1 - 3.0f / 10), 1e-3f);
    // Seen from 3 m below the explosion the body lies at 45 degrees up.
    EXPECT_NEAR(v.x, v.y, 1e-3f);
    EXPECT_GT(v.y, 0);
    // Radius 0: full force at any distance.
    Rigidbody* far = Body("far", {0, 0, 100});
    far->AddExplosionForce(5, Vector3::zero(), 0, 0, ForceMode::VelocityChange);
    tw.Step();
    EXPECT_NEAR(far->velocity().z, 5, 1e-3f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForces) {
    Rigidbody* rb = Body("b", {0, 0, 0});
    rb->SetIsKinematic(true);
    rb->AddForce({0, 0, 100}, ForceMode::VelocityChange);
    tw.Step(5);
    EXPECT_NEAR(rb->transform()->position().z, 0, 1e-6f);
    // Becoming dynamic later does not replay the force.
    rb->SetIsKinematic(false);
    tw.Step(5);
    EXPECT_NEAR(rb->transform()->position().z, 0, 1e-6f);
}

TEST_F(Bodies, FixedJointToTheWorldHolds) {
    Rigidbody* rb = Body("b", {0, 5, 0}, 1, true);
    rb->gameObject()->AddComponent<FixedJoint>();
    tw.Step(50);
    EXPECT_NEAR(rb->transform()->position().y, 5, 0.05f);
}

TEST_F(Bodies, HingeSwingsAboutItsAnchorAtFixedDistance) {
    // A pendulum: anchored 1 m above the body, turning about z, released sideways.
    Rigidbody* rb = Body("bob", {0, 4, 0}, 1, true);
    auto* hinge = rb->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 1, 0});
    hinge->SetAxis({0, 0, 1});
    rb->SetVelocity({3, 0, 0});
    float maxX = 0;
    for (int i = 0; i < 50; ++i) {
        tw.Step();
        Vector3 p = rb->transform()->position();
        EXPECT_NEAR(Vector3::Distance(p, {0, 5, 0}), 1, 0.05f);
        EXPECT_NEAR(p.z, 0, 0.01f);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX, 0.5f);
}

TEST_F(Bodies, CharacterJointChainStaysConnected) {
    Rigidbody* upper = Body("upper", {0, 5, 0}, 1, true);
    upper->gameObject()->AddComponent<FixedJoint>();
    Rigidbody* lower = Body("lower", {0, 4, 0}, 1, true);
    auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(upper);
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetAxis({0, 1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetSwingLimits(45, 45);
    lower->SetVelocity({4, 0, 0});
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        // The anchor point (0.5 above the lower body) stays 0.5 below the upper body.
        Vector3 anchorWorld = lower->transform()->TransformPoint({0, 0.5f, 0});
        EXPECT_NEAR(Vector3::Distance(anchorWorld, upper->transform()->position() + Vector3(0, -0.5f, 0)), 0, 0.06f);
    }
    // The cone limits the swing to 45 degrees from hanging straight down.
    Vector3 down = lower->transform()->position() - upper->transform()->position();
    EXPECT_LT(Vector3::Angle(down, Vector3::down()), 50);
}

TEST_F(Bodies, DestroyingAJointedBodyIsSafe) {
    Rigidbody* upper = Body("upper", {0, 5, 0}, 1, true);
    upper->gameObject()->AddComponent<FixedJoint>();
    Rigidbody* lower = Body("lower", {0, 4, 0}, 1, true);
    auto* hinge = lower->gameObject()->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(upper);
    tw.Step(5);
    Object::Destroy(upper->gameObject());
    tw.Step(20);
    // Without its connected body the joint holds to the world where it is.
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_NEAR(lower->transform()->position().y, 4, 0.05f);
    Object::Destroy(hinge);
    tw.Step(20);
    EXPECT_LT(lower->transform()->position().y, 3.5f);
}

TEST_F(Bodies, CenterOfMassFollowsTheColliders) {
    GameObject* go = GameObject::Create("b");
    go->transform()->SetPosition({1, 0, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 2, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    EXPECT_TRUE(rb->worldCenterOfMass() == Vector3(1, 2, 0)) << rb->worldCenterOfMass().ToString();
}

}  // namespace

namespace {

// The ragdoll's switch: kinematic bones posed by the rider, then thrown, then put back.
TEST_F(Bodies, KinematicAndBackLikeARagdoll) {
    GameObject* rider = GameObject::Create("rider");
    rider->transform()->SetPosition({0, 2, 0});
    GameObject* bone = GameObject::Create("bone", rider->transform());
    bone->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* col = bone->AddComponent<CapsuleCollider>();
    auto* rb = bone->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    col->SetEnabled(false);
    tw.Step(10);
    EXPECT_NEAR(bone->transform()->position().y, 2.5f, 1e-5f);  // follows the rider

    // Thrown: detached, dynamic, pushed.
    col->SetEnabled(true);
    bone->transform()->SetParent(nullptr);
    rb->SetIsKinematic(false);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->AddExplosionForce(20, {0, 2, -1}, 10, 2, ForceMode::Impulse);
    tw.Step(20);
    EXPECT_GT(bone->transform()->position().z, 0.5f);
    EXPECT_GT(rb->velocity().magnitude(), 0.1f);

    // Put back: kinematic again at rest, back in its recorded pose under the rider.
    col->SetEnabled(false);
    bone->transform()->SetParent(rider->transform());
    rb->SetIsKinematic(true);
    EXPECT_TRUE(rb->velocity() == Vector3::zero());
    bone->transform()->SetLocalPosition({0, 0.5f, 0});
    bone->transform()->SetLocalRotation(Quaternion::identity());
    tw.Step(5);
    EXPECT_NEAR(bone->transform()->position().y, 2.5f, 1e-5f);
    EXPECT_NEAR(bone->transform()->position().z, 0, 1e-5f);
    // And dynamic once more it starts from rest.
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    tw.Step(5);
    EXPECT_NEAR(bone->transform()->position().y, 2.5f, 1e-4f);
}

// Kinematic bones whose colliders are off (a ragdoll while the rider rides) pair with nothing,
// however they move through the road, a wall, a bike and its trigger box; switched on they do.
TEST_F(Bodies, BodiesWithoutAnEnabledColliderPairWithNothing) {
    GameObject* road = GameObject::Create("road");
    road->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 1, 3});
    wall->AddComponent<BoxCollider>()->SetSize({100, 3, 0.5f});
    Rigidbody* bike = Body("bike", {0, 1, 0});
    auto* trigger = bike->gameObject()->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({1.5f, 1, 4});
    auto* physics = engine::detail::PhysicsWorld::Current(true);
    ASSERT_NE(physics, nullptr);
    // The same drive, on through the wall, before and after the bones come.
    auto drive = [&] {
        std::vector<int> pairs;
        for (int i = 0; i < 40; ++i) {
            bike->transform()->SetPosition({0, 0.5f + 0.05f * i, 0.1f * i});
            tw.Step();
            pairs.push_back(physics->BroadphasePairs());
        }
        bike->transform()->SetPosition({0, 1, 0});
        tw.Step(3);
        return pairs;
    };
    const std::vector<int> withoutBones = drive();
    ASSERT_GT(*std::max_element(withoutBones.begin(), withoutBones.end()), 0);

    std::vector<CapsuleCollider*> colliders;
    for (int i = 0; i < 6; ++i) {
        GameObject* bone = GameObject::Create("bone", bike->transform());
        bone->transform()->SetLocalPosition({0.1f * i, 0.4f, 0});
        colliders.push_back(bone->AddComponent<CapsuleCollider>());
        colliders.back()->SetEnabled(false);
        bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    EXPECT_EQ(drive(), withoutBones);
    const int before = physics->BroadphasePairs();
    for (CapsuleCollider* c : colliders) c->SetEnabled(true);
    tw.Step();
    EXPECT_GT(physics->BroadphasePairs(), before);
}

}  // namespace

namespace {

// A body gliding at 1 m/s seen at 60 frames per second with 50 physics steps per second.
float LargestStepError(RigidbodyInterpolation mode) {
    engine::testing::TestWorld tw(1.0f / 60.0f);
    Rigidbody* rb = Body("glider", {0, 0, 0});
    rb->SetInterpolation(mode);
    rb->SetVelocity({1, 0, 0});
    tw.Step(10);
    float worst = 0;
    float last = rb->transform()->position().x;
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        float x = rb->transform()->position().x;
        worst = std::max(worst, std::fabs((x - last) - 1.0f / 60.0f));
        last = x;
    }
    return worst;
}

TEST(Interpolation, SmoothsMotionBetweenSteps) {
    EXPECT_GT(LargestStepError(RigidbodyInterpolation::None), 0.01f);
    EXPECT_LT(LargestStepError(RigidbodyInterpolation::Interpolate), 0.002f);
    EXPECT_LT(LargestStepError(RigidbodyInterpolation::Extrapolate), 0.002f);
}

TEST(Interpolation, ShownPoseIsNotATeleport) {
    engine::testing::TestWorld tw(1.0f / 60.0f);
    Rigidbody* rb = Body("glider", {0, 0, 0});
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    tw.StepSeconds(1.0f);
    // One second at 1 m/s, shown up to one step behind.
    EXPECT_NEAR(rb->transform()->position().x, 1.0f, 0.03f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // A hand move still teleports.
    rb->transform()->SetPosition({10, 0, 0});
    tw.Step();
    EXPECT_GT(rb->transform()->position().x, 9.99f);
    EXPECT_LT(rb->transform()->position().x, 10.05f);
}

}  // namespace
