// Frame times in the game's window at 1280 x 720 through OpenGL (Mesa's llvmpipe under Xvfb here):
// a race of ten bikes with their riders and the race HUD, seen through the chase camera, and the
// lobby after the boot. Each frame is the game's whole frame as the window runs it (events, the
// world's step with its drawing, the present); the counters give the mean and the 99th percentile
// in milliseconds, and the render size, which follows the window at the game's default quality.
#include "BenchWindow.h"
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/controls/ControlTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"
#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/ZoreLoadingScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <vector>

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `frames` whole frames, one benchmark iteration each, and reports their times.
void TimeFrames(benchmark::State& state, engine::Window& window, const std::function<void()>& step) {
    using clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        auto t0 = clock::now();
        window.PumpEvents();
        step();
        window.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    if (ms.empty()) return;
    // Every thread's time, the rasteriser's too: the work a frame costs, whatever else runs.
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / static_cast<double>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(static_cast<double>(sorted.size()) * 0.99));
    state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    state.counters["p99_ms"] = sorted[p99];
    state.counters["max_ms"] = sorted.back();
    const engine::FrameRecord& f = engine::RenderSystem::instance().lastFrame();
    state.counters["render_w"] = f.width;
    state.counters["render_h"] = f.height;
    state.counters["window_w"] = engine::Screen::windowWidth();
    state.counters["window_h"] = engine::Screen::windowHeight();
    state.counters["draws"] = f.drawCallCount();
    if (auto* gl = dynamic_cast<engine::GLRenderBackend*>(&engine::RenderSystem::instance().backend()))
        state.counters["gl_draws"] = gl->lastDrawCount();
    state.counters["triangles"] = f.triangleCount();
    state.counters["quality"] = engine::QualitySettings::GetQualityLevel();
}

// Ten racers on the level's track, the HUD up, the start signal given; the player's bike drives
// itself so the chase camera follows a bike under way through the pack.
void BM_RaceWindow(benchmark::State& state) {
    racefixture::Options o;
    o.racers = 10;
    o.screens = true;
    o.laps = 3;
    racefixture::RaceFixture race(o);
    auto window = OpenBenchWindow(state, false);  // the game's own render size for its window
    if (!window) return;
    Vor::PlayerPrefs::Restart();
    GameSetting::instance()->Apply();  // the default quality and the render size for this window
    if (!race.Load()) {
        state.SkipWithError(("the race did not load: " + race.sceneName).c_str());
        return;
    }
    race.StartSignal();
    if (!UI_InGame_Main::Instance()) {
        state.SkipWithError("the race HUD did not show");
        return;
    }
    race.world().StepSeconds(3);  // the pack under way, every mesh and texture uploaded
    TimeFrames(state, *window, [&] { race.world().Step(); });
    int bikes = 0;
    if (InGameManager* m = race.manager()) bikes = static_cast<int>(m->allLinks.size());
    state.counters["bikes"] = bikes;
    window.reset();
}
BENCHMARK(BM_RaceWindow)->Unit(benchmark::kMillisecond)->Iterations(900)->UseRealTime();

// The boot from a fresh store to the lobby, then the lobby standing as a new player sees it.
void BM_LobbyWindow(benchmark::State& state) {
    engine::testing::TestWorld world;
    auto window = OpenBenchWindow(state, false);  // the game's own render size for its window
    if (!window) return;
    Vor::PlayerPrefs::Restart();
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    racefixture::RaceFixture::RegisterContent();
    content::RegisterControlTemplates();
    content::RegisterAudioControllerTemplate();
    content::RegisterScreenTemplates();
    content::RegisterRiderTemplates();
    BikeTestScene::Register();
    content::RegisterBootScenes();
    engine::SceneManager::LoadScene(content::FIRST_SCENE);
    CTime::instance();
    RunOnGameThread::instance();
    auto inLobby = [] {
        if (engine::SceneManager::GetActiveScene().name() != "Lobby") return false;
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        ui_lobby_processor* lobby = engine::FindObjectOfType<ui_lobby_processor>();
        return loading && loading->rootBG && !loading->rootBG->activeSelf() && lobby && !lobby->isOpening;
    };
    for (float t = 0; !inLobby() && t < 20; t += world.frameTime()) {
        world.Step();
        window->Present();
    }
    if (!inLobby()) {
        state.SkipWithError("the boot did not reach the lobby");
        return;
    }
    world.StepSeconds(2);  // the lobby's panels in place
    TimeFrames(state, *window, [&] { world.Step(); });
    platform::Reachability::Clear();
    window.reset();
}
BENCHMARK(BM_LobbyWindow)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

}  // namespace
