// Cost of the bike model: N computer bikes at full throttle on the BikeTest road, headless.
// BM_BikeProcess times the bikes' own frame (move, ground, forward, post) and reports
// microseconds per bike per frame and heap allocations per frame; BM_BikeWorldFrame times whole
// engine frames with the bikes in them (physics step, the other behaviours) for context.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "content/bikes/BikeTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; they pair malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kStartZ = -100;
constexpr float kRunLength = 200;  // the bikes go back to the start after this many metres

struct Field {
    std::vector<MotorbikeController*> bikes;
    std::vector<std::shared_ptr<LinkController>> links;

    explicit Field(int n) {
        content::RegisterAudioControllerTemplate();
        BikeTestScene::Register();
        engine::SceneManager::LoadScene(BikeTestScene::SCENE_NAME);
        const auto& names = BikeTemplates::Tunings();
        for (int i = 0; i < n; ++i) {
            auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(
                BikeTemplates::TemplatePath(names[static_cast<std::size_t>(i) % names.size()].name), false);
            auto* rider = engine::GameObject::Create("Rider")->AddComponent<RiderController>();
            auto* driver = engine::GameObject::Create("Driver")->AddComponent<InputController>();
            // Side by side on the flat, clear of the ramp and the wall.
            const engine::Vector3 slot(-330.0f + 6.0f * static_cast<float>(i), 0, kStartZ);
            links.push_back(LinkController::InitializePlay(bike, i, slot, engine::Vector3::forward(), rider, driver, false));
            bike->accelerationBrakeHandleEnable = true;
            bike->SetAccelerator(1);
            bikes.push_back(bike);
        }
    }

    // Up to the top speed (the gear changes, their sounds and the sound pool's growth are behind).
    void WarmUp(engine::testing::TestWorld& tw) {
        for (int i = 0; i < 8; ++i) {
            tw.Step(120);
            Rewind();
        }
    }

    // Bikes past the end of their run go back to the start at the speed they have.
    void Rewind() {
        for (MotorbikeController* b : bikes) {
            engine::Transform* root = b->model->root.get();
            engine::Vector3 p = root->position();
            if (p.z > kStartZ + kRunLength) root->SetPosition(engine::Vector3(p.x, p.y, kStartZ));
        }
    }
};

// range(1) = 0 runs the ray casts without bringing every moved body up to date first, which
// isolates the bike model's own cost from the physics world's per-query transform sync.
void BM_BikeProcess(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Field field(static_cast<int>(state.range(0)));
    field.WarmUp(tw);
    const bool sync = engine::Physics::autoSyncTransforms();
    engine::Physics::SetAutoSyncTransforms(state.range(1) != 0);
    const float dt = 1.0f / 60.0f;
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        for (MotorbikeController* b : field.bikes) {
            b->v->deltaTime = dt;
            b->Process();
        }
        allocs += allocations.load() - before;
        if (++frames % 120 == 0) {
            state.PauseTiming();
            field.Rewind();
            state.ResumeTiming();
        }
    }
    const double bikes = static_cast<double>(field.bikes.size());
    state.counters["us_per_bike_frame"] =
        benchmark::Counter(static_cast<double>(frames) * bikes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["top_speed_share"] = field.bikes.front()->speed.now / field.bikes.front()->speed.totalTop();
    engine::Physics::SetAutoSyncTransforms(sync);
}
BENCHMARK(BM_BikeProcess)
    ->ArgsProduct({{1, 10, 50}, {1, 0}})
    ->ArgNames({"bikes", "sync"})
    ->Unit(benchmark::kMicrosecond);

void BM_BikeWorldFrame(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Field field(static_cast<int>(state.range(0)));
    field.WarmUp(tw);
    long long frames = 0;
    for (auto _ : state) {
        tw.Step();
        if (++frames % 120 == 0) {
            state.PauseTiming();
            field.Rewind();
            state.ResumeTiming();
        }
    }
    state.counters["us_per_bike_frame"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(field.bikes.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BikeWorldFrame)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
