// The bike on the ground: slopes and banking at two frame steps, a jump that falls and lands, a
// bike that leaves the track, the surfaces' resistance and the landing heave.
#include "BikeRig.h"

#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using bikerig::Racer;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Checks how a simulated bike meets the ground, by driving a Racer over box colliders and reading
// the controller's state after each world step. Slab builds those boxes, and the layer passed to
// it decides which surface the bike finds. GroundUnder measures the ground by a ray of its own, so
// wheel heights are not judged by the bike's own figures. The bike tests create the world and the
// ground before the racer's set-up, and step only afterwards. One test leaves the bike out and
// feeds the resistance counters by hand.
GameObject* Slab(Vector3 centre, Vector3 size, Vector3 euler, int layer = bikerig::kNormalLayer) {
    GameObject* g = GameObject::Create("Slab");
    g->SetLayer(layer);
    g->transform()->SetPositionAndRotation(centre, Quaternion::Euler(euler));
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

// Height of the ground straight under a point.
float GroundUnder(Vector3 p) {
    // The ray starts 20 above the point, so a wheel that has sunk into the ground is still
    // measured against the surface over it. It reaches 80 below the point, and the mask 0xF800 has
    // bits 11 to 15 set. A miss returns a huge negative height, which makes the caller's gap fail
    // its limit instead of passing unnoticed.
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p + Vector3(0, 20, 0), Vector3::down(), hit, 100, 0xF800)) return -1e9f;
    return hit.point.y;
}

struct Surface {
    const char* name;
    float step;
    Vector3 euler;  // of the slab the bike drives on
    // Steering held for the whole run; only the banked cases use a value other than 0.
    float handle;
};

class OnTheSurface : public ::testing::TestWithParam<Surface> {};

TEST_P(OnTheSurface, BothWheelsStayOnItNeitherSinkingNorFloating) {
    const Surface c = GetParam();
    // The world takes its frame step from the case, so the same surface is driven at both frame
    // rates.
    engine::testing::TestWorld tw{c.step};
    // The slab's top face passes through (0, 0, 0).
    GameObject* slab = Slab(Vector3::zero(), Vector3(3000, 1, 3000), c.euler);
    // Half the thickness is taken off along the slab's own up axis, not the world's, so the top
    // face meets the origin at any tilt. With a bank of 12 degrees the centre moves to about
    // (0.10, -0.49, 0).
    slab->transform()->SetPosition(slab->transform()->up() * -0.5f);
    Racer racer;
    racer.SetUp("Street300", false, Vector3(0, 0, -60));
    racer.Go();
    racer.Pedal(1);
    racer.driver->Send(InputController::InputCode::Handle, c.handle);
    MotorbikeController* b = racer.bike;
    float worst = 0;
    // Dividing by the step gives both frame rates about eight seconds of riding, some 480 frames
    // at 1/60 and 240 at 1/30.
    for (int i = 0; i < static_cast<int>(8 / c.step); ++i) {
        tw.Step();
        const Vector3 rear = b->model->root->position();
        const Vector3 front = b->model->position.frontWheelBottom->position();
        // The absolute gap of either wheel counts, so sinking and floating fail alike, and one bad
        // frame is enough because the maximum is kept.
        worst = std::max({worst, std::fabs(rear.y - GroundUnder(rear)), std::fabs(front.y - GroundUnder(front))});
        // 3 means both wheels touch; 0, used by the jump below, means neither does.
        ASSERT_EQ(b->wheelOnGround, 3) << c.name << " frame " << i;
    }
    // Guards against a run that keeps its contact only because the bike hardly moved.
    EXPECT_GT(b->speed.now, 40.0f) << c.name;
    EXPECT_LT(worst, 0.02f) << c.name;
    EXPECT_EQ(b->gravity, 0.0f) << c.name;
}

// Each surface appears at both steps. A negative x angle raises the road ahead of a bike driving
// toward +z, a positive one lowers it.
INSTANTIATE_TEST_SUITE_P(SlopesAndBanks, OnTheSurface,
                         ::testing::Values(Surface{"uphill 1/60", 1 / 60.0f, Vector3(-8, 0, 0), 0},
                                           Surface{"uphill 1/30", 1 / 30.0f, Vector3(-8, 0, 0), 0},
                                           Surface{"downhill 1/60", 1 / 60.0f, Vector3(6, 0, 0), 0},
                                           Surface{"downhill 1/30", 1 / 30.0f, Vector3(6, 0, 0), 0},
                                           Surface{"banked curve 1/60", 1 / 60.0f, Vector3(0, 0, 12), -0.4f},
                                           Surface{"banked curve 1/30", 1 / 30.0f, Vector3(0, 0, 12), -0.4f}));

class Ground : public ::testing::Test {
protected:
    // Declared before the racer, so the world is built first and destroyed last. At this step 60
    // frames are one second, which the loop counts below rely on.
    engine::testing::TestWorld tw{1.0f / 60.0f};
    Racer racer;
};

TEST_F(Ground, AJumpOffARampFallsAndLandsFlat) {
    bikerig::FlatRoad();
    // A 12-degree ramp rising to about 2 m above the road.
    const float length = 10;
    // Half the ramp's rise is sin 12° x 5 = 1.04, so the centre sits 0.54 above the road. That
    // puts the low edge of the top face about 1 cm under the road, leaving no step to hit, and the
    // high edge about 2.07 above it.
    Slab(Vector3(0, bikerig::kGroundHeight + std::sin(12 * 0.0174533f) * length * 0.5f - 0.5f, -20),
         Vector3(6, 1, length), Vector3(-12, 0, 0));
    racer.SetUp("Street300", false, Vector3(0, 0, -150));
    racer.Go();
    racer.Pedal(1);
    MotorbikeController* b = racer.bike;
    bool flew = false, landed = false;
    float highest = 0;
    float fallSpeed = 0;
    for (int i = 0; i < 60 * 20 && !landed; ++i) {
        tw.Step();
        const float y = b->model->root->position().y;
        // Only a frame with both wheels off counts as flight. Riding up the ramp also reports 3,
        // so a landing is accepted only once flew is set.
        if (b->wheelOnGround == 0) {
            flew = true;
            highest = std::max(highest, y);
            // The peak has to be kept during the flight, because gravity is back at 0 once the
            // bike has settled.
            fallSpeed = std::max(fallSpeed, b->gravity);
        } else if (flew && b->wheelOnGround == 3) {
            landed = true;
        }
        ASSERT_GE(y, bikerig::kGroundHeight - 1e-3f) << "never below the road, frame " << i;
    }
    ASSERT_TRUE(flew);
    ASSERT_TRUE(landed);
    EXPECT_GT(highest, bikerig::kGroundHeight + 1.5f);
    EXPECT_GT(fallSpeed, 1.0f) << "gravity gathered in the air";
    // Half a second to settle before the resting values are read.
    tw.Step(30);
    EXPECT_EQ(b->wheelOnGround, 3);
    EXPECT_EQ(b->gravity, 0.0f);
    EXPECT_NEAR(b->model->root->position().y, bikerig::kGroundHeight, 1e-3f);
    EXPECT_NEAR(b->model->position.frontWheelBottom->position().y, bikerig::kGroundHeight, 1e-2f);
}

TEST_F(Ground, WithNothingBelowTheBikeFallsWithItsNoseEasingDown) {
    Slab(Vector3(0, 2, -1500), Vector3(6, 1, 6), Vector3::zero());
    racer.SetUp("Street300", false, Vector3(0, 0, -1500));
    MotorbikeController* b = racer.bike;
    // Take the ground away.
    engine::Object::DestroyImmediate(engine::GameObject::Find("Slab"));
    float before = b->model->root->position().y;
    float drop = 0;
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        const float y = b->model->root->position().y;
        // before - y is this frame's drop, compared with the previous frame's. The small tolerance
        // absorbs float rounding in the positions.
        EXPECT_GT(before - y, drop - 1e-5f) << "falls faster every frame";
        drop = before - y;
        before = y;
    }
    EXPECT_EQ(b->wheelOnGround, 0);
    // One second of 9.81 gives about 9.97 with one extra step counted; the margin of 0.2 is a
    // little more than one step's gain of 0.16.
    EXPECT_NEAR(b->gravity, 9.81f * 61 / 60.0f, 0.2f);
    // 2 degrees per second toward 20 nose down.
    float pitch = b->model->root->localEulerAngles().x;
    // Euler angles may come back as 0 to 360, so a nose one degree up would read 359; this turns
    // it into -1.
    if (pitch > 180) pitch -= 360;
    EXPECT_NEAR(pitch, 2.0f, 0.1f);
}

TEST_F(Ground, ABikeThatLeavesTheTrackIsPutBackOnItOnceFarBelow) {
    // A short platform with nothing beyond it.
    Slab(Vector3(0, 2, 0), Vector3(8, 1, 60), Vector3::zero());
    racer.SetUp("Street300", false, Vector3(0, 0, -25));
    racer.Go();
    racer.Pedal(1);
    MotorbikeController* b = racer.bike;
    float lowest = 1e9f;
    bool recovered = false;
    for (int i = 0; i < 60 * 20; ++i) {
        tw.Step();
        lowest = std::min(lowest, b->model->root->position().y);
        // The throttle is released as soon as recovery begins, otherwise the bike would drive off
        // the platform's end again. The loop then runs on until recovery is over.
        if (b->model->recovering()) {
            racer.Pedal(0);
            recovered = true;
        }
        if (recovered && !b->model->recovering()) break;
    }
    ASSERT_TRUE(recovered);
    // The platform's top is at 2.5. With the 20 m named in the message, the bike must not get
    // below 2.5 - 20 - 2 = -19.5, the last 2 being slack for the frames in which it is noticed.
    EXPECT_GT(lowest, 2.5f - MotorbikeModel::FALL_RECOVERY_DEPTH - 2) << "put back soon after 20 m";
    tw.Step(60);
    EXPECT_EQ(b->wheelOnGround, 3) << "back on the platform";
    EXPECT_NEAR(b->model->root->position().y, 2.5f, 1e-3f);
    // Recovery must end with the bike able to crash again and on its usual layer.
    EXPECT_TRUE(b->model->canCrash);
    EXPECT_EQ(b->model->gameObject()->layer(), MotorbikeModel::BIKE_LAYER);
}

TEST_F(Ground, DirtSlowsTheBikeGraduallyAndWearsOffOnAsphalt) {
    Slab(Vector3(-30, 2, 0), Vector3(20, 1, 3000), Vector3::zero(), bikerig::kNormalLayer);
    // The two roads are 20 wide around x = -30 and x = 30, so they do not touch. Layer 14 is the
    // one the bike reads as dirt.
    Slab(Vector3(30, 2, 0), Vector3(20, 1, 3000), Vector3::zero(), 14);
    Racer asphalt, dirt;
    asphalt.SetUp("Street300", false, Vector3(-30, 0, -1400));
    dirt.SetUp("Street300", false, Vector3(30, 0, -1400));
    for (Racer* r : {&asphalt, &dirt}) {
        r->Go();
        r->Pedal(1);
    }
    tw.Step(60 * 15);
    MotorbikeController* a = asphalt.bike;
    MotorbikeController* d = dirt.bike;
    EXPECT_EQ(a->road, MotorbikeController::RoadType::Normal);
    EXPECT_EQ(d->road, MotorbikeController::RoadType::Dirt);
    // Entering is counted once, however many frames are spent on the surface.
    EXPECT_EQ(d->roadDirtEnterCount, 1);
    EXPECT_FLOAT_EQ(d->roadDirtResistance.resistance, 1.0f) << "more than 30 m of dirt";
    EXPECT_FLOAT_EQ(d->roadDirtResistance.distance, 100.0f);
    EXPECT_FLOAT_EQ(d->v->r_roadResistance.moveResistanceOffset, 0.2f);
    EXPECT_FLOAT_EQ(d->v->r_roadResistance.handleResistanceOffset, -0.5f);
    EXPECT_FLOAT_EQ(d->v->r_roadResistance.curveResistanceOffset, -100.0f);
    EXPECT_FLOAT_EQ(d->v->r_roadResistanceSubRoadCurb, 1.0f);
    EXPECT_FLOAT_EQ(a->v->r_roadResistance.resistance, 0.0f);
    EXPECT_LT(d->speed.now, a->speed.now - 20) << "dirt holds the bike back";

    // Onto asphalt: the effect wears off over distance, at twice the rate it grew.
    Slab(Vector3(30, 2.001f, 0), Vector3(20, 1, 3000), Vector3::zero(), bikerig::kNormalLayer);
    // The new slab's top is 1 mm above the dirt's, so it covers the dirt without that slab being
    // removed.
    tw.Step(2);
    EXPECT_EQ(d->road, MotorbikeController::RoadType::Normal);
    const float left = d->roadDirtResistance.distance;
    // At twice the rate, losing less than 10 from 100 means less than 5 m ridden in these two
    // frames.
    EXPECT_GT(left, 90.0f);
    tw.Step(60 * 5);
    EXPECT_EQ(d->roadDirtResistance.resistance, 0.0f);
    EXPECT_EQ(d->v->r_roadResistance.moveResistanceOffset, 0.0f);
}

TEST(RoadDistanceResistance, GrowsWithDistanceAndDecaysAtItsRate) {
    engine::testing::TestWorld tw;
    MotorbikeController::RoadDistanceResistance r;
    r.overflowDistance = 30;
    r.limitDistance = 100;
    r.reduce = 2;
    r.moveResistance = 0.2f;
    MotorbikeController::Speed s;
    // An update covers uNow_mms x ratio, so a ratio of 1 rides 3.
    s.uNow_mms = 3;
    struct Step {
        float ratio;
        bool reduce;
        float distance, resistance;
    };
    // Rows run in order on one object, each starting from the distance the last one left.
    // Resistance is distance / 30, at most 1: 6 gives 0.2 and 36 gives 1. Distance stops at 100,
    // though 36 + 90 would be 126. Reducing takes off double: 100 - 2 x 3 = 94, and 28 - 60 stops
    // at 0.
    const Step steps[] = {{1, false, 3, 0.1f},   {1, false, 6, 0.2f},   {10, false, 36, 1},
                          {30, false, 100, 1},   {0, true, 100, 1},     {1, true, 94, 1},
                          {9, true, 40, 1},      {2, true, 28, 28 / 30.0f}, {10, true, 0, 0}};
    for (const Step& st : steps) {
        r.Update(s, st.ratio, st.reduce);
        EXPECT_FLOAT_EQ(r.distance, st.distance);
        EXPECT_NEAR(r.resistance, st.resistance, 1e-6f);
        EXPECT_NEAR(r.moveResistanceOffset, 0.2f * st.resistance, 1e-6f);
    }
    MotorbikeController::FlagResistance f;
    f.curveResistance = -50;
    // Unlike the distance kind, this one has no ramp: a non-zero count applies the full offset at
    // once and 0 removes it at once.
    EXPECT_TRUE(f.Update(2));
    EXPECT_FLOAT_EQ(f.curveResistanceOffset, -50);
    EXPECT_FALSE(f.Update(0));
    EXPECT_FLOAT_EQ(f.curveResistanceOffset, 0);
}

TEST_F(Ground, ALandingAfterALongFallCompressesTheBodyToItsLimitAndItSpringsBack) {
    bikerig::FlatRoad();
    racer.SetUp("Street300", false, Vector3(0, 0, -100));
    MotorbikeController* b = racer.bike;
    // Lifting the root after set-up starts a free fall of 12 m, which takes about 1.6 s at 9.81
    // and leaves the rest of the three seconds for the rebound.
    b->model->root->Translate(Vector3(0, 12, 0), engine::Space::World);
    bool bottomed = false;
    for (int i = 0; i < 60 * 3; ++i) {
        tw.Step();
        // The lowest point may last a single frame, so it is looked for in each one; the epsilon
        // allows for rounding at the limit.
        if (b->v->sh_position <= b->suspensionHeightDownLimit + 1e-6f) bottomed = true;
    }
    EXPECT_TRUE(bottomed);
    EXPECT_EQ(b->wheelOnGround, 3);
    EXPECT_NEAR(b->v->sh_position, 0.0f, 1e-6f) << "back at rest at 1 m per second";
}

}  // namespace
