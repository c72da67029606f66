#include "engine/app/Runner.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

#include <chrono>
#include <thread>

namespace engine {

int Runner::Run(World& world, const RunOptions& o) {
    Input::EnsureHooked();
    RenderSystem::instance().EnsureHooked();
    if (o.headless) {
        for (long long f = 0; o.frames < 0 || f < o.frames; ++f) {
            world.Step(o.fixedFrameTime);
            if (Application::quitRequested()) break;
            if (o.frames < 0) break;  // nothing drives a headless run for ever
        }
        if (!o.screenshot.empty()) return RenderSystem::instance().SaveScreenshot(o.screenshot) ? 0 : 1;
        return 0;
    }

    std::string error;
    if (!Window::DisplayAvailable(&error)) {
        Debug::LogError("Window: no display can be opened: " + error);
        return 3;
    }
    auto window = Window::Open(o.window, &error);
    if (!window) {
        Debug::LogError("Window: " + error);
        return 1;
    }
    const bool fixed = !o.screenshot.empty();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int result = 0;
    for (long long f = 0; o.frames < 0 || f < o.frames;) {
        auto frameStart = clock::now();
        window->PumpEvents();
        if (Application::quitRequested()) break;
        if (Application::isPaused() && !fixed) {
            // Minimised: the game stands still, as a phone app in the background does.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        float dt = fixed ? o.fixedFrameTime : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world.Step(dt);
        ++f;
        if (fixed && o.frames >= 0 && f == o.frames) {
            // What the player sees: the frame as the window shows it, at the window's size.
            if (!RenderSystem::instance().SaveWindowScreenshot(o.screenshot)) result = 1;
            else Debug::Log("Screenshot written to " + o.screenshot);
        }
        window->Present();
        if (Application::quitRequested()) break;
        // Without a target from the game, 60 keeps a developer scene from spinning the CPU.
        int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        if (!fixed) {
            auto due = frameStart + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
    if (fixed && o.frames < 0 && !RenderSystem::instance().SaveWindowScreenshot(o.screenshot)) result = 1;
    world.Shutdown();
    window.reset();
    return result;
}

}  // namespace engine
