#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayers.h"
#include "content/tracks/TrackScenes.h"
#include "race/RoadData.h"
#include "engine/testing/TestWorld.h"

#include "TrackNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;

namespace {

TEST(TrackList, NineteenTracksInMapIdOrder) {
    const auto& files = TrackScenes::TrackFiles();
    ASSERT_EQ(files.size(), kTrackNames.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i].first, kTrackNames[i]) << "map ID " << i + 1;
}

TEST(TrackList, TracksDifferInShapeAndLength) {
    engine::testing::LogCapture log;
    std::set<int> lengths;
    float shortest = 1e9f, longest = 0;
    for (const auto& name : kTrackNames) {
        const TrackGeometry* g = TrackScenes::Geometry(name);
        ASSERT_NE(g, nullptr) << name;
        lengths.insert(static_cast<int>(g->length));
        shortest = std::min(shortest, g->length);
        longest = std::max(longest, g->length);
    }
    EXPECT_EQ(lengths.size(), kTrackNames.size()) << "every circuit has its own length";
    EXPECT_EQ(TrackScenes::Geometry("Training RaceWay")->length, shortest) << "the training loop is the shortest";
    EXPECT_GT(longest, 2.0f * shortest);
    EXPECT_EQ(log.Count(LogType::Error), 0) << "every circuit file reads and builds cleanly";
}

class EveryTrack : public ::testing::TestWithParam<std::string> {
protected:
    engine::testing::TestWorld tw;
    // The track model generated from the circuit's meshes, as the race scene does it.
    static RoadData* Generate(const TrackGeometry& g) {
        auto* road = GameObject::Create("Road")->AddComponent<RoadData>();
        road->meshFilter = {g.roadDataMesh, nullptr};
        road->meshDrivingPoints = {g.drivingPointsMesh, nullptr};
        road->GenDataNew();
        road->FillLineDirections();
        return road;
    }
};

TEST_P(EveryTrack, BuildsAClosedRingWithLinesEveryTenToFifteenMetres) {
    engine::testing::LogCapture log;
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->problems.empty()) << g->problems.front();
    const size_t n = g->lines.size();
    ASSERT_GE(n, 70u);
    for (size_t i = 0; i < n; ++i) {
        float d = Vector3::Distance(g->lines[i].centre, g->lines[(i + 1) % n].centre);
        ASSERT_GE(d, 10 * 0.98f) << "line " << i;  // chords of curved stretches are a touch shorter
        ASSERT_LE(d, 15.0f) << "line " << i;
    }
    // The walls run unbroken round the ring: the last section joins the first.
    const auto& first = g->sections.front();
    const auto& last = g->sections.back();
    EXPECT_LT(Vector3::Distance(last.leftWall, first.leftWall), 6.0f);
    EXPECT_LT(Vector3::Distance(last.rightWall, first.rightWall), 6.0f);
    const auto* wl = g->FindPiece("Wall Left");
    const auto* wr = g->FindPiece("Wall Right");
    ASSERT_TRUE(wl && wr);
    EXPECT_EQ(wl->layer, TrackLayers::RoadLimit);
    EXPECT_EQ(wl->mesh->vertices.front(), wl->mesh->vertices[wl->mesh->vertices.size() - 2]) << "closed strip";
    // The walls face the road.
    Vector3 n0 = wl->mesh->normals[0];
    EXPECT_GT(Vector3::Dot(n0, Vector3(first.forward.z, 0, -first.forward.x)), 0.9f);
    EXPECT_LT(Vector3::Dot(wr->mesh->normals[0], Vector3(first.forward.z, 0, -first.forward.x)), -0.9f);
    // Every ground piece is on a ground layer, faces up and the road is there.
    ASSERT_NE(g->FindPiece("Road"), nullptr);
    for (const auto& p : g->pieces) {
        if (p.layer == TrackLayers::RoadLimit) continue;
        EXPECT_GE(p.layer, TrackLayers::Normal) << p.name;
        EXPECT_LE(p.layer, TrackLayers::Grass) << p.name;
        EXPECT_GT(p.mesh->normals[0].y, 0.8f) << p.name;
    }
}

TEST_P(EveryTrack, FinishTriggerOnLineZeroAndGridOnTheRoad) {
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->triggers.size(), 1u);
    const auto& f = g->triggers[0];
    EXPECT_EQ(f.name, "Finish Line");
    EXPECT_EQ(f.tag, "Finish Line");
    EXPECT_EQ(f.layer, TrackLayers::FinishLine);
    const auto& line0 = g->lines[0];
    Vector3 flat = f.centre - line0.centre;
    flat.y = 0;
    EXPECT_LT(flat.magnitude(), 1e-3f) << "centred on line 0";
    EXPECT_LT((f.rotation * Vector3::forward() - line0.forward).magnitude(), 1e-3f) << "facing the direction of travel";
    EXPECT_LE(f.size.z, 0.5f) << "thin";
    const auto& s0 = g->sections[0];
    Vector3 across = s0.rightWall - s0.leftWall;
    across.y = 0;
    EXPECT_GE(f.size.x, across.magnitude()) << "wall to wall";
    EXPECT_LE(f.size.x, across.magnitude() + 3);
    EXPECT_LT(f.centre.y - f.size.y / 2, line0.centre.y) << "reaches below the road";
    EXPECT_GT(f.centre.y + f.size.y / 2, line0.centre.y + 3) << "and well above it";

    EXPECT_EQ(g->startPosition, line0.centre);
    Vector3 fwd = g->startRotation * Vector3::forward();
    EXPECT_LT((fwd - line0.forward).magnitude(), 1e-3f);
    Vector3 right(fwd.z, 0, -fwd.x);
    for (int k = 0; k < TrackBuilder::GRID_CHECK_SLOTS; ++k) {
        Vector3 o = TrackBuilder::GridSlotOffset(k);
        EXPECT_TRUE(g->OnRoad(g->startPosition + right * o.x + fwd * o.z, 0.75f)) << "slot " << k;
    }
}

TEST_P(EveryTrack, TrackModelFollowsABikeRoundEveryLane) {
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    auto* road = Generate(*g);
    ASSERT_EQ(road->count, static_cast<int>(g->lines.size()));
    EXPECT_NEAR(road->TotalRoadDistance(1) - 60, g->length, g->length * 0.01f);
    bool anyHint = false;
    for (const auto& d : road->datas) anyHint = anyHint || d.drivingGuide != RoadData::DrivingGuide::Forward;
    EXPECT_TRUE(anyHint) << "corners get turn hints";

    // A bike driving each lane from just behind line 0 round a whole lap: its order key
    // (line x 100 + metres past the line) only grows, but for the one step over line 0.
    for (int lane = 0; lane < 3; ++lane) {
        road->drivingIndex = lane;
        int line = road->lastIndex;
        Vector3 fwd;
        float dist = 0;
        float lap = 0;
        for (const auto& d : road->datas) lap += d.drivings[static_cast<size_t>(lane)].distance;
        float lastKey = -1;
        int wraps = 0;
        for (float s = -0.5f; s < lap - 1; s += 1.0f) {
            Vector3 p = road->GetDrivingPoint(s < 0 ? lap + s : s, 0, 0);
            int before = line;
            road->GetData(p, line, fwd, dist);
            float key = static_cast<float>(line) * 100 + dist;
            if (before == road->lastIndex && line == 0) {
                ++wraps;
            } else {
                ASSERT_GE(key, lastKey) << "lane " << lane << " at " << s << " m";
            }
            lastKey = key;
            int expected = road->GetLineIndex(s < 0 ? lap + s : s, 0);
            ASSERT_TRUE(line == expected || line == (expected + 1) % road->count || (line + 1) % road->count == expected)
                << "lane " << lane << " at " << s << " m: " << line << " vs " << expected;
        }
        EXPECT_EQ(wraps, 1) << "lane " << lane;
    }
}

TEST_P(EveryTrack, RespawnNearTheFinishNeverSkipsIt) {
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    auto* road = Generate(*g);
    // Crashes on the last stretch before line 0: the bike comes back ahead of the crash, but
    // before or on the finish line, never past it.
    road->drivingIndex = 1;
    float lap = road->TotalRoadDistance(1) - 60;
    const auto& zero = road->datas[0];
    for (float back = 25; back > 0.5f; back -= 3) {
        Vector3 crash = road->GetDrivingPoint(lap - back, 0, 0);
        Vector3 pos, dir;
        road->GetPositionAndDirectionFromBike(crash, pos, dir);
        ASSERT_GT(dir.sqrMagnitude(), 0.5f) << back;
        Vector3 flat = pos - crash;
        flat.y = 0;
        EXPECT_GE(Vector3::Dot(flat, dir), 0) << back << " m before the line: ahead of the crash";
        Vector3 past = pos - zero.drivings[1].point, along = zero.lineForwardDirection;
        past.y = along.y = 0;
        EXPECT_LE(Vector3::Dot(past, along), 1e-3f)
            << back << " m before the line: not past it";
    }
}

// The race HUD shows the hint of the line the player has passed: every line where the road turns
// by more than 30 degrees over the next four lines (50 m) carries a hint to that side, also on the
// last stretch before the finish.
TEST_P(EveryTrack, EverySharpCornerHasItsTurnHint) {
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    auto* road = Generate(*g);
    const int n = road->count;
    for (int k = 0; k < n; ++k) {
        const auto& d = road->datas[static_cast<size_t>(k)];
        Vector3 a = d.drivings[1].forwardDirection;
        Vector3 b = road->datas[static_cast<size_t>((k + 4) % n)].drivings[1].forwardDirection;
        a.y = b.y = 0;
        if (Vector3::Angle(a, b) <= 30) continue;
        const bool right = Vector3::Cross(a, b).y > 0;
        using G = RoadData::DrivingGuide;
        const bool hinted = right ? (d.drivingGuide == G::RightLong || d.drivingGuide == G::RightShort)
                                  : (d.drivingGuide == G::LeftLong || d.drivingGuide == G::LeftShort);
        EXPECT_TRUE(hinted) << "line " << k << " of " << n << " turns " << (right ? "right" : "left") << " by "
                            << Vector3::Angle(a, b) << " degrees; hint " << static_cast<int>(d.drivingGuide);
    }
}

// The computer riders keep the half width measured at line 0 as their margin from the edge, so
// line 0 has the road's typical width, not the wider grid's.
TEST_P(EveryTrack, MeasuredHalfWidthIsTheRoadsTypicalHalfWidth) {
    const TrackGeometry* g = TrackScenes::Geometry(GetParam());
    ASSERT_NE(g, nullptr);
    auto* road = Generate(*g);
    std::vector<float> halves;
    for (const auto& d : road->datas) halves.push_back(Vector3::Distance(d.lineLeft, d.lineRight) * 0.5f);
    std::sort(halves.begin(), halves.end());
    const float typical = halves[halves.size() / 2];
    EXPECT_NEAR(road->halfWidth, typical, 0.05f);
    EXPECT_NEAR(road->width, 2 * road->halfWidth, 1e-4f);
    // Nine lines in ten are at least as wide as the margin.
    EXPECT_LE(road->halfWidth, halves[halves.size() / 10] + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrack, ::testing::ValuesIn(kTrackNames), TrackTestName());

}  // namespace
