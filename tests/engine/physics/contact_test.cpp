/*
 * Checks which contact and trigger callbacks physics sends, to whom, in what order and with which
 * normals. Recorder turns the callbacks into short strings, and tests compare their folded
 * sequence, which keeps them independent of how many steps a contact lasts. The scenes start with
 * boxes on a ground, go on to mesh walls and bodies with child colliders, and end with a body
 * moved by hand and a change of layer during contact. Layers are part of the setup, because the
 * layer mask decides which pairs meet at all.
 */
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the physics callbacks it gets, folding repeated stays into one "stay*".
class Recorder : public Behaviour {
public:
    // Entries are a kind and the other object's name, such as "enter ground"; trigger kinds start
    // with a t.
    std::vector<std::string> events;
    // Normals of the contact points from enter, stay and exit, in the order reported.
    std::vector<Vector3> normals;
    // Counts collision and trigger stays together, unfolded, for tests that care how long a
    // contact lasted.
    int stays = 0;

    // Folds a run of equal stays into one entry. "enter box", "stay box", "stay box" becomes
    // "enter box,stay box*". Only neighbours are compared, so stays from two objects that take
    // turns remain separate, and a repeated enter is kept and fails the test.
    std::string Sequence() const {
        std::string out;
        for (size_t i = 0; i < events.size(); ++i) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            bool stay = events[i].rfind("stay", 0) == 0 || events[i].rfind("tstay", 0) == 0;
            if (stay && i > 0 && events[i - 1] == events[i]) continue;
            if (!out.empty()) out += ",";
            out += events[i] + (stay ? "*" : "");
        }
        return out;
    }
    void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
    void OnCollisionStay(const Collision& c) override { Record("stay", c); }
    void OnCollisionExit(const Collision& c) override { Record("exit", c); }
    void OnTriggerEnter(Collider* o) override { events.push_back("tenter " + o->gameObject()->name()); }
    void OnTriggerStay(Collider* o) override {
        events.push_back("tstay " + o->gameObject()->name());
        ++stays;
    }
    void OnTriggerExit(Collider* o) override { events.push_back("texit " + o->gameObject()->name()); }

private:
    // Shared by the three collision callbacks. Besides logging, it checks each contact point from
    // the receiver's side, so every test with a Recorder also tests the contact data.
    void Record(const std::string& what, const Collision& c) {
        events.push_back(what + " " + c.gameObject()->name());
        if (what == "stay") ++stays;
        for (auto& p : c.contacts) {
            normals.push_back(p.normal);
            // A failed ASSERT leaves this function only; the test goes on, marked as failed.
            ASSERT_TRUE(p.thisCollider);
            Collider* mine = p.thisCollider.get();
            // The receiver's own collider sits either on its object or on a child belonging to its
            // body. The second case is what a body with child colliders needs.
            EXPECT_TRUE(mine->gameObject() == gameObject() || mine->attachedRigidbody() == GetComponent<Rigidbody>());
            EXPECT_EQ(p.otherCollider.get(), c.collider.get());
        }
    }
};

// Makes a box collider centred on pos with no body, so it is static until the caller adds a
// Rigidbody.
GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

class Contacts : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{0.02f};  // one frame, one physics step
    GameObject* ground = nullptr;
    Recorder* groundLog = nullptr;

    void SetUp() override {
        // One metre thick and centred at -0.5, which puts the top at y = 0. A unit box therefore
        // rests with its centre at 0.5.
        ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20}, 11);
        groundLog = ground->AddComponent<Recorder>();
    }

    // A unit box with a dynamic body and a log. With the default layer 0 it collides with the
    // ground's layer 11.
    GameObject* Faller(const std::string& name, Vector3 pos, int layer = 0) {
        GameObject* go = Box(name, pos, {1, 1, 1}, layer);
        go->AddComponent<Rigidbody>();
        go->AddComponent<Recorder>();
        return go;
    }
};

TEST_F(Contacts, FallingBodyEntersOnceStaysWhileRestingExitsOnceWhenLifted) {
    GameObject* box = Faller("box", {0, 1.0f, 0});
    auto* log = box->GetComponent<Recorder>();
    // The box drops 0.5 m in about 0.32 s and rests for the remainder, some 30 steps, well over
    // the 10 stays asked for below.
    tw.StepSeconds(1.0f);
    EXPECT_EQ(log->Sequence(), "enter ground,stay ground*");
    EXPECT_EQ(groundLog->Sequence(), "enter box,stay box*");
    EXPECT_GT(log->stays, 10);
    // It rests on the ground with its bottom at y = 0.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // Normals point from the other collider towards the receiver.
    ASSERT_FALSE(log->normals.empty());
    for (Vector3 n : log->normals) EXPECT_TRUE(n == Vector3::up()) << n.ToString();
    for (Vector3 n : groundLog->normals) EXPECT_TRUE(n == Vector3::down()) << n.ToString();

    auto* rb = box->GetComponent<Rigidbody>();
    // Without gravity and with its velocity cleared, the box hangs where it is put, so the height
    // check at the end is exact.
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3::zero());
    box->transform()->SetPosition({0, 5, 0});  // moved by hand: the body teleports
    tw.Step(3);
    EXPECT_EQ(log->Sequence(), "enter ground,stay ground*,exit ground");
    EXPECT_EQ(groundLog->Sequence(), "enter box,stay box*,exit box");
    EXPECT_NEAR(box->transform()->position().y, 5, 1e-4f);
}

// More resting contacts than the world's pool of contact manifolds holds: the rest come from the
// heap and every body still lands and reports its contact.
TEST_F(Contacts, MoreContactsThanThePoolHoldsStillAllReport) {
    std::vector<Recorder*> logs;
    // 18 x 18 gives 324 boxes. At 1.1 m spacing the unit boxes stay 0.1 m apart and touch only the
    // ground, and the outermost reach 9.85 m, inside its 10 m half width.
    for (int x = 0; x < 18; ++x)
        for (int z = 0; z < 18; ++z)
            logs.push_back(Faller("box", {-9.35f + 1.1f * static_cast<float>(x), 0.6f, -9.35f + 1.1f * static_cast<float>(z)})
                               ->GetComponent<Recorder>());
    // Guards the premise: with 256 or fewer boxes the test would not leave the pool.
    ASSERT_GT(logs.size(), 256u);
    tw.StepSeconds(0.5f);
    int landed = 0;
    for (Recorder* log : logs) {
        // The exact sequence is required, so a box that lost its contact and landed again would
        // not count.
        landed += log->Sequence() == "enter ground,stay ground*" ? 1 : 0;
        EXPECT_NEAR(log->transform()->position().y, 0.5f, 0.02f);
    }
    EXPECT_EQ(landed, static_cast<int>(logs.size()));
}

TEST_F(Contacts, IgnoredLayerPairFallsThrough) {
    // The setting holds for the pair in either order; it is written as (0, 11) and read back as
    // (11, 0) further down.
    Physics::IgnoreLayerCollision(0, 11);
    GameObject* box = Faller("box", {0, 1.0f, 0});
    tw.StepSeconds(1.0f);
    EXPECT_TRUE(box->GetComponent<Recorder>()->events.empty());
    EXPECT_TRUE(groundLog->events.empty());
    // One second of free fall is about 4.9 m, so from y = 1 the box is far below the ground.
    EXPECT_LT(box->transform()->position().y, -2.0f);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 0));
    Physics::IgnoreLayerCollision(11, 0, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 11));
}

TEST_F(Contacts, RespawnImmunityLayerTouchesNothingByDefault) {
    // Layer 7 collides with nothing, and the pair is off from layer 9's side too. Layer 9 against
    // 10 stays on, which shows that the mask of 9 is not simply empty.
    EXPECT_EQ(Physics::GetLayerCollisionMask(7), 0);
    EXPECT_EQ(Physics::GetLayerCollisionMask(9) & (1 << 7), 0);
    EXPECT_NE(Physics::GetLayerCollisionMask(9) & (1 << 10), 0);
    GameObject* box = Faller("box", {0, 1.0f, 0}, 7);
    tw.StepSeconds(0.6f);
    EXPECT_TRUE(box->GetComponent<Recorder>()->events.empty());
    // Back on the bike layer it lands again.
    box->SetLayer(9);
    // Clears the speed gained while falling through the ground; otherwise the box would hit it
    // hard from its new place.
    box->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    box->transform()->SetPosition({0, 0.6f, 0});
    tw.Step(20);
    EXPECT_EQ(box->GetComponent<Recorder>()->Sequence(), "enter ground,stay ground*");
}

TEST_F(Contacts, TriggerPassedByAKinematicBody) {
    GameObject* gate = Box("gate", {0, 1, 5}, {4, 2, 0.2f}, 20);
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<Recorder>();
    GameObject* bike = Box("bike", {0, 1, 0}, {0.5f, 0.5f, 1}, 9);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* bikeLog = bike->AddComponent<Recorder>();
    // 0.25 m per step through a gate 0.2 m deep with a body 1 m long: about five steps inside.
    for (int i = 0; i < 40; ++i) {
        bike->transform()->Translate(0, 0, 0.25f, Space::World);
        tw.Step();
    }
    EXPECT_EQ(gateLog->Sequence(), "tenter bike,tstay bike*,texit bike");
    EXPECT_EQ(bikeLog->Sequence(), "tenter gate,tstay gate*,texit gate");
    EXPECT_GE(gateLog->stays, 3);
    // A kinematic body does not get contact events from static colliders, and keeps its height.
    EXPECT_NEAR(bike->transform()->position().y, 1, 1e-5f);
}

TEST_F(Contacts, StaticTriggerAndStaticColliderDoNotReport) {
    // The gate reaches from y = -1 to 1 and so overlaps the ground. Neither has a body, and a pair
    // of static colliders is not reported.
    GameObject* gate = Box("gate", {0, 0, 0}, {4, 2, 2}, 20);
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<Recorder>();
    tw.Step(5);
    EXPECT_TRUE(gateLog->events.empty());
    EXPECT_TRUE(groundLog->events.empty());
}

TEST_F(Contacts, DisablingTheOtherColliderEndsTheContact) {
    // Starts with its bottom exactly on the ground, so contact exists within the first steps.
    GameObject* box = Faller("box", {0, 0.5f, 0});
    auto* log = box->GetComponent<Recorder>();
    tw.Step(5);
    ASSERT_EQ(log->Sequence(), "enter ground,stay ground*");
    // The box does not move; the contact ends because its partner is gone from the simulation, and
    // the exit still has to arrive.
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    tw.Step(2);
    EXPECT_EQ(log->Sequence(), "enter ground,stay ground*,exit ground");
}

TEST_F(Contacts, DestroyingATouchingObjectIsSafe) {
    GameObject* box = Faller("box", {0, 0.5f, 0});
    tw.Step(5);
    ASSERT_FALSE(groundLog->events.empty());
    Object::Destroy(box);
    tw.Step();  // still there for this frame's step
    // Counted after the object's last step. Growth beyond this would mean a callback about a
    // destroyed box.
    size_t before = groundLog->events.size();
    EXPECT_EQ(groundLog->events.back(), "stay box");
    tw.Step(3);
    // The pair ends without calling back about an object that is gone.
    EXPECT_EQ(groundLog->events.size(), before);
}

TEST_F(Contacts, ChildColliderBelongsToTheParentBody) {
    GameObject* root = GameObject::Create("bike");
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<Recorder>();
    GameObject* body = GameObject::Create("body", root->transform());
    body->transform()->SetLocalPosition({0, 0, 0});
    body->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
    auto* bodyLog = body->AddComponent<Recorder>();
    tw.StepSeconds(1.0f);
    // Both the object with the body and the child with the collider hear of the contact.
    EXPECT_EQ(rootLog->Sequence(), "enter ground,stay ground*");
    EXPECT_EQ(bodyLog->Sequence(), "enter ground,stay ground*");
    // The child has no body of its own, so its collider is attached to the nearest one above it.
    EXPECT_EQ(body->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
    // The ground event names the body's collider, whose object is the child.
    EXPECT_EQ(groundLog->Sequence(), "enter body,stay body*");
}

}  // namespace

namespace {

std::shared_ptr<Mesh> Wall() {
    // A 10 x 4 wall in the plane z = 0, its face towards -z (where the bike comes from).
    auto m = std::make_shared<Mesh>("wall");
    m->vertices = {{-5, 0, 0}, {-5, 4, 0}, {5, 4, 0}, {5, 0, 0}};
    // Two triangles share the diagonal from corner 0 to corner 2. Their winding decides which way
    // the face looks, so swapping two indices would turn the normal round.
    m->triangles() = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    return m;
}

class MeshContacts : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{0.02f};
};

TEST_F(MeshContacts, BodyDrivenIntoAMeshWallGetsTheWallNormal) {
    // Checks the mesh itself first: if its face looked towards +z, the contact normal further down
    // would mean nothing.
    ASSERT_TRUE(Wall()->normals[0] == Vector3::back());
    GameObject* wall = GameObject::Create("wall");
    wall->SetLayer(10);
    wall->transform()->SetPosition({0, 0, 5});
    wall->AddComponent<MeshCollider>()->SetSharedMesh(Wall());
    GameObject* bike = Box("bike", {0, 1, 0}, {0.6f, 1, 2}, 9);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* log = bike->AddComponent<Recorder>();
    // The bike's nose starts at z = 1 and meets the wall at 5 after 0.8 s, leaving 0.7 s to show
    // that it is held there.
    rb->SetVelocity({0, 0, 5});
    tw.StepSeconds(1.5f);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "enter wall");
    ASSERT_FALSE(log->normals.empty());
    EXPECT_TRUE(log->normals.front() == Vector3::back()) << log->normals.front().ToString();
    // The wall stops it at its face.
    EXPECT_LT(bike->transform()->position().z, 5 - 1 + 0.05f);
}

TEST_F(MeshContacts, MeshTriggerReportsAPassingBody) {
    GameObject* line = GameObject::Create("finish line");
    line->SetLayer(20);
    line->transform()->SetPosition({0, 0, 3});
    auto* mc = line->AddComponent<MeshCollider>();
    mc->SetSharedMesh(Wall());
    mc->SetIsTrigger(true);
    auto* lineLog = line->AddComponent<Recorder>();
    GameObject* bike = Box("bike", {0, 1, 0}, {0.6f, 1, 2}, 9);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    // 8 m at 5 m/s. The bike's tail, 1 m behind its centre, is then well past the line at z = 3,
    // so the exit must have come.
    tw.StepSeconds(1.6f);
    EXPECT_EQ(lineLog->Sequence(), "tenter bike,tstay bike*,texit bike");
    // A trigger does not stop it.
    EXPECT_GT(bike->transform()->position().z, 7);
}

// A bike's trigger box carried through a mesh wall: it overlaps the wall for the steps its 1 m
// passes the plane, and nothing before, after or while it hovers just clear of it.
TEST_F(MeshContacts, TriggerBoxOfABodyPassesAMeshWall) {
    GameObject* wall = GameObject::Create("wall");
    wall->SetLayer(10);
    wall->transform()->SetPosition({0, 0, 3});
    wall->AddComponent<MeshCollider>()->SetSharedMesh(Wall());
    auto* wallLog = wall->AddComponent<Recorder>();
    GameObject* bike = GameObject::Create("bike");
    bike->SetLayer(9);
    bike->transform()->SetPosition({0, 1, 0});
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* cover = bike->AddComponent<BoxCollider>();
    cover->SetSize({0.5f, 0.5f, 1});
    cover->SetIsTrigger(true);
    auto* bikeLog = bike->AddComponent<Recorder>();
    // Frames whose latest event is a stay. After the exit the last entry is "texit wall", so
    // counting stops by itself.
    int inside = 0;
    for (int i = 0; i < 30; ++i) {
        bike->transform()->Translate(0, 0, 0.2f, Space::World);
        tw.Step();
        if (!bikeLog->events.empty() && bikeLog->events.back() == "tstay wall") ++inside;
    }
    EXPECT_EQ(bikeLog->Sequence(), "tenter wall,tstay wall*,texit wall");
    EXPECT_EQ(wallLog->Sequence(), "tenter bike,tstay bike*,texit bike");
    // A box 1 m long moving 0.2 m per step spans the plane for about five steps. The bounds leave
    // room for the first step, which reports an enter, and for rounding at the edges.
    EXPECT_GE(inside, 3);
    EXPECT_LE(inside, 6);

    // Just clear of the wall's face (beyond the contact offset), then touching it.
    bikeLog->events.clear();
    // The box's front is half a metre ahead of its centre, so it stops 5 cm before the wall's
    // plane here and reaches 1 cm through it in the second placement.
    bike->transform()->SetPosition({0, 1, 3 - 0.5f - 0.05f});
    tw.Step(3);
    EXPECT_TRUE(bikeLog->events.empty()) << bikeLog->Sequence();
    bike->transform()->SetPosition({0, 1, 3 - 0.5f + 0.01f});
    tw.Step(2);
    EXPECT_EQ(bikeLog->Sequence(), "tenter wall,tstay wall*");
}

TEST(CompoundContacts, EventNamesTheChildColliderThatTouches) {
    engine::testing::TestWorld tw{0.02f};
    // Covers x from -3 to -1 with its top at y = 0, so the right-hand box, centred at x = 2, has
    // nothing beneath it.
    Box("pad", {-2, -0.5f, 0}, {2, 1, 2}, 11);  // under the left part only
    GameObject* root = GameObject::Create("body");
    root->transform()->SetPosition({0, 0.5f, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* left = GameObject::Create("left", root->transform());
    left->transform()->SetLocalPosition({-2, 0, 0});
    left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("right", root->transform());
    right->transform()->SetLocalPosition({2, 0, 0});
    right->AddComponent<BoxCollider>();
    auto* leftLog = left->AddComponent<Recorder>();
    auto* rightLog = right->AddComponent<Recorder>();
    auto* rootLog = root->AddComponent<Recorder>();
    // Gravity is off, so this push is what brings the left box down onto the pad.
    rb->SetVelocity({0, -0.5f, 0});
    tw.Step(10);
    // (Struck on one side only, the body tips and may leave the pad again.)
    ASSERT_FALSE(leftLog->events.empty());
    EXPECT_EQ(leftLog->events.front(), "enter pad");
    EXPECT_TRUE(rightLog->events.empty());
    ASSERT_FALSE(rootLog->events.empty());
    // The body's own object has no collider but is told of its child's contact.
    EXPECT_EQ(rootLog->events.front(), "enter pad");
}

}  // namespace

namespace {

// The bike's way: the game moves the model every frame and clears the body's velocities at every
// physics step, so contacts report but never push it around for long.
class KinematicModelDriver : public Behaviour {
public:
    float speed = 10;  // m/s
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        // Contacts with the wall give a dynamic body velocity. Zeroing it before each physics step
        // keeps that from building up and carrying the model off course.
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    // Moves by frame time and not by physics step, so the body is set to a new place between
    // steps, regardless of what it touches.
    void Update() override { transform()->Translate(0, 0, speed * Time::deltaTime(), Space::World); }
};

TEST(DrivenModel, HandMovedDynamicBodyReportsTheWallItRunsInto) {
    engine::testing::TestWorld tw(1.0f / 60.0f);
    GameObject* wall = Box("wall", {0, 1, 6}, {10, 2, 0.5f}, 10);
    (void)wall;
    GameObject* bike = Box("bike", {0, 1, 0}, {0.6f, 1, 2}, 9);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetMass(300);
    rb->SetUseGravity(false);
    bike->AddComponent<KinematicModelDriver>();
    auto* log = bike->AddComponent<Recorder>();
    tw.StepSeconds(0.4f);  // 4 m: the nose (1 m ahead) is short of the wall face at 5.75
    EXPECT_TRUE(log->events.empty());
    EXPECT_NEAR(bike->transform()->position().z, 4, 0.2f);
    // The nose meets the face after 4.75 m, or 0.475 s, so the contact falls inside this second
    // stretch, which ends at 0.6 s.
    tw.StepSeconds(0.2f);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "enter wall");
    ASSERT_FALSE(log->normals.empty());
    EXPECT_TRUE(log->normals.front() == Vector3::back()) << log->normals.front().ToString();
    EXPECT_NEAR(bike->transform()->position().y, 1, 0.01f);
}

}  // namespace

namespace {

TEST(LayerSwitch, ImmunityWhileTouchingEndsTheContactAndItsSupport) {
    engine::testing::TestWorld tw{0.02f};
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, 11);
    GameObject* box = Box("box", {0, 0.5f, 0}, {1, 1, 1}, 9);
    box->AddComponent<Rigidbody>();
    auto* log = box->AddComponent<Recorder>();
    tw.Step(10);
    // The box must really be resting before the layer changes; otherwise there would be no contact
    // to end.
    ASSERT_EQ(log->Sequence(), "enter ground,stay ground*");
    // Layer 7 collides with nothing, so the existing contact has to be dropped in mid-touch, with
    // an exit, and not kept until the two part.
    box->SetLayer(7);
    // Half a second of free fall is about 1.2 m, which takes the centre from 0.5 to below zero.
    tw.Step(25);
    EXPECT_EQ(log->Sequence(), "enter ground,stay ground*,exit ground");
    EXPECT_LT(box->transform()->position().y, 0.0f);  // nothing holds it up any more
}

}  // namespace
