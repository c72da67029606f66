#pragma once
// Framing a target for a capture and reading the rendered pixels into a texture.
#include <memory>

namespace engine {
class Camera;
class Renderer;
class Texture;
}  // namespace engine

class CameraTool {
public:
    // An orthographic camera at the centre of the target's bounds, sized to hold it.
    static void Pose(engine::Camera* camera, const engine::Renderer* target, int width = 0, int height = 0,
                     float nearClipPlane = -10, float farClipPlane = 10);
    // The last rendered image's rectangle (from the bottom left) as a texture; width or height 0
    // means the screen's. With a camera and alphaBackground, pixels of the camera's background
    // colour become transparent black; every other pixel is opaque. Null when nothing was rendered.
    static std::shared_ptr<engine::Texture> Capture(const engine::Camera* camera, int left, int top, int width,
                                                    int height, bool alphaBackground = true);
};
