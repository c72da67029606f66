#include "foundation/ScreenTool.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

namespace {

ScreenTool::SizeQuery& query() {
    static ScreenTool::SizeQuery q;
    return q;
}

}  // namespace

int ScreenTool::width = ScreenTool::DesignWidth;
int ScreenTool::height = ScreenTool::DesignHeight;

void ScreenTool::Refresh() {
    Size size{DesignWidth, DesignHeight};
    if (query()) size = query()();
    Refresh(size.width, size.height);
}

void ScreenTool::Refresh(int w, int h) {
    // A zero size would turn every ratio into infinity.
    if (w <= 0 || h <= 0) {
        engine::Debug::LogWarning(fmt::format("[ScreenTool] screen size {} x {} ignored; keeping {} x {}.", w, h, width, height));
        return;
    }
    width = w;
    height = h;
}

void ScreenTool::SetSizeQuery(SizeQuery q) {
    query() = std::move(q);
    Refresh();
}

engine::Vector2 ScreenTool::ToRatio(engine::Vector2 v) {
    return {v.x / static_cast<float>(width), v.y / static_cast<float>(height)};
}

engine::Vector3 ScreenTool::ToRatio(engine::Vector3 v) {
    return {v.x / static_cast<float>(width), v.y / static_cast<float>(height), v.z};
}
