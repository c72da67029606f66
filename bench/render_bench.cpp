// Frames per second of a track scene (an oval road, ten bike-sized objects of four renderers each,
// fog, a dust emitter) at 1280 x 720: through OpenGL in a window (Mesa's llvmpipe in CI), and with
// the null renderer for the engine's own share of a frame (culling, sorting, particles).
#include "engine/Engine.h"
#include "engine/devtools/DemoScenes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/app/Window.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

std::vector<Transform*> Bikes() {
    std::vector<Transform*> out;
    for (int i = 0; i < 10; ++i)
        if (GameObject* g = GameObject::Find("Bike " + std::to_string(i))) out.push_back(g->transform());
    return out;
}

void RunFrames(benchmark::State& state, Window* window) {
    DemoScenes::Register();
    SceneManager::LoadScene("TrackTest");
    auto bikes = Bikes();
    std::vector<Vector3> home;
    for (auto* b : bikes) home.push_back(b->position());
    long long frame = 0;
    for (auto _ : state) {
        // The bikes weave, so their boxes and the culling change every frame.
        for (size_t i = 0; i < bikes.size(); ++i)
            bikes[i]->SetPosition(home[i] + Vector3(std::sin(0.05f * frame + i) * 2, 0, std::fmod(0.3f * frame, 40)));
        World::current()->Step(1.0f / 60.0f);
        if (window) window->Present();
        ++frame;
    }
    const FrameRecord& f = RenderSystem::instance().lastFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = f.drawCallCount();
    state.counters["triangles"] = f.triangleCount();
}

void BM_TrackSceneOpenGL(benchmark::State& state) {
    std::string why;
    if (!Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    engine::testing::TestWorld tw;
    Screen::Reset();
    Screen::SetResolution(1280, 720, false);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    std::string error;
    auto window = Window::Open(o, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(window->rendererName());
    RunFrames(state, window.get());
    window.reset();
}
BENCHMARK(BM_TrackSceneOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TrackSceneNullRenderer(benchmark::State& state) {
    engine::testing::TestWorld tw;
    Screen::Reset();
    Screen::SetResolution(1280, 720, false);
    RenderSystem::instance().SetBackend(nullptr);
    RunFrames(state, nullptr);
}
BENCHMARK(BM_TrackSceneNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
