// Riders in a race: ten riders posed every frame, and one crashed rider's ragdoll per physics step.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestWorld.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Rider {
    MotorbikeController* bike;
    RiderController* rider;
};

std::vector<Rider> BuildRiders(int count) {
    content::RegisterAudioControllerTemplate();
    BikeTemplates::RegisterAll();
    content::RegisterRiderTemplates();
    auto* ground = engine::GameObject::Create("Road");
    ground->SetLayer(11);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({4000, 1, 4000});
    std::vector<Rider> riders;
    for (int i = 0; i < count; ++i) {
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(BikeTemplates::TemplatePath("Street300"), false);
        auto* rider = SceneObjectTool::InstantiateResources<RiderController>("Prefab/Rider/RiderLeo", false);
        bike->InitializePlay(engine::Vector3(3.0f * i, 0, -1500), engine::Vector3::forward(), i == 0);
        rider->InitializePlay(bike);
        riders.push_back({bike, rider});
    }
    return riders;
}

// The pose step of ten riders after the start clip, steering and pedalling so every motion runs;
// one iteration poses all ten.
void BM_RidersPosedEveryFrame(benchmark::State& state) {
    engine::testing::TestWorld tw;
    std::vector<Rider> riders = BuildRiders(10);
    tw.StepSeconds(2.5f);
    for (Rider& r : riders) {
        r.bike->SetEnabled(false);  // the bike's own model is measured by the bike benchmark
        r.bike->speed.now = 60;
        r.bike->lean.SetNowAngle(15);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (Rider& r : riders) {
            r.bike->handle.SetNow(0.5f * std::sin(0.05f * frame));
            r.rider->SetAcceleratorBrake(frame % 120 < 60 ? 1.0f : -0.5f);
            r.rider->PoseProcess();
        }
    }
}
BENCHMARK(BM_RidersPosedEveryFrame)->Unit(benchmark::kMicrosecond);

// One whole frame of ten riders (routines, clips, pose), without the bikes' own steps.
void BM_TenRiderFrame(benchmark::State& state) {
    engine::testing::TestWorld tw;
    std::vector<Rider> riders = BuildRiders(10);
    tw.StepSeconds(2.5f);
    for (Rider& r : riders) {
        r.bike->SetEnabled(false);
        r.bike->speed.now = 60;
    }
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_TenRiderFrame)->Unit(benchmark::kMicrosecond);

// A crashed rider's ragdoll tumbling on the road, one physics step per iteration.
void BM_CrashedRagdollStep(benchmark::State& state) {
    engine::testing::TestWorld tw(0.02f);
    std::vector<Rider> riders = BuildRiders(1);
    tw.StepSeconds(2.5f);
    riders[0].bike->SetEnabled(false);
    RagdollController* ragdoll = riders[0].rider->model->ragdoll.get();
    const engine::Vector3 contact = riders[0].bike->model->position.front->position();
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 150 == 0) {  // thrown again every three seconds, so it never just lies still
            state.PauseTiming();
            ragdoll->EnableRagdoll(false);
            tw.Step();
            ragdoll->EnableRagdoll(true);
            ragdoll->AddExplosionForce(120, contact, engine::ForceMode::Impulse);
            state.ResumeTiming();
        }
        tw.Step();
    }
}
BENCHMARK(BM_CrashedRagdollStep)->Unit(benchmark::kMicrosecond);

// The same world with the rider still on the bike: what a step costs without the ragdoll.
void BM_RiderOnBikeStep(benchmark::State& state) {
    engine::testing::TestWorld tw(0.02f);
    std::vector<Rider> riders = BuildRiders(1);
    tw.StepSeconds(2.5f);
    riders[0].bike->SetEnabled(false);
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_RiderOnBikeStep)->Unit(benchmark::kMicrosecond);

}  // namespace


