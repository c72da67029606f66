/*
 * Caches one screen size that both ToRatio overloads divide by. The Refresh without arguments
 * passes the engine's size to the other, so both go through the same check. A resize shows in the
 * ratios only after a Refresh.
 */
#include "foundation/ScreenTool.h"

#include "engine/core/Debug.h"
#include "engine/render/Screen.h"

#include <fmt/format.h>

int ScreenTool::width = 0;
int ScreenTool::height = 0;
// Constructing this object calls Refresh, which takes the first reading.
ScreenTool::Preload ScreenTool::_preload;

void ScreenTool::Refresh() { Refresh(engine::Screen::width(), engine::Screen::height()); }

void ScreenTool::Refresh(int w, int h) {
    // A zero size would turn every ratio into infinity.
    if (w <= 0 || h <= 0) {
        engine::Debug::LogWarning(fmt::format("[ScreenTool] screen size {} x {} ignored; keeping {} x {}.", w, h, width, height));
        return;
    }
    width = w;
    height = h;
}

engine::Vector2 ScreenTool::ToRatio(engine::Vector2 v) {
    return {v.x / static_cast<float>(width), v.y / static_cast<float>(height)};
}

engine::Vector3 ScreenTool::ToRatio(engine::Vector3 v) {
    return {v.x / static_cast<float>(width), v.y / static_cast<float>(height), v.z};
}
