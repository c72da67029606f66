// Frames per second of a track scene (an oval road, ten bike-sized objects of four renderers each,
// fog, a dust emitter) at 1280 x 720: through OpenGL in a window (Mesa's llvmpipe in CI), and with
// the null renderer for the engine's own share of a frame (culling, sorting, particles). And a
// race scene: a circuit with ten bikes and riders on the grid under way, seen through the chase
// camera with the race camera's culling distances.
#include "BenchWindow.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "content/tracks/TrackScenes.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "race/InGameCameraEffect.h"
#include "race/MotorbikeCamera.h"
#include "vehicle/InputController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"

#include "engine/Engine.h"
#include "engine/devtools/DemoScenes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace engine;

namespace {

std::vector<Transform*> Bikes() {
    std::vector<Transform*> out;
    for (int i = 0; i < 10; ++i)
        if (GameObject* g = GameObject::Find("Bike " + std::to_string(i))) out.push_back(g->transform());
    return out;
}

// Skid marks as the race lays them: one shared mesh of 400 quads on the road, one quad laid
// anew every frame, uploaded whole or as the rewritten range alone.
struct SkidMarks {
    static constexpr int kQuads = 400;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>("skid marks");
    bool inPlace = false;
    int next = 0;

    explicit SkidMarks(bool rewriteInPlace) : inPlace(rewriteInPlace) {
        mesh->dynamic = true;
        mesh->vertices.resize(kQuads * 4);
        mesh->colors.assign(kQuads * 4, Color(0.1f, 0.1f, 0.1f, 0.8f));
        for (int i = 0; i < kQuads; ++i) {
            auto b = static_cast<std::uint32_t>(i * 4);
            mesh->triangles().insert(mesh->triangles().end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            Lay(i, static_cast<float>(i));
        }
        mesh->MarkChanged();
        auto* go = GameObject::Create("skid marks");
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Transparent")));
    }
    void Lay(int quad, float along) {
        float x = std::sin(along * 0.05f) * 2, z = along * 0.25f;
        const Vector3 corners[4] = {{x - 0.1f, 0.02f, z}, {x - 0.1f, 0.02f, z + 0.25f}, {x + 0.1f, 0.02f, z + 0.25f},
                                    {x + 0.1f, 0.02f, z}};
        for (size_t k = 0; k < 4; ++k) mesh->vertices[static_cast<size_t>(quad) * 4 + k] = corners[k];
    }
    void Frame(long long frame) {
        Lay(next, static_cast<float>(frame % 1000));
        if (inPlace) mesh->MarkVerticesChanged(next * 4, 4);
        else mesh->MarkChanged();
        next = (next + 1) % kQuads;
    }
};

// With `skidsInPlace` set, the scene also lays skid marks, rewritten in place or whole.
void RunFrames(benchmark::State& state, Window* window, std::optional<bool> skidsInPlace = std::nullopt) {
    DemoScenes::Register();
    SceneManager::LoadScene("TrackTest");
    std::unique_ptr<SkidMarks> made;
    if (skidsInPlace) made = std::make_unique<SkidMarks>(*skidsInPlace);
    auto bikes = Bikes();
    std::vector<Vector3> home;
    for (auto* b : bikes) home.push_back(b->position());
    long long frame = 0;
    for (auto _ : state) {
        // The bikes weave, so their boxes and the culling change every frame.
        for (size_t i = 0; i < bikes.size(); ++i)
            bikes[i]->SetPosition(home[i] + Vector3(std::sin(0.05f * frame + i) * 2, 0, std::fmod(0.3f * frame, 40)));
        if (made) made->Frame(frame);
        World::current()->Step(1.0f / 60.0f);
        if (window) window->Present();
        ++frame;
    }
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = f.drawCallCount();
    state.counters["triangles"] = f.triangleCount();
}

void InWindow(benchmark::State& state, std::optional<bool> skidsInPlace) {
    engine::testing::TestWorld tw;
    auto window = OpenBenchWindow(state);
    if (!window) return;
    RunFrames(state, window.get(), skidsInPlace);
    window.reset();
}

void BM_TrackSceneOpenGL(benchmark::State& state) { InWindow(state, std::nullopt); }
BENCHMARK(BM_TrackSceneOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Argument 0: the skid mesh is uploaded whole every frame; 1: only the quad laid anew.
void BM_TrackSceneWithSkidMarksOpenGL(benchmark::State& state) { InWindow(state, state.range(0) != 0); }
BENCHMARK(BM_TrackSceneWithSkidMarksOpenGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TrackSceneNullRenderer(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Screen::Reset();
    Screen::SetResolution(1280, 720, false);
    RenderSystem::instance().SetBackend(nullptr);
    RunFrames(state, nullptr);
}
BENCHMARK(BM_TrackSceneNullRenderer)->Unit(benchmark::kMicrosecond);

// A driver that holds the throttle open from the start.
class FullThrottle : public InputController {
public:
    void Update() override { onInput.Invoke(InputCode::AcceleratorBrake, 1); }
};

// Ten racers on a staggered grid behind the start line, the first one the player's.
void RaceGrid() {
    content::RegisterAudioControllerTemplate();
    content::RegisterRiderTemplates();
    BikeTemplates::RegisterAll();
    GameObject* start = GameObject::Find("Motorbike Position");
    Vector3 origin = start ? start->transform()->position() : Vector3::zero();
    Vector3 forward = start ? start->transform()->forward() : Vector3::forward();
    Vector3 right = start ? start->transform()->right() : Vector3::right();
    const auto& tunings = BikeTemplates::Tunings();
    MotorbikeController* player = nullptr;
    RiderController* playerRider = nullptr;
    static std::vector<std::shared_ptr<LinkController>> links;
    links.clear();
    for (int i = 0; i < 10; ++i) {
        const std::string& name = tunings[static_cast<size_t>(i) % tunings.size()].name;
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(BikeTemplates::TemplatePath(name), false);
        if (!bike) continue;
        auto* rider = SceneObjectTool::InstantiateResources<RiderController>("Prefab/Rider/RiderLeo", false);
        if (!rider) continue;
        auto* driver = GameObject::Create("Driver " + std::to_string(i))->AddComponent<FullThrottle>();
        Vector3 at = origin + right * ((i % 2) * 3.0f - 1.5f) - forward * (2.0f + 4.0f * static_cast<float>(i / 2));
        links.push_back(LinkController::InitializePlay(bike, i, at, forward, rider, driver, i == 0));
        rider->accelerationBrakeHandleEnable = true;
        bike->accelerationBrakeHandleEnable = true;
        if (i == 0) {
            player = bike;
            playerRider = rider;
        }
    }
    if (InGameCameraEffect* hub = InGameCameraEffect::instance.get())
        if (MotorbikeCamera* chase = hub->motorbikeCamera.get()) chase->Initialize(player, playerRider, 1);
}

void BM_RaceSceneTenBikesOpenGL(benchmark::State& state) {
    engine::testing::TestWorld tw;
    auto window = OpenBenchWindow(state);
    if (!window) return;
    CTime::instance();
    TrackScenes::RegisterAll();
    SceneManager::LoadScene(TrackScenes::SceneName(TrackScenes::TrackFiles().front().first, "Normal"));
    World::current()->Step(1.0f / 60.0f);
    RaceGrid();
    for (int i = 0; i < 60; ++i) World::current()->Step(1.0f / 60.0f);  // under way
    for (auto _ : state) {
        World::current()->Step(1.0f / 60.0f);
        window->Present();
    }
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = f.drawCallCount();
    state.counters["triangles"] = f.triangleCount();
    window.reset();
}
BENCHMARK(BM_RaceSceneTenBikesOpenGL)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
