#pragma once
// The hidden window the OpenGL benchmarks draw in (Mesa's llvmpipe in CI), its renderer's name
// as the benchmark's label.
#include "engine/app/Window.h"
#include "engine/render/Screen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// A hidden 1280 x 720 window showing a 1280 x 720 screen, or none with the reason given to the
// benchmark.
inline std::unique_ptr<engine::Window> OpenBenchWindow(benchmark::State& state) {
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return nullptr;
    }
    engine::Screen::Reset();
    engine::Screen::SetResolution(1280, 720, false);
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
    state.SetLabel(window->rendererName());
    return window;
}
