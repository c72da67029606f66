// The game executable. Without --headless it opens the window; with it, it runs the same frame
// loop at a fixed frame time with no window and no sound device.
//   --scene NAME        open that scene with a free developer camera (WASD/QE, right mouse looks)
//   --screenshot FILE   write a PNG after --frames frames (default 1) and stop; needs the window
//   --frames N          stop after N frames
//   --data-dir DIR      the app's private data folder
#include "content/audio/AudioControllerTemplate.h"
#include "content/tracks/TrackScenes.h"
#include "engine/Engine.h"
#include "foundation/ApplicationState.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScenes.h"
#include "engine/render/FreeCamera.h"
#include "engine/render/Runner.h"
#include "engine/ui/UITestScene.h"

#include <cstdlib>
#include <string>

namespace {

struct Options {
    bool headless = false;
    long long frames = -1;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                engine::Debug::LogError(std::string("missing value after ") + flag);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            o.frames = std::strtoll(v, &end, 10);
            if (!end || *end || o.frames < 0) {
                engine::Debug::LogError(std::string("--frames takes a whole number, not ") + v);
                return false;
            }
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            o.scene = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else {
            engine::Debug::LogError("unknown option " + a);
            return false;
        }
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
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Application::SetHeadless(options.headless);
    engine::Debug::SetLogFile(engine::Application::persistentDataPath() + "/motorace.log");

    engine::World world;
    engine::Input::EnsureHooked();  // the input step runs before any module's input-phase hook
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    engine::DemoScenes::Register();
    engine::UITestScene::Register();
    TrackScenes::RegisterAll();
    if (!options.scene.empty()) {
        if (!engine::SceneManager::HasScene(options.scene)) {
            engine::Debug::LogError("no scene named " + options.scene);
            engine::Debug::SetLogFile("");
            return 2;
        }
        engine::SceneManager::LoadScene(options.scene);
        AddDeveloperCamera();
    } else {
        engine::SceneManager::LoadScene("Empty");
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
    content::RegisterAudioControllerTemplate();

    int rc = engine::Runner::Run(world, run);
    if (!world.isShutDown()) world.Shutdown();
    engine::Debug::SetLogFile("");
    return rc;
}
