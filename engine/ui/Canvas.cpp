/*
 * Tracks the existing canvases, derives the scale from the screen size, and projects a canvas
 * standing in the world onto the screen. WorldToScreen describes that projection as an origin and
 * two axes, which is exact at the pivot and leaves out perspective change across the canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

// Written out because a copy must register itself too. A new field has to be added to this list by
// hand, or copies get its default.
Canvas::Canvas(const Canvas& o)
    : Behaviour(o),
      renderMode(o.renderMode),
      worldCamera(o.worldCamera),
      scaleMode(o.scaleMode),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      constantScaleFactor(o.constantScaleFactor),
      sortingOrder(o.sortingOrder),
      overrideSorting(o.overrideSorting) {
    registry().push_back(this);
}

Canvas::~Canvas() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// This is the live list: creating or destroying a canvas while iterating over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::all() { return registry(); }

void Canvas::Awake() {
    EnsureRect(gameObject());
    UISystem::EnsureHooked();
}

float Canvas::ScaleFactorFor(int w, int h) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-4f, constantScaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blending logarithms lets doubling and halving cancel out. For a 1920x1080 reference and a
    // 3840x540 screen, lw is 1 and lh is -1, so a match of 0.5 gives 1, where a plain average
    // would give 1.25.
    float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

Camera* Canvas::viewCamera() const {
    if (Camera* c = worldCamera.get(); c && c->enabled() && c->gameObject()->activeInHierarchy()) return c;
    return Camera::main();
}

bool Canvas::WorldToScreen(UIXform& out, float* depth) const {
    const Camera* cam = viewCamera();
    const Transform* t = transform();
    // A camera drawing into a texture does not show on the screen the UI is drawn over.
    if (!cam || !t || cam->targetTexture) return false;
    const Vector3 pivot = t->position();
    // The camera looks down negative z in view space, hence the sign.
    const float ahead = -cam->worldToCameraMatrix().MultiplyPoint3x4(pivot).z;
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(ahead > cam->nearClipPlane)) return false;
    const Matrix4x4 vp = cam->viewProjection();
    const Vector4 c = vp * Vector4(pivot, 1);
    if (!(c.w > 1e-6f)) return false;
    const Rect px = cam->pixelRect();
    // The derivative of the screen point along one canvas axis (a world vector).
    auto along = [&](Vector3 axis) {
        // With w at 0 the translation drops out, and the quotient rule on x / w gives the slope at
        // the pivot. With c.x 0, c.w 10, d.x 1, d.w 0 and a width of 1000, one unit covers 50
        // pixels.
        const Vector4 d = vp * Vector4(axis, 0);
        return Vector2(0.5f * px.width * (d.x * c.w - c.x * d.w) / (c.w * c.w),
                       0.5f * px.height * (d.y * c.w - c.y * d.w) / (c.w * c.w));
    };
    out.origin = {px.x + (c.x / c.w * 0.5f + 0.5f) * px.width, px.y + (c.y / c.w * 0.5f + 0.5f) * px.height};
    out.axisX = along(t->TransformVector({1, 0, 0}));
    out.axisY = along(t->TransformVector({0, 1, 0}));
    const float det = out.axisX.x * out.axisY.y - out.axisY.x * out.axisX.y;
    // Seen edge-on, both axes fall on one line and the mapping cannot be inverted. out is already
    // filled by now, so callers must ignore it on false.
    if (!(std::fabs(det) > 1e-12f)) return false;
    if (depth) *depth = ahead;
    return true;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    for (; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->alive()) return false;
    return true;
}

}  // namespace engine
