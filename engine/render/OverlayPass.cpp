/*
 * Keeps one overlay callback in a function-local static and calls it when it is not empty.
 */
#include "engine/render/OverlayPass.h"

namespace engine {
namespace {
OverlayDraw& drawer() {
    static OverlayDraw d;
    return d;
}
}  // namespace

void SetOverlayPass(OverlayDraw draw) { drawer() = std::move(draw); }

void RunOverlayPass(int width, int height) {
    if (drawer()) drawer()(width, height);
}

}  // namespace engine
