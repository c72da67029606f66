/*
 * Casts rays through the physics world of each track's loaded "Normal" scene and checks that the
 * colliders agree with the road data. The fixture loads the scene and finds its RoadData; the
 * parameterised tests then take lanes, edges and directions from that data as ray origins and
 * compare what the rays hit. The tutorial test stands apart, because its race type and level must
 * be set before its scene is loaded.
 */
#include "content/tracks/TrackLayers.h"
#include "content/tracks/TrackScenes.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/RoadData.h"
#include "foundation/Vector3Raycast.h"
#include "data/GamePlaying.h"
#include "engine/testing/TestWorld.h"

#include "TrackNames.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Bits 11 to 15. The mask admits more layers than the three accepted under a lane, so a lane over
// one of the others fails on its layer, not as a missed ray.
constexpr int kGround = (1 << 11) | (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15);

class TrackPhysics : public ::testing::TestWithParam<std::string> {
protected:
    engine::testing::TestWorld tw;
    // Belongs to the loaded scene and is not deleted here. A fatal failure in SetUp keeps the test
    // body from running, so the tests use it without a null check.
    RoadData* road = nullptr;
    void SetUp() override {
        // The scenes have to be registered before LoadScene can find one by name.
        TrackScenes::RegisterAll();
        SceneManager::LoadScene(TrackScenes::SceneName(GetParam(), "Normal"));
        GameObject* r = GameObject::Find(GetParam() + "/Road");
        ASSERT_NE(r, nullptr);
        road = r->GetComponent<RoadData>();
        ASSERT_NE(road, nullptr);
    }
};

TEST_P(TrackPhysics, GroundUnderEveryLineAndWallsBesideIt) {
    for (int i = 0; i < road->count; ++i) {
        const auto& d = road->datas[static_cast<size_t>(i)];
        for (const auto& lane : d.drivings) {
            RaycastHit hit;
            // The ray runs from 3 m above the lane to 7 m below it, so ground at a wrong height is
            // still hit and then reported by the 0.15 m check.
            ASSERT_TRUE(Physics::Raycast(lane.point + Vector3(0, 3, 0), Vector3::down(), hit, 10, kGround)) << "line " << i;
            ASSERT_NEAR(hit.point.y, lane.point.y, 0.15f) << "line " << i;
            int layer = hit.gameObject()->layer();
            ASSERT_TRUE(layer == TrackLayers::Normal || layer == TrackLayers::NormalDirt || layer == TrackLayers::Dirt)
                << "line " << i << " layer " << layer;
        }
        // Out from either edge the ray meets a wall that faces back at the road.
        Vector3 right = (d.lineRight - d.lineLeft).normalized();
        // On a banked line the edge-to-edge vector has a height part. Dropping it keeps the ray
        // level, and the second normalisation restores unit length, which the 0.9 dot product
        // below relies on.
        right.y = 0;
        right = right.normalized();
        for (float side : {-1.0f, 1.0f}) {
            Vector3 edge = (side < 0 ? d.lineLeft : d.lineRight) + Vector3(0, 0.5f, 0);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(edge, right * side, hit, 40, 1 << TrackLayers::RoadLimit)) << "line " << i << " side " << side;
            // The normal must point back against the ray to within about 26 degrees (the arc
            // cosine of 0.9).
            ASSERT_GT(Vector3::Dot(hit.normal, -right * side), 0.9f) << "line " << i;
            ASSERT_GT(hit.distance, 1.0f) << "run-off between the road and the wall";
        }
    }
}

TEST_P(TrackPhysics, FinishLineIsHitFromBothSidesWithItsDirectionKey) {
    GameObject* finish = GameObject::FindWithTag("Finish Line");
    ASSERT_NE(finish, nullptr);
    const auto& zero = road->datas[0];
    Vector3 f = zero.lineForwardDirection;
    Vector3 across = (zero.lineRight - zero.lineLeft).normalized();
    for (float side : {-0.45f, 0.0f, 0.45f}) {
        Vector3 at = zero.drivings[1].point + across * (side * Vector3::Distance(zero.lineLeft, zero.lineRight)) + Vector3(0, 0.6f, 0);
        RaycastHit hit;
        // Starting 3 m before the line with a reach of 6 m, the ray crosses it and ends 3 m
        // beyond. Collide makes the query report trigger colliders too.
        ASSERT_TRUE(Physics::Raycast(at - f * 3, f, hit, 6, 1 << TrackLayers::FinishLine, QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.gameObject(), finish);
        // The key is the trigger's forward plus the hit normal. Riding the right way, the normal
        // opposes forward and the sum is zero; from the other side the normal equals forward, so
        // the sum is twice forward.
        EXPECT_LT((finish->transform()->forward() + hit.normal).magnitude(), 1e-3f) << "right way: the key is zero";
        ASSERT_TRUE(Physics::Raycast(at + f * 3, -f, hit, 6, 1 << TrackLayers::FinishLine, QueryTriggerInteraction::Collide));
        EXPECT_LT((hit.normal - finish->transform()->forward()).magnitude(), 1e-3f) << "wrong way: the key is twice forward";
    }
}

TEST_P(TrackPhysics, ABikesForwardProbeMeetsTheFinishOncePerPass) {
    // The forward probe of a bike at about 100 km/h (0.45 m a frame), 0.6 m above each lane,
    // swept over the last 40 m of the lap and the first 40 m of the next, then back again.
    const int mask = (1 << TrackLayers::RoadLimit) | (1 << TrackLayers::FinishLine) | (1 << TrackLayers::TutorialFinish);
    GameObject* finish = GameObject::FindWithTag("Finish Line");
    ASSERT_NE(finish, nullptr);
    for (int lane = 0; lane < 3; ++lane) {
        // Selects the lane that GetDrivingPoint follows, so it has to be set before the first
        // probe point is taken.
        road->drivingIndex = lane;
        float lap = 0;
        for (const auto& d : road->datas) lap += d.drivings[static_cast<size_t>(lane)].distance;
        for (int dir : {1, -1}) {
            Vector3Raycast probe;
            auto at = [&](float s) { return road->GetDrivingPoint(s < 0 ? s + lap : s, 0, 0) + Vector3(0, 0.6f, 0); };
            float s = dir > 0 ? -40.0f : 40.0f;
            probe.now = at(s);
            int hits = 0;
            Vector3 key;
            // 80 / 0.45 is cut to 177 steps, or 79.65 m, so the forward sweep ends at 39.65 m and
            // the backward one at -39.65 m.
            for (int k = 0; k < static_cast<int>(80 / 0.45f); ++k) {
                s += 0.45f * static_cast<float>(dir);
                // Each segment starts where the previous one ended. A gap could let the probe pass
                // the thin trigger unseen, and an overlap could count it twice.
                probe.before = probe.now;
                probe.now = at(s);
                probe.Calculate(0.001f);
                if (probe.Raycast(mask, QueryTriggerInteraction::Collide)) {
                    ++hits;
                    ASSERT_EQ(probe.hit.gameObject(), finish) << "lane " << lane << " at " << s;
                    key = probe.hit.transform()->forward() + probe.hit.normal;
                }
            }
            // Must hold before the key is read: with exactly one hit, the key comes from that hit
            // and not from its initial value.
            ASSERT_EQ(hits, 1) << "lane " << lane << " direction " << dir;
            if (dir > 0) {
                EXPECT_LT(key.magnitude(), 1e-3f) << "right way";
            } else {
                EXPECT_LT((key - finish->transform()->forward() * 2).magnitude(), 1e-3f) << "wrong way";
            }
        }
    }
}

TEST_P(TrackPhysics, EveryGridSlotFindsTheRoadBelowIt) {
    GameObject* start = GameObject::Find(GetParam() + "/Motorbike Position");
    ASSERT_NE(start, nullptr);
    Transform* t = start->transform();
    Vector3 p0 = t->position() - t->forward() * 10;
    for (int i = 0; i < TrackBuilder::GRID_CHECK_SLOTS; ++i) {
        Vector3 o = TrackBuilder::GridSlotOffset(i);
        // The 10 m taken off in p0 is added back here, so a slot with o.z = -4 lies 4 m behind the
        // start position.
        Vector3 slot = p0 + t->forward() * (o.z + 10) + t->right() * o.x;
        RaycastHit hit;
        // Only the Normal layer counts here, so a slot over dirt fails.
        ASSERT_TRUE(Physics::Raycast(slot + Vector3(0, 3, 0), Vector3::down(), hit, 10, 1 << TrackLayers::Normal)) << "slot " << i;
    }
}

// The name functor drops spaces, which GoogleTest does not accept in test names: "Dust Raceway"
// becomes "DustRaceway".
INSTANTIATE_TEST_SUITE_P(Tracks, TrackPhysics, ::testing::ValuesIn(kTrackNames), TrackTestName());

TEST(TutorialPhysics, TutorialFinishIsOnItsOwnLayer) {
    engine::testing::TestWorld tw;
    TrackScenes::RegisterAll();
    // Set before the load, since the tutorial triggers are put into the scene only for the first
    // campaign level.
    GamePlaying::instance()->raceType = GameData::RaceType::Campaign;
    GamePlaying::instance()->raceData.level = 1;
    SceneManager::LoadScene("InGame - Training RaceWay (Normal)");
    RoadData* road = GameObject::Find("Training RaceWay/Road")->GetComponent<RoadData>();
    const auto& line = road->datas[70];
    RaycastHit hit;
    Vector3 at = line.drivings[1].point + Vector3(0, 0.6f, 0);
    // The mask holds the tutorial layer alone, so a trigger left on the ordinary finish layer
    // would be missed.
    ASSERT_TRUE(Physics::Raycast(at - line.lineForwardDirection * 3, line.lineForwardDirection, hit, 6,
                                 1 << TrackLayers::TutorialFinish, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Tutorial Finish Line");
    GameObject* brake = GameObject::FindWithTag("Tut Brake");
    ASSERT_NE(brake, nullptr);
    EXPECT_NE(brake->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(brake->GetComponent<BoxCollider>()->isTrigger());
}

}  // namespace
