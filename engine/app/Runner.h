#pragma once
// The frame loop of the executable. Headless: fixed frame time, no window, the null renderer.
// Windowed: SDL events, one world step per frame, present, paced to the application's target
// frame rate (60 when none is set; vsync off); while minimised the world does not advance. With a
// screenshot the run steps a fixed frame time (so the picture is reproducible), writes the PNG
// after `frames` frames and stops.
#include "engine/app/Window.h"

#include <string>

namespace engine {

class World;

struct RunOptions {
    bool headless = false;
    long long frames = -1;       // stop after this many frames; -1 runs until quit
    std::string screenshot;      // PNG written after the last frame
    float fixedFrameTime = 1.0f / 60.0f;
    WindowOptions window;
};

class Runner {
public:
    // 0 on success; 3 when no display can be opened at all; 1 when the window or its OpenGL
    // context cannot be made or the screenshot cannot be written.
    static int Run(World& world, const RunOptions& options);
};

}  // namespace engine
