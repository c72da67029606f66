// The ragdoll: its recorded rest state, the switch both ways, a crash throwing the rider who falls
// and comes to rest on the road in one piece, the restore at respawn, and the respawn flicker.
#include "RiderRig.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "vehicle/RagdollDemo.h"
#include "vehicle/RagdollForceOverrider.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Rigidbody;
using engine::Vector3;
using riderrig::PastStartClip;
using riderrig::RiderRace;

namespace {

// One bad axis is enough to fail. NaN compares false with everything, so a broken body could pass
// through a running maximum unnoticed unless it is tested for directly.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The road is laid before the race is set up on it. No test starts thrown: the model comes out of
// SetUp animated, and a test that needs the riding pose runs PastStartClip first.
class Ragdoll : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RiderRace race;
    void SetUp() override {
        bikerig::FlatRoad();
        race.SetUp("Street300");
    }
    // Looked up through the rider's current model on each call. InitializePlay replaces that
    // model, so a reference taken before it must not be used after it.
    RagdollController& ragdoll() { return *race.rider->model->ragdoll; }
};

TEST_F(Ragdoll, TheModelRestsAnimatedWithItsBodiesRecorded) {
    RagdollController& r = ragdoll();
    ASSERT_EQ(r.bodies.size(), 11u);
    EXPECT_EQ(r.BodyRoot()->gameObject()->name(), "Bip Pelvis") << "the first body in hierarchy order";
    EXPECT_EQ(r.bodyRoot->gameObject()->name(), "Bip");
    EXPECT_EQ(r.rider.get(), race.rider);
    EXPECT_EQ(r.muscleTransforms.size(), r.bodies.size());
    // At rest the animation owns the bones: kinematic bodies follow their transforms, and the
    // disabled colliders cannot push against the bike.
    for (const auto& body : r.bodies) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->interpolation(), engine::RigidbodyInterpolation::None);
    }
    EXPECT_EQ(r.colliders.size(), 11u);
    for (const auto& c : r.colliders) EXPECT_FALSE(c->enabled());
    int joints = 0;
    // The comparison adds 0 or 1 per body. Eleven bodies with ten joints leave exactly one without
    // a joint, the root of the chain.
    for (const auto& body : r.bodies) joints += body->gameObject()->GetComponent<engine::CharacterJoint>() != nullptr;
    EXPECT_EQ(joints, 10) << "every body but the pelvis hangs from the one above";
}

TEST_F(Ragdoll, SwitchingOnTwiceIsSwitchingOnOnce) {
    PastStartClip(tw);
    RagdollController& r = ragdoll();
    engine::Transform* pelvis = r.BodyRoot();
    r.EnableRagdoll(true);
    // Taken after the first switch and compared after the second with no step between them, so
    // physics cannot have moved the pelvis. A difference could come only from the second call.
    const Vector3 at = pelvis->position();
    r.EnableRagdoll(true);
    EXPECT_EQ(pelvis->parent(), nullptr) << "thrown free of the bike";
    EXPECT_LT(Vector3::Distance(pelvis->position(), at), 1e-6f);
    EXPECT_TRUE(race.rider->stopIK);
    EXPECT_FALSE(r.animation->enabled());
    for (const auto& c : r.colliders) EXPECT_TRUE(c->enabled());
    // Free bodies move at the physics rate, so interpolation is turned on with the switch to
    // smooth them between physics steps. The rest state asks for None again.
    for (const auto& body : r.bodies) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    }
}

TEST_F(Ragdoll, ACrashThrowsTheRiderWhoComesToRestOnTheRoadInOnePieceAndIsRestoredAtRespawn) {
    PastStartClip(tw);
    RagdollController& r = ragdoll();
    MotorbikeModel* bikeModel = race.bike->model.get();
    // Head-on into a wall at 120 km/h: the impact the crash computes is the speed lost.
    const Vector3 contact = bikeModel->position.front->position();
    // The switch comes before the push, because until then the bodies are kinematic and an impulse
    // could not throw them. The contact point was read while the rider was still posed on the
    // bike.
    r.EnableRagdoll(true);
    r.AddExplosionForce(120, contact, engine::ForceMode::Impulse);

    float fastest = 0;
    engine::Transform* grip = bikeModel->leftHandPosition.get();
    engine::Transform* leftHand = race.bone(BipManager::BIP_L_HAND);
    // 480 steps, eight seconds at 60 steps a second: time enough to fly, land and settle before
    // the checks that follow the loop.
    for (int i = 0; i < 60 * 8; ++i) {
        tw.Step();
        for (const auto& body : r.bodies) {
            // Checked inside the loop, so the first step that breaks a body is the one reported.
            // It is fatal because the later distances and speeds would mean nothing.
            ASSERT_TRUE(Finite(body->transform()->position())) << body->gameObject()->name();
            // std::max keeps the old value when the new one is NaN, so the speed limits below
            // cannot stand in for the finiteness check above.
            fastest = std::max(fastest, body->velocity().magnitude());
        }
    }
    EXPECT_GT(fastest, 3.0f) << "the rider was thrown";
    EXPECT_LT(fastest, 40.0f) << "no body shot away";
    // While the pose work runs it keeps the hand within a millimetre or so of the grip, as the end
    // of this test checks. A gap of 0.2 shows that nothing pulls the hand back.
    EXPECT_GT(Vector3::Distance(leftHand->position(), grip->position()), 0.2f) << "no pose is written meanwhile";
    for (const auto& body : r.bodies) {
        const Vector3 p = body->transform()->position();
        SCOPED_TRACE(body->gameObject()->name());
        EXPECT_GT(p.y, bikerig::kGroundHeight - 0.05f) << "on the road, not through it";
        EXPECT_LT(p.y, bikerig::kGroundHeight + 0.8f) << "lying down";
        EXPECT_LT(body->velocity().magnitude(), 0.5f) << "at rest";
        // Joints held: each body stays within reach of the one it hangs from.
        if (auto* joint = body->gameObject()->GetComponent<engine::CharacterJoint>()) {
            const float reach = Vector3::Distance(joint->connectedBody()->transform()->position(), p);
            EXPECT_LT(reach, 0.75f);
        }
    }

    // Respawn: back in the recorded pose under the bike, posed again from there.
    r.EnableRagdoll(false);
    EXPECT_EQ(r.BodyRoot()->parent(), r.bodyRoot.get());
    // No step has run since the switch, so this reads the restore itself and not a pose written
    // over it. bodies and muscleTransforms are matched by index and must stay in the same order.
    // The record holds Euler angles, hence the conversion before the rotations are compared.
    for (size_t i = 0; i < r.bodies.size(); ++i) {
        engine::Transform* t = r.bodies[i]->transform();
        EXPECT_LT(Vector3::Distance(t->localPosition(), r.muscleTransforms[i].position), 1e-5f);
        EXPECT_TRUE(t->localRotation() == engine::Quaternion::Euler(r.muscleTransforms[i].rotation));
        EXPECT_TRUE(r.bodies[i]->isKinematic());
    }
    EXPECT_FALSE(race.rider->stopIK);
    EXPECT_TRUE(r.animation->enabled());
    for (const auto& c : r.colliders) EXPECT_FALSE(c->enabled());
    // A single frame must be enough to bring the hand back to the grip: respawn shows no frames of
    // catching up.
    tw.Step();
    EXPECT_LT(Vector3::Distance(leftHand->position(), grip->position()), 1e-3f) << "the pose work resumed";
}

// The controller must work on a model that has colliders and a clip player but no rigidbodies:
// BodyRoot is null, and each part of the switch that does not need a body still takes effect both
// ways.
TEST(RagdollBare, AModelWithoutBodiesOnlyTogglesItsSwitches) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::Create("Model");
    auto* clips = go->AddComponent<engine::Animation>();
    // Created before the controller is added. The collider is expected to be off with no frame run
    // in between, so it has to be found and disabled by then.
    auto* collider = engine::GameObject::Create("Part", go->transform())->AddComponent<engine::BoxCollider>();
    auto* riderObject = engine::GameObject::Create("Rider");
    auto* rider = riderObject->AddComponent<RiderController>();
    auto* r = go->AddComponent<RagdollController>();
    r->rider = rider;
    r->animation = clips;
    EXPECT_EQ(r->BodyRoot(), nullptr);
    EXPECT_FALSE(collider->enabled());
    r->EnableRagdoll(true);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(clips->enabled());
    EXPECT_TRUE(rider->stopIK);
    r->EnableRagdoll(false);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(clips->enabled());
    EXPECT_FALSE(rider->stopIK);
    // With an empty body list the call has no effect to measure. Returning normally is the whole
    // check.
    r->AddForce(Vector3(0, 10, 0), engine::ForceMode::Impulse);  // nothing to push
}

TEST(RagdollForce, TheOverriderPushesAlongItsArrowAndAddForceReachesEveryBody) {
    engine::testing::TestWorld tw(0.02f);
    auto* go = engine::GameObject::Create("Body");
    go->AddComponent<engine::SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // A mass other than 1 tells an impulse from a plain velocity change: 10 / 2 gives 5 m/s, where
    // ignoring the mass would give 10. Gravity is off so that the push is the one thing moving the
    // body.
    body->SetMass(2);
    auto* arrow = engine::GameObject::Create("Arrow");
    arrow->transform()->SetRotation(engine::Quaternion::Euler(Vector3(0, 90, 0)));  // forward is +x
    auto* overrider = go->AddComponent<RagdollForceOverrider>();
    overrider->body = body;
    overrider->arrow = arrow->transform();
    overrider->AddForce(10, engine::ForceMode::Impulse);
    tw.Step();
    EXPECT_NEAR(body->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
    // Clearing the arrow leaves the overrider half set up. The second push must then be reported
    // in the log, and the capture starts after the valid push so that it sees just this one.
    overrider->arrow.reset();
    engine::testing::LogCapture log;
    overrider->AddForce(10, engine::ForceMode::Impulse);
    EXPECT_TRUE(log.Contains("needs a body and an arrow"));
}

class Flicker : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RiderRace race;
    void SetUp() override {
        bikerig::FlatRoad();
        race.SetUp("Street300");
    }
    // Needs a suit material, which the rider has once InitPlayerView has run. The test for
    // computer riders therefore reads the shared material instead.
    float suitAlpha() { return race.rider->suitMaterial->GetFloat("_Alpha"); }
};

TEST_F(Flicker, ThePlayersRiderFlickersAndFadesBackIn) {
    RiderController* r = race.rider;
    r->InitPlayerView();
    ASSERT_TRUE(r->suitMaterial);
    EXPECT_EQ(r->suitMaterial->shader()->name, "Rider/Player");
    EXPECT_FLOAT_EQ(suitAlpha(), 1);
    auto* suitRenderer = r->model->suit->GetComponent<engine::Renderer>();
    EXPECT_EQ(suitRenderer->sharedMaterial(), r->suitMaterial) << "its own copy";
    // The lobby model keeps the other material, so fading the race copy leaves it untouched.
    EXPECT_NE(r->modelOriginal->suit->GetComponent<engine::Renderer>()->sharedMaterial(), r->suitMaterial);

    // Each call writes the curve's value for the given time directly, without easing from the
    // alpha left by the call before.
    for (float t : {0.0f, 0.5f, 1.25f, 7.0f}) {
        r->UpdateFlickering(t);
        EXPECT_FLOAT_EQ(suitAlpha(), r->flickeringCurve.Evaluate(t)) << t;
    }
    r->UpdateFlickering(0.5f);
    // Makes sure the suit is really faint at 0.5 s. Otherwise the return to 1 below would prove
    // nothing.
    ASSERT_LT(suitAlpha(), 0.5f);
    r->TurnOffFlickering();
    EXPECT_FLOAT_EQ(suitAlpha(), 1);

    r->UpdateFlickering(0.5f);  // faint
    const float start = suitAlpha();
    auto handle = r->StartCoroutine(r->TurnOffFlickeringSlowly());
    // After 0.3 s the fade must be under way but unfinished; after 1.3 s in total it must have
    // reached exactly 1 and the coroutine must have ended.
    tw.StepSeconds(0.3f);
    EXPECT_GT(suitAlpha(), start);
    EXPECT_LT(suitAlpha(), 1);
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(suitAlpha(), 1);
    EXPECT_TRUE(handle.isDone());

    // Fully faded: the slow turn-off ends at once.
    r->suitMaterial->SetFloat("_Alpha", 0);
    // Checked without a step: the coroutine has to finish during its first run, inside
    // StartCoroutine.
    handle = r->StartCoroutine(r->TurnOffFlickeringSlowly());
    EXPECT_TRUE(handle.isDone());
}

// Sampled every 0.05 s over twenty seconds. Strictly above zero matters to the slow turn-off too,
// which ends at once when it starts from an alpha of 0.
TEST_F(Flicker, TheFlickerCurveNeverHidesTheRider) {
    for (float t = 0; t <= 20; t += 0.05f) EXPECT_GT(race.rider->flickeringCurve.Evaluate(t), 0.0f) << t;
}

// InitPlayerView is not called, so the suit still uses the shared material. Both the material and
// its alpha must be unchanged, since a write to it would show on everything else that uses it.
TEST_F(Flicker, ComputerRidersNeverFlicker) {
    RiderController* r = race.rider;
    auto* suitRenderer = r->model->suit->GetComponent<engine::Renderer>();
    const auto shared = suitRenderer->sharedMaterial();
    const float alpha = shared->GetFloat("_Alpha");
    r->UpdateFlickering(0.5f);
    r->TurnOffFlickering();
    auto handle = r->StartCoroutine(r->TurnOffFlickeringSlowly());
    EXPECT_TRUE(handle.isDone()) << "no suit material: nothing to fade";
    EXPECT_EQ(suitRenderer->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), alpha);
}

}  // namespace

namespace {

TEST(RagdollDemoScene, ShowsTheRiderIdlingWithACopyOfTheHelmet) {
    engine::testing::TestWorld tw;
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializeShow(Vector3::zero(), Vector3::zero(), true);
    RiderController* rider = riderrig::MakeRider();
    auto* helmet = engine::GameObject::Create("Demo Helmet");
    auto* demo = engine::GameObject::Create("Demo")->AddComponent<RagdollDemo>();
    demo->rider = rider;
    demo->motorbike = bike;
    demo->helmet = helmet;
    // The demo gets its references after AddComponent, so its setup must take place in these
    // frames.
    tw.Step(2);
    EXPECT_TRUE(rider->modelOriginal->clipPlayer()->IsPlaying("Idle Base1"));
    engine::GameObject* worn = rider->modelOriginal->helmet.get();
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn, helmet) << "a copy";
    EXPECT_EQ(worn->transform()->parent(), rider->modelOriginal->helmetPosition.get());
    // The source helmet stays unparented: only its copy is attached to the rider.
    EXPECT_TRUE(helmet->transform()->parent() == nullptr);
}

}  // namespace

namespace {

TEST_F(Ragdoll, AThrownBodyGoesWithItsModel) {
    PastStartClip(tw);
    ragdoll().EnableRagdoll(true);
    // Held as a Ref because it is tested after the object is destroyed, when a raw pointer would
    // dangle. The thrown pelvis has no parent, so destroying the model does not take it along by
    // hierarchy.
    engine::Ref<engine::Transform> pelvis = ragdoll().BodyRoot();
    tw.Step(5);
    // A new race destroys the old race copy, which no longer holds the thrown chain.
    race.rider->InitializePlay(race.bike);
    tw.Step(2);  // the chain's own destroy is asked for while the model goes, so it goes a frame later
    EXPECT_FALSE(pelvis);
    EXPECT_TRUE(race.rider->model);
}

}  // namespace
