// The game executable. Without --headless it opens the window; with it, it runs the same frame
// loop at a fixed frame time with no window and no sound device.
#include "engine/Engine.h"

#include <cstdlib>
#include <string>

namespace {

struct Options {
    bool headless = false;
    long long frames = -1;
    std::string dataDir;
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
        } else {
            engine::Debug::LogError("unknown option " + a);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Application::SetHeadless(options.headless);
    engine::Debug::SetLogFile(engine::Application::persistentDataPath() + "/motorace.log");

    engine::World world;
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
    engine::SceneManager::LoadScene("Empty");

    const float frameTime = 1.0f / 60.0f;
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        world.Step(frameTime);
        if (engine::Application::quitRequested()) break;
        if (options.frames < 0 && options.headless) break;  // no window yet: nothing to run for ever
    }
    world.Shutdown();
    engine::Debug::SetLogFile("");
    return 0;
}
