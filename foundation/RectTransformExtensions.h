#pragma once
// Placing markers inside a canvas rectangle (the minimap) and testing whether an element is on
// screen.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class RectTransformExtensions {
public:
    // The camera's viewport point of the world position, as a position within the rectangle.
    static engine::Vector3 WorldToRectTransformPosition(const engine::RectTransform* rect, engine::Vector3 worldPosition,
                                                        const engine::Camera* camera);
    // (vx * size.x * scale.x, vy * size.y * scale.y, 0): measured from the rectangle's pivot corner.
    static engine::Vector3 ViewportToRectTransformPosition(const engine::RectTransform* rect,
                                                           engine::Vector3 viewportPosition);
    // All four corners of `rt` inside the viewport's own rectangle.
    static bool IsElementFullyView(const engine::RectTransform* viewport, const engine::RectTransform* rt);
    // Active in the hierarchy with all four corners (or at least one) on screen.
    static bool IsFullyVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera = nullptr);
    static bool IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera = nullptr);

private:
    static int CountCornersVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera);
};
