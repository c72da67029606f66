/*
 * Casts rays between two points at box colliders in a small test world and checks both what a
 * probe reports and what it leaves alone. A probe works in a fixed order: set `before` and `now`,
 * call Calculate to derive direction and distance, then call one of the three Raycast overloads.
 * The overloads write to the same `hit` record but differ on a miss: the one with a trigger policy
 * keeps the old record, the other two store a made-up one without a collider. A caller therefore
 * has to look at the return value before it reads `hit`.
 */
#include "foundation/Vector3Raycast.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::QueryTriggerInteraction;
using engine::Vector3;

namespace {

constexpr int kGround = 11, kFinish = 20;
// SetLayer takes the layer's index, but Raycast takes a bit mask, so layer 11 is passed to a cast
// as 1 << 11 = 2048.
constexpr int kGroundMask = 1 << kGround;

class Vector3RaycastTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    GameObject* ground = nullptr;

    void SetUp() override {
        // Ground top at y = -0.2, so a ray down from (0, 10, 0) meets it at 10.2.
        ground = GameObject::Create("ground");
        ground->SetLayer(kGround);
        ground->transform()->SetPosition({0, -0.7f, 0});
        // The slab reaches from -50 to 50 in x and z, so a vertical ray at x = 200 passes it by.
        ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    }

    // From (0, 10, 0) down to `bottom`.
    static Vector3Raycast Down(float bottom = 0) {
        // The default `bottom` gives a length of 10, which ends 0.2 short of the ground. Tests
        // that need a hit pass -1, for a length of 11.
        Vector3Raycast r;
        r.before = {0, 10, 0};
        r.now = {0, bottom, 0};
        r.Calculate();
        return r;
    }
};

TEST_F(Vector3RaycastTest, StartsClearedAndCalculates) {
    Vector3Raycast r;
    EXPECT_TRUE(r.before == Vector3::zero() && r.now == Vector3::zero() && r.direction == Vector3::zero());
    EXPECT_FALSE(r.hited);
    EXPECT_EQ(r.distance, 0);
    EXPECT_FALSE(r.hit.collider);
    r.before = {0, 0, 0};
    r.now = {3, 4, 0};
    // The offset lengthens the cast only: (3, 4, 0) has length 5, so distance is 5 + 0.5, while
    // direction is still divided by 5 and stays a unit vector.
    r.Calculate(0.5f);
    EXPECT_FLOAT_EQ(r.distance, 5.5f);
    EXPECT_TRUE(r.direction == Vector3(0.6f, 0.8f, 0));
}

TEST_F(Vector3RaycastTest, SecondVariantMissStoresASyntheticHit) {
    Vector3Raycast r = Down();
    EXPECT_FALSE(r.Raycast(1 << 3));  // nothing on layer 3
    EXPECT_FALSE(r.hited);
    EXPECT_FLOAT_EQ(r.hit.distance, 10);
    // The stored normal points back along the ray, so it is up for a cast going down.
    EXPECT_TRUE(r.hit.normal == Vector3(0, 1, 0));
    EXPECT_TRUE(r.hit.point == Vector3(0, -10, 0));  // a full cast length beyond `now`
    EXPECT_FALSE(r.hit.collider);
    EXPECT_EQ(r.hit.triangleIndex, 0);
}

TEST_F(Vector3RaycastTest, ThirdVariantReachesFurtherWithoutChangingDistance) {
    Vector3Raycast r = Down();
    // The extra length counts for this call alone: 10 + 0.5 = 10.5 goes into the record, and the
    // point lies at 0 - 10.5, while `distance` stays 10.
    EXPECT_FALSE(r.Raycast(0.5f, 1 << 3));
    EXPECT_FLOAT_EQ(r.hit.distance, 10.5f);
    EXPECT_TRUE(r.hit.point == Vector3(0, -10.5f, 0));
    EXPECT_FLOAT_EQ(r.distance, 10);

    // The ground at 10.2 lies only within the extra reach.
    EXPECT_FALSE(r.Raycast(0.0f, kGroundMask));
    EXPECT_TRUE(r.Raycast(0.5f, kGroundMask));
    EXPECT_TRUE(r.hited);
    EXPECT_NEAR(r.hit.distance, 10.2f, 1e-4f);
    // A hit found through the extra reach is farther away than `distance`, so code must not take
    // `distance` as an upper limit for `hit.distance`.
    EXPECT_GT(r.hit.distance, r.distance);
    EXPECT_EQ(r.hit.collider.get(), ground->GetComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(r.distance, 10);
}

TEST_F(Vector3RaycastTest, FirstVariantKeepsTheLastHitOnAMiss) {
    Vector3Raycast r = Down(-1);
    ASSERT_TRUE(r.Raycast(kGroundMask, QueryTriggerInteraction::UseGlobal));
    // A copy is needed because later casts write into `r.hit` itself.
    engine::RaycastHit kept = r.hit;
    EXPECT_NEAR(kept.distance, 10.2f, 1e-4f);
    r.before = {50, 10, 50};
    r.now = {50, 5, 50};
    // Direction and distance are derived values, so new end points take effect only after
    // Calculate. The length is now 5 and the ray ends at y = 5, well above the slab.
    r.Calculate();
    EXPECT_FALSE(r.Raycast(kGroundMask, QueryTriggerInteraction::UseGlobal));
    // The flag goes false while `hit` still names the ground, so a filled record alone does not
    // mean the last cast struck something.
    EXPECT_FALSE(r.hited);
    EXPECT_FLOAT_EQ(r.hit.distance, kept.distance);
    EXPECT_TRUE(r.hit.point == kept.point);
    EXPECT_TRUE(r.hit.collider == kept.collider);
}

TEST_F(Vector3RaycastTest, NoCastForLengthsAtOrBelowTheSmallestFloat) {
    Vector3Raycast r = Down(-1);
    ASSERT_TRUE(r.Raycast(kGroundMask));
    engine::RaycastHit kept = r.hit;

    // A zero-length move: all three variants return false and leave the record.
    r.before = r.now = {0, 0.5f, 0};
    r.Calculate(0);
    EXPECT_EQ(r.distance, 0);
    EXPECT_FALSE(r.Raycast(kGroundMask, QueryTriggerInteraction::Collide));
    EXPECT_FALSE(r.Raycast(kGroundMask));
    EXPECT_FALSE(r.Raycast(0.0f, kGroundMask));
    // A skipped cast does not touch the flag either: it is still true from the first cast,
    // although the three calls above returned false.
    EXPECT_TRUE(r.hited);
    EXPECT_FLOAT_EQ(r.hit.distance, kept.distance);
    EXPECT_TRUE(r.hit.collider == kept.collider);

    // A negative offset that leaves no length behaves the same.
    Vector3Raycast s = Down();
    // This miss plants a known record with distance 10, so the skipped casts below can be shown to
    // leave it in place.
    ASSERT_FALSE(s.Raycast(1 << 3));
    // The sums are 10 - 10 = 0 and 10 - 11 = -1; neither leaves a length to cast.
    EXPECT_FALSE(s.Raycast(-10.0f, kGroundMask));
    EXPECT_FALSE(s.Raycast(-11.0f, kGroundMask));
    EXPECT_FLOAT_EQ(s.hit.distance, 10);  // still the synthetic record of the miss
    s.Calculate(-10);
    EXPECT_EQ(s.distance, 0);
    EXPECT_FALSE(s.Raycast(kGroundMask));
    EXPECT_FLOAT_EQ(s.hit.distance, 10);
}

TEST_F(Vector3RaycastTest, ZeroMoveWithAnOffsetStrikesNothing) {
    Vector3Raycast r = Down(-1);
    ASSERT_TRUE(r.Raycast(kGroundMask, QueryTriggerInteraction::UseGlobal));
    r.before = r.now = {0, 0.5f, 0};
    // The length is 0 + 1 = 1, enough to pass the length check, but two equal points give a zero
    // direction. That is the difference from the skipped casts in the test before.
    r.Calculate(1);
    EXPECT_FALSE(r.Raycast(kGroundMask, QueryTriggerInteraction::UseGlobal));
    EXPECT_FALSE(r.hited);
    EXPECT_TRUE(r.hit.collider);  // the first variant keeps the old hit
    // The other two store a finite miss record at `now`.
    EXPECT_FALSE(r.Raycast(kGroundMask));
    EXPECT_FALSE(r.hit.collider);
    EXPECT_FLOAT_EQ(r.hit.distance, 1);
    EXPECT_TRUE(r.hit.point == Vector3(0, 0.5f, 0));
    EXPECT_TRUE(r.hit.normal == Vector3::zero());
    EXPECT_FALSE(r.Raycast(0.5f, kGroundMask));
    EXPECT_FLOAT_EQ(r.hit.distance, 1.5f);
    // Dividing by the zero length of the move would put NaN into the point, which this line would
    // catch.
    EXPECT_TRUE(std::isfinite(r.hit.point.x));
}

TEST_F(Vector3RaycastTest, ResetKeepsTheHit) {
    Vector3Raycast r = Down(-1);
    ASSERT_TRUE(r.Raycast(kGroundMask));
    // Reset clears the inputs, the derived values and the flag, but a collider from an earlier
    // cast can still be read from `hit`.
    r.Reset();
    EXPECT_TRUE(r.before == Vector3::zero() && r.now == Vector3::zero() && r.direction == Vector3::zero());
    EXPECT_EQ(r.distance, 0);
    EXPECT_FALSE(r.hited);
    EXPECT_TRUE(r.hit.collider);
    EXPECT_NEAR(r.hit.distance, 10.2f, 1e-4f);
}

TEST_F(Vector3RaycastTest, TriggerPolicyOfTheFirstVariant) {
    GameObject* line = GameObject::Create("finish");
    line->SetLayer(kFinish);
    line->transform()->SetPosition({0, 0.5f, 5});
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->SetSize({10, 1, 0.1f});
    box->SetIsTrigger(true);
    Vector3Raycast probe;
    probe.before = {0, 0.5f, 4};
    probe.now = {0, 0.5f, 6};
    probe.Calculate(0.001f);
    EXPECT_FALSE(probe.Raycast(1 << kFinish, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(probe.Raycast(1 << kFinish, QueryTriggerInteraction::Collide));
    // The box is 0.1 deep around z = 5, so its near face is at 4.95, which is 0.95 from the start
    // at z = 4.
    EXPECT_NEAR(probe.hit.distance, 0.95f, 1e-4f);
    EXPECT_EQ(probe.hit.collider->gameObject()->layer(), kFinish);
}

TEST_F(Vector3RaycastTest, SharedBufferDoesNotLeakBetweenProbes) {
    Vector3Raycast a = Down(-1), b = Down();
    ASSERT_TRUE(a.Raycast(kGroundMask));
    // The miss comes second on purpose: its empty record must not replace the hit that `a` already
    // holds.
    ASSERT_FALSE(b.Raycast(1 << 3));
    EXPECT_TRUE(a.hit.collider);
    EXPECT_FALSE(b.hit.collider);
    EXPECT_NEAR(a.hit.distance, 10.2f, 1e-4f);
}

TEST_F(Vector3RaycastTest, HighestGroundUnderABridge) {
    // The set-up probe from 2000 m straight down takes the highest surface.
    GameObject* bridge = GameObject::Create("bridge");
    bridge->SetLayer(kGround);
    bridge->transform()->SetPosition({0, 9.5f, 0});
    bridge->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    Vector3Raycast r;
    r.before = {0, 2000, 0};
    r.now = {0, -2000, 0};
    r.Calculate();
    ASSERT_TRUE(r.Raycast(kGroundMask));
    EXPECT_NEAR(r.hit.point.y, 10, 1e-3f);
    // `now` stays at (0, -2000, 0), so this ray is slanted. Near the ground it is at about x = 5
    // and z = 5, clear of the bridge, which ends at 2.
    r.before = {10, 2000, 10};
    r.Calculate();
    ASSERT_TRUE(r.Raycast(kGroundMask));
    EXPECT_NEAR(r.hit.point.y, -0.2f, 1e-3f);
    r.before = {200, 2000, 0};
    r.now = {200, -2000, 0};
    r.Calculate();
    EXPECT_FALSE(r.Raycast(kGroundMask));
    // The miss point is again one cast length past `now`: -2000 - 4000 = -6000.
    EXPECT_NEAR(r.hit.point.y, -6000, 1e-1f);
}

}  // namespace
