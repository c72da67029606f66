// No way off the circuit: the walls enclose the road and its run-off all round, and a bike steered
// off the road at speed meets a wall (or the run-off's ground) and stays inside them.
#include "content/tracks/TrackLayers.h"
#include "content/tracks/TrackScenes.h"
#include "engine/physics/Physics.h"
#include "race/RoadData.h"

#include "TrackNames.h"
#include "vehicle/BikeRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

constexpr int kGround = (1 << 11) | (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15);

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// How far a point lies outside the walls (seen from above): negative inside, measured across the
// nearest cross-section.
float OutsideWalls(const TrackGeometry& g, Vector3 p) {
    float best = 1e9f, outside = 0;
    for (const auto& s : g.sections) {
        const float d = (Flat(s.centre) - Flat(p)).sqrMagnitude();
        if (d >= best) continue;
        best = d;
        const Vector3 across = Flat(s.rightWall - s.leftWall).normalized();
        const float half = Flat(s.rightWall - s.leftWall).magnitude() * 0.5f;
        const Vector3 mid = Flat(s.leftWall + s.rightWall) * 0.5f;
        outside = std::fabs(Vector3::Dot(Flat(p) - mid, across)) - half;
    }
    return outside;
}

class OffRoad : public ::testing::TestWithParam<std::string> {
protected:
    engine::testing::TestWorld tw;
    RoadData* road = nullptr;
    const TrackGeometry* geometry = nullptr;
    void SetUp() override {
        TrackScenes::RegisterAll();
        engine::SceneManager::LoadScene(TrackScenes::SceneName(GetParam(), "City"));
        engine::GameObject* r = engine::GameObject::Find(GetParam() + "/Road");
        ASSERT_NE(r, nullptr);
        road = r->GetComponent<RoadData>();
        geometry = TrackScenes::Geometry(GetParam());
        ASSERT_TRUE(road && geometry);
    }
};

TEST_P(OffRoad, TheWallsEncloseTheRoadAllRound) {
    // Every cross-section of the fine strip, not only the lines: out from either road edge, at a
    // bike's height over the ground there, the run-off's ground runs to a wall that faces the road
    // and stands higher than the bike.
    for (std::size_t j = 0; j < geometry->sections.size(); ++j) {
        const auto& s = geometry->sections[j];
        const Vector3 right = Flat(s.right - s.left).normalized();
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 edge = side < 0 ? s.left : s.right;
            const Vector3 wall = side < 0 ? s.leftWall : s.rightWall;
            const float reach = Flat(wall - edge).magnitude() + 2;
            for (float height : {0.3f, 1.0f}) {
                engine::RaycastHit hit;
                ASSERT_TRUE(engine::Physics::Raycast(edge + Vector3(0, height, 0), right * side, hit, reach,
                                                     1 << TrackLayers::RoadLimit))
                    << "no wall " << s.s << " m after the start, side " << side << ", " << height << " m up";
                ASSERT_GT(Vector3::Dot(hit.normal, -right * side), 0.5f) << s.s << " m";
            }
            // Ground under the run-off just inside the wall.
            const Vector3 inside = wall - right * side * 0.5f;
            engine::RaycastHit ground;
            ASSERT_TRUE(engine::Physics::Raycast(inside + Vector3(0, 3, 0), Vector3::down(), ground, 6, kGround))
                << "no run-off ground " << s.s << " m after the start, side " << side;
        }
    }
}

TEST_P(OffRoad, ABikeSteeredOffTheRoadStaysInside) {
    bikerig::Racer racer;
    racer.SetUp("Street300", false, road->datas[0].drivings[1].point + Vector3(0, 1, 0));
    racer.Go();
    MotorbikeController& bike = *racer.bike;
    engine::Transform* t = bike.model->transform();
    // About a dozen lines round the lap, off either side at 35 degrees and 250 km/h, throttle held.
    const int step = std::max(1, road->count / 12);
    for (int i = 0; i < road->count; i += step) {
        const RoadData::Data& d = road->datas[static_cast<std::size_t>(i)];
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 forward = Flat(d.lineForwardDirection).normalized();
            const Vector3 heading = engine::Quaternion::Euler(0, 35 * side, 0) * forward;
            t->SetPosition(d.drivings[1].point + Vector3(0, 0.3f, 0));
            t->SetRotation(engine::Quaternion::LookRotation(heading));
            bike.OnRespawned();
            bike.speed.SetNow(250, 0);
            bike.gravity = 0;
            racer.Pedal(1);
            float worst = -1e9f;
            for (int k = 0; k < 150; ++k) {
                tw.Step();
                worst = std::max(worst, OutsideWalls(*geometry, bike.model->root->position()));
            }
            EXPECT_LT(worst, 1.0f) << "line " << i << " side " << side << ": the bike got " << worst
                                   << " m past the walls";
            EXPECT_GT(bike.model->root->position().y, d.drivings[1].point.y - 5)
                << "line " << i << " side " << side << ": the bike fell";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, OffRoad, ::testing::ValuesIn(kTrackNames), TrackTestName());

}  // namespace
