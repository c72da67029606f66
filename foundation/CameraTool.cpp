/*
 * Fits an orthographic camera around a renderer and copies rendered pixels into a texture. Pose
 * only sets camera fields and draws nothing; Capture reads what the backend last rendered, so the
 * frame has to be rendered between the two. Capture uses its camera only for the background colour
 * to cut out.
 */
#include "foundation/CameraTool.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>

void CameraTool::Pose(engine::Camera* camera, const engine::Renderer* target, int width, int height, float nearClipPlane,
                      float farClipPlane) {
    if (!camera || !target) return;
    const float w = static_cast<float>(width > 0 ? width : engine::Screen::width());
    const float h = static_cast<float>(height > 0 ? height : engine::Screen::height());
    // The viewport is a fraction of the screen: a width of 512 on a 1024 pixel screen gives 0.5.
    camera->rect = engine::Rect(0, 0, w / static_cast<float>(engine::Screen::width()),
                                h / static_cast<float>(engine::Screen::height()));
    camera->orthographic = true;
    const engine::Bounds box = target->bounds();
    camera->transform()->SetPosition(box.center);
    camera->nearClipPlane = nearClipPlane;
    camera->farClipPlane = box.extents.z + farClipPlane;
    // The larger extent plus a 1% margin, so extents of 2 by 3 give 3.03 and the target does not
    // touch the edge.
    camera->orthographicSize = std::max(box.extents.x, box.extents.y) * 1.01f;
}

std::shared_ptr<engine::Texture> CameraTool::Capture(const engine::Camera* camera, int left, int top, int width,
                                                     int height, bool alphaBackground) {
    std::vector<std::uint8_t> rgba;
    int sw = 0, sh = 0;
    if (!engine::RenderSystem::instance().backend().ReadPixels(rgba, sw, sh) || sw <= 0 || sh <= 0) {
        engine::Debug::LogWarning("[CameraTool] nothing has been rendered to capture");
        return nullptr;
    }
    if (width <= 0) width = sw;
    if (height <= 0) height = sh;
    auto texture = std::make_shared<engine::Texture>(width, height, "Capture");
    const engine::Color background = camera ? camera->backgroundColor : engine::Color();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = left + x, sy = top + y;
            engine::Color c(0, 0, 0, 1);
            // The rectangle may reach past the image. Pixels out there stay opaque black and still
            // go through the background test below.
            if (sx >= 0 && sx < sw && sy >= 0 && sy < sh) {
                // Four bytes per pixel, row after row: in an image 100 wide, pixel (5, 2) starts
                // at byte 820.
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(sy) * sw + sx) * 4];
                c = engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
            }
            if (camera && alphaBackground) {
                const float dr = c.r - background.r, dg = c.g - background.g, db = c.b - background.b,
                            da = c.a - background.a;
                // A squared distance over all four channels, alpha included. The limit is a
                // distance of about 0.00001, far below one 8-bit step (about 0.0039), so a pixel
                // must match the background almost exactly to turn transparent.
                if (dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f) c = engine::Color(0, 0, 0, 0);
                else c.a = 1;
            } else {
                c.a = 1;
            }
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return texture;
}
