#pragma once
// What a backend draws over the 3D scene, into the screen image, after the cameras' passes (the
// UI). One drawer at a time; the OpenGL backend runs it with the screen target bound.
#include <functional>

namespace engine {

using OverlayDraw = std::function<void(int width, int height)>;

void SetOverlayPass(OverlayDraw draw);
void RunOverlayPass(int width, int height);

}  // namespace engine
