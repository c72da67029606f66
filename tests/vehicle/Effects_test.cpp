// Bike effects: the shared skid-mark mesh and its blocks, the brake lamps, the exhaust flash and
// the dust quantity, alone and on a bike that brakes.
#include "BikeRig.h"

#include "data/GameEnvironment.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"
#include "vehicle/BackfireController.h"
#include "vehicle/BrakeLightController.h"
#include "vehicle/ParticleController.h"
#include "vehicle/TireSkidController.h"
#include "vehicle/TireSkidManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

// Checks the effects a bike shows, first by themselves and then on a braking bike. Skid emitters
// share one mesh held by the manager: an emitter takes a block of vertices, writes quads into it
// as its wheel moves, and the manager passes the changed vertices to the mesh after the frame. An
// emitter needs its source and a block before it can lay a mark. The later tests step particles,
// the exhaust flash and the brake lamp and compare their state with the renderer or particle
// system they control.
class SkidMarks : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    GameObject* wheel = GameObject::Create("Wheel");
    TireSkidController emitter;

    // The emitter takes the first block, starting at vertex 0, so the tests can name vertices by
    // their absolute index.
    void SetUp() override {
        emitter.source = wheel->transform();
        emitter.TakeBlock();
    }
    void SkidTo(float z) {
        wheel->transform()->SetPosition(Vector3(0, 0, z));
        emitter.AddSkid();
    }
    TireSkidManager& manager() { return *TireSkidManager::instance(); }
    Vector3 Vertex(int i) const { return TireSkidManager::existing()->vertices[static_cast<std::size_t>(i)]; }
};

TEST_F(SkidMarks, TheMeshIsLaidOutAsQuadsOfTwoTriangles) {
    TireSkidManager& m = manager();
    // 400 quads of four vertices and six triangle indices each.
    ASSERT_EQ(m.vertices.size(), 1600u);
    ASSERT_EQ(m.triangles.size(), 2400u);
    // The first quad, one inside and the last. Quad 7 has its vertices at 28 to 31 and its indices
    // from 42 on, which begin 28, 30, 29.
    for (std::uint32_t q : {0u, 7u, 399u}) {
        const std::size_t t = 6 * q;
        EXPECT_EQ(m.triangles[t], 4 * q);
        EXPECT_EQ(m.triangles[t + 1], 4 * q + 2);
        EXPECT_EQ(m.triangles[t + 2], 4 * q + 1);
        EXPECT_EQ(m.triangles[t + 5], 4 * q + 3);
        EXPECT_EQ(m.UVs[4 * q + 3], engine::Vector2(1, 1));
    }
}

TEST_F(SkidMarks, ANewQuadEveryHalfMetreAndTheFarEdgeFollowsTheWheel) {
    for (int i = 0; i <= 29; ++i) SkidTo(static_cast<float>(i) / 10.0f);
    // Quads start at 0, 0.5, 1, 1.5, 2 and 2.5 m. The sixth begins at vertex 4 * 5 = 20, with its
    // near edge in 20 and 21 and its far edge in 22 and 23.
    EXPECT_EQ(emitter._polyIndex, 6) << "2.9 m of skid";
    // The last quad starts at 2.5 m and stretches to 2.9 m.
    const float lift = GameEnvironment::instance()->shadowHeight;
    EXPECT_NEAR(Vertex(20).z, 2.5f, 1e-4f);
    EXPECT_NEAR(Vertex(22).z, 2.9f, 1e-4f);
    EXPECT_NEAR(Vertex(22).y, lift, 1e-6f);
    // The width of the emitter is measured from the middle of the mark to one side.
    EXPECT_NEAR(Vertex(23).x - Vertex(22).x, 2 * emitter.width, 1e-5f);
    // The mesh takes the arrays after the frame; later only the rewritten vertices.
    tw.Step();
    EXPECT_FALSE(manager()._refresh);
    EXPECT_EQ(manager()._mesh->vertexCount(), 1600);
    EXPECT_EQ(manager()._mesh->triangles().size(), 2400u);
    const std::uint64_t uploaded = manager()._mesh->version();
    // 3.2 m is 0.7 m past the start of the sixth quad, so this step moves that quad's far edge (22
    // and 23) and opens a seventh in 24 to 27. The end of the changed range is exclusive, hence
    // 28.
    SkidTo(3.2f);
    tw.Step();
    int start = 0, end = 0;
    ASSERT_TRUE(manager()._mesh->ChangedVerticesSince(uploaded, start, end));
    EXPECT_EQ(start, 22);
    EXPECT_EQ(end, 28) << "the stretched edge and the new quad";
    EXPECT_EQ(manager()._mesh->vertices[24], Vertex(24));
}

TEST_F(SkidMarks, CloseStepsStretchTheQuadAndAnEndedStripStartsANewOne) {
    SkidTo(0);
    SkidTo(0.3f);
    EXPECT_EQ(emitter._polyIndex, 1);
    EXPECT_NEAR(Vertex(2).z, 0.3f, 1e-5f);
    // Ends the strip. Without this the wheel at 0.4 m would stretch the first quad again, being
    // less than half a metre from its start.
    emitter.Unactive();
    SkidTo(0.4f);
    EXPECT_EQ(emitter._polyIndex, 2) << "a new strip, though only 0.4 m from the last start";
    EXPECT_NEAR(Vertex(2).z, 0.3f, 1e-5f) << "the old strip is not joined to the new one";
    EXPECT_NEAR(Vertex(4).z, 0.4f, 1e-5f);
}

TEST_F(SkidMarks, AfterTwentyQuadsTheBlocksOldestQuadsAreReused) {
    // 21 positions half a metre apart open 21 quads, one more than a block holds. The last goes
    // back to the start of the block, and quad 20, at offset 4 * 19 = 76, keeps its 9.5 m.
    for (int i = 0; i <= 20; ++i) SkidTo(0.5f * static_cast<float>(i));
    EXPECT_EQ(emitter._polyIndex, 1);
    EXPECT_EQ(emitter._verticeIndex, emitter._baseVerticeIndex + 4);
    EXPECT_NEAR(Vertex(emitter._baseVerticeIndex).z, 10.0f, 1e-4f) << "quad 21 overwrote quad 1";
    EXPECT_NEAR(Vertex(emitter._baseVerticeIndex + 76).z, 9.5f, 1e-4f);
}

TEST_F(SkidMarks, BeyondTheLastBlockTheOldestIsTakenBackAndNothingOverflows) {
    // The fixture's emitter holds block 0; nineteen more fill the mesh.
    std::vector<std::unique_ptr<TireSkidController>> more;
    // A block is 20 quads of four vertices, so 20 blocks of 80 use up the 1600 vertices and the
    // next request has to take one from its owner.
    for (int i = 1; i < 20; ++i) {
        more.push_back(std::make_unique<TireSkidController>());
        more.back()->source = wheel->transform();
        more.back()->TakeBlock();
        EXPECT_EQ(more.back()->_baseVerticeIndex, 80 * i);
    }
    auto late = std::make_unique<TireSkidController>();
    late->source = wheel->transform();
    late->TakeBlock();
    EXPECT_EQ(late->_baseVerticeIndex, 0) << "the oldest block";
    EXPECT_FALSE(emitter._hasBlock);
    // The old owner writes nothing more; the new one writes in the block.
    const std::vector<Vector3> before = manager().vertices;
    SkidTo(3);
    EXPECT_EQ(manager().vertices, before);
    wheel->transform()->SetPosition(Vector3(0, 0, 7));
    late->AddSkid();
    EXPECT_NEAR(Vertex(0).z, 7.0f, 1e-5f);
    for (auto& e : more) e->ReleaseBlock();
    late->ReleaseBlock();
}

TEST(BikeSkidMarks, OnlyTheRaceCopyTakesBlocksAndABrakingBikeLaysMarks) {
    engine::testing::TestWorld tw{1.0f / 60.0f};
    bikerig::FlatRoad();
    // A garage model takes no block.
    MotorbikeController* shown = bikerig::MakeBike("Street300");
    shown->InitializeShow(Vector3::zero(), Vector3::zero(), false);
    ASSERT_NE(shown->modelOriginal->frontRearTireSkid.get(), nullptr);
    EXPECT_FALSE(shown->modelOriginal->frontRearTireSkid->frontTireBrakeSkid._hasBlock);

    // Two set-ups of one racer: the first race copy's blocks go with it.
    bikerig::Racer racer;
    racer.SetUp("Street300", true);
    MotorbikeController* b = racer.bike;
    // The second set-up replaces the race copy, so the skid controller is fetched after it and not
    // before.
    b->InitializePlay(Vector3(0, 0, -1500), Vector3::forward(), true);
    b->SetTurnOn(true);
    tw.Step();
    FrontRearTireSkidController* skid = b->model->frontRearTireSkid.get();
    ASSERT_NE(skid, nullptr);
    EXPECT_EQ(skid->transform()->parent(), nullptr) << "laid in the world, not on the bike";
    EXPECT_TRUE(skid->frontTireBrakeSkid._hasBlock);
    // Blocks are handed out in turn: the garage model took none, each race copy took two.
    EXPECT_EQ(skid->frontTireBrakeSkid._baseVerticeIndex, 4 * 40);
    // The first race copy held the blocks at vertices 0 and 80, so the second gets 160 for the
    // front wheel and 240 for the rear.
    EXPECT_EQ(skid->rearTireBrakeSkid._baseVerticeIndex, 4 * 60);

    racer.Go();
    racer.Pedal(1);
    tw.Step(60 * 4);
    ASSERT_GT(b->speed.now, 50.0f);
    EXPECT_TRUE(b->model->brakeLightOff->active());
    EXPECT_FALSE(b->model->brakeLightOn->active());
    racer.Pedal(-1);
    const float from = b->model->root->position().z;
    tw.Step(10);
    EXPECT_TRUE(b->model->brakeLightOn->active());
    EXPECT_FALSE(b->model->brakeLightOff->active());
    EXPECT_FLOAT_EQ(b->tireLock, 1.0f);
    // Full brake at speed: a strip of about 0.5 m quads behind each wheel.
    const TireSkidController& rear = skid->rearTireBrakeSkid;
    EXPECT_FALSE(rear._first);
    // A quad opens after at least half a metre, so the eighth starts 3.5 m or more behind the
    // first.
    EXPECT_GE(rear._polyIndex, 8);
    const Vector3 first = TireSkidManager::existing()->vertices[static_cast<std::size_t>(rear._baseVerticeIndex)];
    EXPECT_GT(first.z, from);
    // The strip must begin within 1.5 m of where the pedal changed, which leaves room for the
    // rider passing the brake on a little later.
    EXPECT_LT(first.z, from + 1.5f);
    EXPECT_NEAR(skid->brakeWidth(), MotorbikeController::TIRE_BRAKE_SKID_WIDTH, 1e-5f);
    EXPECT_TRUE(b->model->roadSkidDust->active());
    EXPECT_FLOAT_EQ(b->model->roadSkidDust->quantity(), 1.0f);
}

TEST(Particles, TheShownAmountFollowsAtItsFadeAndZeroSwitchesOffAtOnce) {
    engine::testing::TestWorld tw{1.0f / 60.0f};
    GameObject* go = GameObject::Create("Dust");
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->emission.rateOverDistance = engine::MinMaxCurve(2, 8);
    auto* c = go->AddComponent<ParticleController>();
    tw.Step();
    EXPECT_FALSE(c->active());
    c->SetQuantity(0.5f);
    EXPECT_TRUE(c->active());
    // The shown amount rises by 1 per second: 15 frames are 0.25 s and give 0.25, and 16 more pass
    // the 0.5 s needed to reach the target.
    tw.Step(15);
    EXPECT_NEAR(c->_quantityFollow.value, 0.25f, 0.02f);
    tw.Step(16);
    EXPECT_NEAR(c->_quantityFollow.value, 0.5f, 1e-5f) << "in full after 0.5 s";
    // The rates scale with the shown amount: half of 2 to 8 is 1 to 4.
    EXPECT_NEAR(p->emission.rateOverDistance.constantMax, 4, 1e-4f);
    EXPECT_NEAR(p->emission.rateOverDistance.constantMin, 1, 1e-4f);
    c->SetQuantity(0);
    tw.Step();
    EXPECT_FALSE(c->active());
    EXPECT_FALSE(go->activeSelf());
}

TEST(Backfire, ABurstFlashesThreeToFiveTimesAndASecondRequestStartsNoSecondBurst) {
    // A 5 ms step is finer than a flash, so one of 10 to 15 ms lasts two or three frames and can
    // be counted.
    engine::testing::TestWorld tw{0.005f};
    GameObject* go = GameObject::Create("Flash");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto* f = go->AddComponent<BackfireController>();
    f->_renderer = r;
    tw.Step();
    EXPECT_FALSE(r->enabled());
    f->SetActive(true);
    EXPECT_TRUE(r->enabled());
    int shown = 0;
    // 40 frames are 0.2 s, far more than the 75 ms of the longest burst, so a flash that never
    // ends leaves the loop and fails the check below.
    for (int i = 0; i < 40 && f->active(); ++i) {
        // Asks again while the burst is still running.
        if (i == 2) f->SetActive(true);
        tw.Step();
        ++shown;
        const Vector3 s = go->transform()->localScale();
        EXPECT_GE(s.z, 0.5f);
        EXPECT_LE(s.z, 2.5f);
    }
    EXPECT_FALSE(f->active());
    EXPECT_FALSE(r->enabled());
    // 3 to 5 flashes of 10 to 15 ms at 5 ms frames.
    EXPECT_GE(shown, 3 * 2);
    // Five flashes of three frames, with two frames to spare: 17 in all.
    EXPECT_LE(shown, 5 * 3 + 2);
}

TEST(BrakeLight, StartsAsItsRendererAndShowsOnlyOnChange) {
    engine::testing::TestWorld tw;
    GameObject* go = GameObject::Create("Lamp");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    // Switched off before the lamp is added, so the lamp has to take its starting state from the
    // renderer.
    r->SetEnabled(false);
    auto* l = go->AddComponent<BrakeLightController>();
    tw.Step();
    EXPECT_FALSE(l->active());
    l->SetActive(true);
    EXPECT_TRUE(r->enabled());
    // The renderer is switched off behind the lamp's back. The lamp still counts itself as on, so
    // the repeated request does not reach the renderer.
    r->SetEnabled(false);
    l->SetActive(true);
    EXPECT_FALSE(r->enabled()) << "no change, no touch";
}

}  // namespace
