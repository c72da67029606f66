#pragma once
// The hidden window the OpenGL benchmarks draw in (Mesa's llvmpipe in CI), its renderer's name
// as the benchmark's label.
#include "engine/app/Window.h"
#include "engine/render/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

// A hidden 1280 x 720 window, or none with the reason given to the benchmark. With
// `screen1280x720` the screen is asked for 1280 x 720; without, the screen is what the game makes
// of that window. The label names the renderer and llvmpipe's rasteriser threads.
inline std::unique_ptr<engine::Window> OpenBenchWindow(benchmark::State& state, bool screen1280x720 = true) {
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return nullptr;
    }
    engine::Screen::Reset();
    if (screen1280x720) engine::Screen::SetResolution(1280, 720, false);
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    std::string error;
    auto window = engine::Window::Open(o, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // LP_NUM_THREADS, or by Mesa's default one a core up to 16.
    const char* threads = std::getenv("LP_NUM_THREADS");
    const unsigned cores = std::thread::hardware_concurrency();
    state.SetLabel(window->rendererName() + ", " +
                   (threads ? std::string(threads) : std::to_string(std::min(cores, 16u))) + " raster threads");
    return window;
}
