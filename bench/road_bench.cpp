// Cost of the track model's per-frame look-ups on a real circuit: the position look-up every bike
// makes each frame, and a computer rider's look-ahead walk.
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackScenes.h"
#include "engine/testing/TestWorld.h"
#include "race/RoadData.h"

#include <benchmark/benchmark.h>

namespace {

// Times position look-ups along a lap, point and direction queries ahead of a moving start, and
// the building of a circuit from its JSON. The first two share this loader, which hangs a RoadData
// component on a new object, gives it the circuit's road and driving-point meshes, then runs
// GenDataNew before FillLineDirections. The third works from the track file and needs no RoadData.
RoadData* LoadRoad(engine::testing::TestWorld&) {
    auto* road = engine::GameObject::Create("Road")->AddComponent<RoadData>();
    const TrackGeometry* g = TrackScenes::Geometry("Rising Sun Grand Prix Circuit");
    road->meshFilter = {g->roadDataMesh, nullptr};
    road->meshDrivingPoints = {g->drivingPointsMesh, nullptr};
    road->GenDataNew();
    road->FillLineDirections();
    return road;
}

void BM_PositionLookUpAlongALap(benchmark::State& state) {
    engine::testing::TestWorld tw;
    RoadData* road = LoadRoad(tw);
    road->drivingIndex = 1;
    float lap = road->TotalRoadDistance(1) - 60;
    std::vector<engine::Vector3> points;
    // Sampled before timing starts, so the loop pays for GetData and not for GetDrivingPoint. The
    // points lie 0.5 apart and stop 60 short of the full distance.
    for (float s = 0; s < lap; s += 0.5f) points.push_back(road->GetDrivingPoint(s, 0, 0));
    int line = 0;
    size_t i = 0;
    engine::Vector3 fwd;
    float dist = 0;
    for (auto _ : state) {
        road->GetData(points[i], line, fwd, dist);
        benchmark::DoNotOptimize(dist);
        if (++i == points.size()) i = 0;
    }
}
BENCHMARK(BM_PositionLookUpAlongALap);

void BM_LookAheadWalk(benchmark::State& state) {
    engine::testing::TestWorld tw;
    RoadData* road = LoadRoad(tw);
    int start = 0;
    for (auto _ : state) {
        road->drivingIndex = start % 3;
        benchmark::DoNotOptimize(road->GetDrivingPoint(30, 1.5f, start));
        benchmark::DoNotOptimize(road->GetDrivingForward(30, 0, start));
        start = (start + 1) % road->count;
    }
}
BENCHMARK(BM_LookAheadWalk);

void BM_BuildCircuit(benchmark::State& state) {
    engine::testing::TestWorld tw;
    const auto& files = TrackScenes::TrackFiles();
    for (auto _ : state) {
        std::vector<std::string> errors;
        // Reading the JSON is inside the timed loop along with the build. Index 10 needs at least
        // eleven track files.
        TrackDefinition def = TrackDefinition::FromJson(engine::Resources::ReadJson("Tracks/" + files[10].second), errors);
        benchmark::DoNotOptimize(TrackBuilder::Build(def).lines.size());
    }
}
BENCHMARK(BM_BuildCircuit)->Unit(benchmark::kMillisecond);

}  // namespace
