// The game executable. Without --headless it opens the window; with it, it runs the same frame
// loop at a fixed frame time with no window and no sound device. `motorace --help` lists the options.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/controls/ControlTemplates.h"
#include "content/devtools/DevToolsContent.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "content/race/RaceScenes.h"
#include "content/tracks/TrackScenes.h"
#include "data/GameData.h"
#include "data/GameSetting.h"
#include "engine/Engine.h"
#include "foundation/ApplicationState.h"
#include "foundation/GizmoView.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "foundation/floatRandomBox.h"
#include "platform/bridge/Bridge.h"
#include "race/InGameCameraEffect.h"
#include "race/MotorbikeCamera.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/app/Runner.h"
#include "engine/devtools/DemoScenes.h"
#include "engine/devtools/FreeCamera.h"
#include "engine/ui/UITestScene.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Options {
    bool headless = false;
    bool help = false;
    bool debugLog = false;
    long long frames = -1;
    bool seeded = false;
    std::uint32_t seed = 0;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
};

// One table serves the parser and the help text.
struct OptionSpec {
    const char* flag;
    const char* value;  // null for a switch
    const char* help;
    std::function<bool(Options&, const char*)> apply;
};

bool ParseWhole(const char* flag, const char* text, long long max, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (!*text || !end || *end || errno || v < 0 || v > max) {
        engine::Debug::LogError(std::string(flag) + " takes a whole number from 0 to " + std::to_string(max) + ", not " + text);
        return false;
    }
    out = v;
    return true;
}

const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = {
        {"--help", nullptr, "print these options and exit", [](Options& o, const char*) { return o.help = true; }},
        {"--headless", nullptr, "run without a window or sound device, at a fixed frame time",
         [](Options& o, const char*) { return o.headless = true; }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const char* v) { return ParseWhole("--frames", v, std::numeric_limits<long long>::max(), o.frames); }},
        {"--seed", "N", "seed the random numbers with N (0 to 4294967295) for a run that repeats",
         [](Options& o, const char* v) {
             long long seed = 0;
             if (!ParseWhole("--seed", v, std::numeric_limits<std::uint32_t>::max(), seed)) return false;
             o.seed = static_cast<std::uint32_t>(seed);
             return o.seeded = true;
         }},
        {"--data-dir", "DIR", "the app's private data folder", [](Options& o, const char* v) {
             o.dataDir = v;
             return true;
         }},
        {"--scene", "NAME", "open that scene with a free developer camera (WASD/QE, right mouse looks); a race scene shows the chase camera, BikeTest its own",
         [](Options& o, const char* v) {
             o.scene = v;
             return true;
         }},
        {"--debug-log", nullptr, "also log the developer traces (off by default)",
         [](Options& o, const char*) { return o.debugLog = true; }},
        {"--screenshot", "FILE", "write a PNG after --frames frames (default 1) and stop; needs the window",
         [](Options& o, const char* v) {
             o.screenshot = v;
             return true;
         }},
    };
    return table;
}

// The scenes --scene opens, one a line.
void PrintSceneNames(std::FILE* out) {
    std::fprintf(out, "scenes (--scene NAME):\n");
    for (const std::string& name : engine::SceneManager::SceneNames()) std::fprintf(out, "  %s\n", name.c_str());
}

void PrintHelp() {
    std::printf("usage: motorace [options]\n");
    for (const OptionSpec& spec : OptionTable()) {
        std::string head = std::string(spec.flag) + (spec.value ? std::string(" ") + spec.value : "");
        std::printf("  %-18s %s\n", head.c_str(), spec.help);
    }
    PrintSceneNames(stdout);
}

void RegisterContent() {
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    engine::DemoScenes::Register();
    engine::UITestScene::Register();
    TrackScenes::RegisterAll();
    RaceScenes::Register();
    BikeTestScene::Register();
    content::RegisterControlTemplates();
    content::RegisterRiderTemplates();
    content::RegisterAudioControllerTemplate();
    content::RegisterScreenTemplates();
    content::RegisterBootScenes();
    content::RegisterDeveloperTools();
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : OptionTable())
            if (a == s.flag) spec = &s;
        if (!spec) {
            engine::Debug::LogError("unknown option " + a + " (motorace --help lists them)");
            return false;
        }
        const char* value = nullptr;
        if (spec->value) {
            if (i + 1 >= argc) {
                engine::Debug::LogError("missing value after " + a);
                return false;
            }
            value = argv[++i];
        }
        if (!spec->apply(o, value)) return false;
    }
    return true;
}

// A developer camera where the scene's main camera stands; the scene's cameras stop drawing.
void AddDeveloperCamera() {
    engine::Camera* original = engine::Camera::main();
    auto* go = engine::GameObject::Create("Developer Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    if (original) {
        go->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
        cam->SetFieldOfView(original->fieldOfView());
        cam->nearClipPlane = original->nearClipPlane;
        cam->farClipPlane = original->farClipPlane;
        cam->clearFlags = original->clearFlags;
        cam->backgroundColor = original->backgroundColor;
    } else {
        go->transform()->SetPosition(engine::Vector3(0, 2, -10));
    }
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != cam && !c->targetTexture) c->SetEnabled(false);
    go->SetTag("MainCamera");
    go->AddComponent<engine::FreeCamera>();
    go->AddComponent<GizmoView>();  // the developer view draws the gizmo shapes; the game never does
}

// Until the race HUD makes the call, a race scene opened from the command line hands the player's
// bike to the chase camera as soon as the race set-up has placed it.
class ChaseCameraStarter : public engine::Behaviour {
public:
    void Update() override {
        InGameCameraEffect* hub = InGameCameraEffect::instance.get();
        MotorbikeCamera* chase = hub ? hub->motorbikeCamera.get() : nullptr;
        if (!chase) return;
        for (MotorbikeController* bike : engine::FindObjectsOfType<MotorbikeController>()) {
            if (!bike->user || !bike->play) continue;
            RiderController* rider = nullptr;
            for (RiderController* r : engine::FindObjectsOfType<RiderController>())
                if (r->_motorbike.get() == bike) rider = r;
            GameSetting* setting = GameSetting::instance();
            chase->Initialize(bike, rider, setting ? static_cast<int>(setting->camera) : -1);
            engine::Object::Destroy(gameObject());
            return;
        }
    }
};

bool IsRaceScene(const std::string& scene) { return scene.rfind("InGame - ", 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;
    if (options.help) {
        // The scene list needs the content registered, which needs a world.
        engine::World world;
        RegisterContent();
        PrintHelp();
        return 0;
    }
    engine::Debug::SetDebugLogging(options.debugLog);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Application::SetHeadless(options.headless);
    engine::Debug::SetLogFile(engine::Application::persistentDataPath() + "/motorace.log");

    // Every "random" choice of the game differs from run to run unless the run asks to repeat.
    std::uint32_t seed = options.seeded ? options.seed : engine::Random::SystemSeed();
    engine::Random::InitState(seed);
    floatRandomBox::InitState(seed);
    engine::Debug::Log("Random seed " + std::to_string(seed) + " (motorace --seed " + std::to_string(seed) +
                       " repeats this run)");

    engine::World world;
    // The options' render size is taken from the window, which opens at its default size once the
    // first scene is made; a scene opened from the command line applies the options before that.
    if (!options.headless) engine::Screen::SetWindowSize(engine::WindowOptions{}.width, engine::WindowOptions{}.height);
    engine::Input::EnsureHooked();
    RegisterContent();
    if (!options.scene.empty()) {
        if (!engine::SceneManager::HasScene(options.scene)) {
            engine::Debug::LogError("no scene named " + options.scene);
            PrintSceneNames(stderr);
            engine::Debug::SetLogFile("");
            return 2;
        }
        if (IsRaceScene(options.scene)) {
            // A race opened from the command line races the saved player, so the options and the
            // player state are read first, as the start-up sequence does.
            GameSetting::instance()->Load();
            GameData::instance()->Load();
            GameSetting::instance()->Apply();
        }
        engine::SceneManager::LoadScene(options.scene);
        if (IsRaceScene(options.scene))
            engine::GameObject::Create("Chase Camera Starter")->AddComponent<ChaseCameraStarter>();
        else if (options.scene != BikeTestScene::SCENE_NAME)  // it rides with its own camera and keys
            AddDeveloperCamera();
    } else {
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
    }

    engine::RunOptions run;
    run.headless = options.headless;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    if (!run.screenshot.empty() && run.frames < 0) run.frames = 1;

    // The engine's start-up hook: after the first scene exists, before its first frame.
    ApplicationState::RunOnStart();
    CTime::instance();
    RunOnGameThread::instance();

    int rc = engine::Runner::Run(world, run);
    if (!world.isShutDown()) world.Shutdown();
    if (platform::Bridge::restartRequested()) {
        // The quit above saved everything; the game starts again as it was started.
        engine::Debug::Log("Restarting");
        engine::Debug::SetLogFile("");
        execv("/proc/self/exe", argv);
        engine::Debug::LogError(std::string("the restart failed: ") + std::strerror(errno));
        return 1;
    }
    engine::Debug::SetLogFile("");
    return rc;
}
