/*
 * Maps world and viewport points to coordinates scaled to a rect, and tests whether UI elements
 * lie within another rect or the screen. World points pass through the camera's viewport space
 * first. The screen tests share one corner count: full visibility needs all four corners on
 * screen, plain visibility at least one.
 */
#include "foundation/RectTransformExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

engine::Vector3 RectTransformExtensions::WorldToRectTransformPosition(const engine::RectTransform* rect,
                                                                      engine::Vector3 worldPosition,
                                                                      const engine::Camera* camera) {
    // A missing camera gives the zero vector, just as a missing rect does below, so callers cannot
    // tell either from a real zero result.
    if (!camera) return {};
    return ViewportToRectTransformPosition(rect, camera->WorldToViewportPoint(worldPosition));
}

engine::Vector3 RectTransformExtensions::ViewportToRectTransformPosition(const engine::RectTransform* rect,
                                                                         engine::Vector3 viewportPosition) {
    if (!rect) return {};
    const engine::Vector2 size = rect->sizeDelta();
    const engine::Vector3 scale = rect->transform()->localScale();
    // Viewport x 0.5 on a rect 200 wide with scale 2 gives 200. The result counts from the rect's
    // zero corner, and depth is dropped.
    return {viewportPosition.x * size.x * scale.x, viewportPosition.y * size.y * scale.y, 0};
}

bool RectTransformExtensions::IsElementFullyView(const engine::RectTransform* viewport, const engine::RectTransform* rt) {
    if (!viewport || !rt) return false;
    const engine::Rect local = viewport->rect();
    for (const engine::Vector2& corner : rt->GetScreenCorners()) {
        engine::Vector2 p;
        // Each corner is taken into the viewport's own space, where its rect is axis-aligned; a
        // corner that cannot be converted fails the whole test.
        if (!viewport->ScreenToLocal(corner, p)) return false;
        // The ranges are half open: for a viewport from 0 to 100 a corner at 0 is inside and one
        // at 100 is outside.
        if (p.x < local.xMin() || p.x >= local.xMax() || p.y < local.yMin() || p.y >= local.yMax()) return false;
    }
    return true;
}

// UI corners are screen points already (every canvas draws over the screen), with a camera or not.
int RectTransformExtensions::CountCornersVisibleFrom(const engine::RectTransform* rectTransform,
                                                     const engine::Camera* camera) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    int visible = 0;
    for (const engine::Vector2& corner : rectTransform->GetScreenCorners()) {
        // The camera only decides whether corners are logged; the count is the same with or
        // without one.
        if (!camera)
            engine::Debug::Log(fmt::format("{} :: ({:.2f}, {:.2f}, {:.2f})", rectTransform->gameObject()->name(), corner.x,
                                           corner.y, 0.0f));
        if (corner.x >= 0 && corner.x < w && corner.y >= 0 && corner.y < h) ++visible;
    }
    return visible;
}

bool RectTransformExtensions::IsFullyVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    // Has to come before the count, which uses the pointer unchecked. An element that is inactive,
    // itself or through a parent, is not visible wherever it lies.
    if (!rectTransform || !rectTransform->gameObject()->activeInHierarchy()) return false;
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool RectTransformExtensions::IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    if (!rectTransform || !rectTransform->gameObject()->activeInHierarchy()) return false;
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}
