// Boot to the lobby, headless: the start-up sequence from the first scene to the lobby scene. The
// sequence waits a second of real time and twice 0.2 s by design; what the benchmark reports beside
// the wall time is the simulated time the boot takes beyond those waits. One boot per run: the game
// boots once per process.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "screens/ZoreLoadingScreen.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float MANDATED_WAITS = 1.0f + 0.2f + 0.2f;

void BM_BootToLobby(benchmark::State& state) {
    float beyondWaits = 0;
    for (auto _ : state) {
        engine::testing::TestWorld world;
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterRiderTemplates();
        BikeTestScene::Register();
        content::RegisterBootScenes();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
        float t = 0;
        // The overlay is asked for only once the lobby is there: asking earlier would make one.
        auto inLobby = [] {
            if (engine::SceneManager::GetActiveScene().name() != "Lobby") return false;
            ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
            return loading && loading->rootBG && !loading->rootBG->activeSelf();
        };
        while (!inLobby() && t < 10) {
            world.Step();
            t += world.frameTime();
        }
        beyondWaits = t - MANDATED_WAITS;
    }
    state.counters["simulated_s_beyond_waits"] = beyondWaits;
}
BENCHMARK(BM_BootToLobby)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
