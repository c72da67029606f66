/*
 * Turns a camera's transform and lens settings into matrices, point conversions, picking rays and
 * visibility tests. Nothing is cached: each call works from the current fields, so a change shows
 * at the next call and repeated calls repeat the work. Conversions between world and screen pass
 * through viewport space, with z kept as the distance in front of the camera. Cameras join a
 * per-world list on construction and leave it on destruction; `main` and `allCameras` filter that
 * list.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
// Each world keeps its own list.
std::vector<Camera*>& Registry() { return WorldState<std::vector<Camera*>>(); }
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
    RenderSystem::instance().EnsureHooked();
}
Camera::~Camera() { std::erase(Registry(), this); }
const std::vector<Camera*>& Camera::registry() { return Registry(); }

// At 180 degrees the half angle would reach 90, where the tangent used by the projection has no
// finite value; at 0 the view would have no height.
void Camera::SetFieldOfView(float fov) { fieldOfView_ = Mathf::Clamp(fov, 1e-5f, 179.0f); }

void Camera::SetLayerCullDistances(const std::vector<float>& d) {
    // Clearing first means a list shorter than 32 resets the remaining layers to the far plane;
    // entries past 32 are ignored.
    layerCullDistances_.fill(0);
    for (size_t i = 0; i < d.size() && i < 32; ++i) layerCullDistances_[i] = d[i];
}

float Camera::targetWidth() const {
    return targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
}
float Camera::targetHeight() const {
    return targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
}

Rect Camera::pixelRect() const {
    float w = targetWidth(), h = targetHeight();
    // The rectangle is clipped to the target, as a viewport is.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    // A rect of (0.5, 0, 1, 1) on an 800 pixel wide target starts at 400 and is 400 wide, not 800.
    // One wholly outside the target collapses to zero size.
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Rect r = pixelRect();
    // A viewport without height gets a square aspect instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Unit scale keeps the object's own scale out of the view.
    Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // The flip comes after the inverse, so it acts in camera space: a point 5 units ahead gets
    // view z of -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(view, 1);
    // A perspective w is 0 for points in the camera's own plane. Behind the camera it is negative,
    // which mirrors x and y, so callers should check that the returned z is positive before using
    // them.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3((clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    // Half the view's height at distance z: with a 60 degree field and z = 10 it is 10 * tan(30°),
    // about 5.77. An orthographic view has the same height at every depth.
    float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    Vector3 local(nx * halfH * aspect(), ny * halfH, v.z);
    Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 origin = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    // A perspective ray runs from the eye through the near plane point, so the near distance must
    // not be 0; orthographic rays are all parallel. The z passed in is not used.
    Vector3 dir = orthographic ? transform()->forward() : origin - transform()->position();
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

std::array<Plane, 6> Camera::frustumPlanes() const {
    Matrix4x4 m = viewProjection();
    auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and likewise for y and z. Written as w + x >= 0 and w -
    // x >= 0, each bound becomes a sum or difference of matrix rows, positive on the inner side.
    Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i].x, raw[i].y, raw[i].z);
        float len = n.magnitude();
        if (len < 1e-12f) len = 1;
        out[static_cast<size_t>(i)].normal = n / len;
        // The distance is divided by the same length as the normal, so plane tests give world
        // units that can be compared with box extents.
        out[static_cast<size_t>(i)].distance = raw[i].w / len;
    }
    return out;
}

Camera::Culling Camera::MakeCulling() const {
    return Culling{frustumPlanes(), transform()->position(), transform()->forward()};
}

bool Camera::ShouldDraw(const Bounds& b, int layer) const { return ShouldDraw(b, layer, MakeCulling()); }

bool Camera::ShouldDraw(const Bounds& b, int layer, const Culling& culling) const {
    // The range check must come before the shift, which is only meaningful for layers 0 to 31.
    if (layer < 0 || layer > 31 || !(cullingMask & (1 << layer))) return false;
    for (const Plane& p : culling.planes) {
        // The box's half size along the plane normal: extents (2, 1, 1) against normal (1, 0, 0)
        // give 2, so the box is rejected only once its centre is more than 2 outside. A box near a
        // frustum corner can pass while lying wholly outside.
        float r = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                  std::fabs(p.normal.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) < -r) return false;
    }
    float limit = layerCullDistances_[static_cast<size_t>(layer)];
    if (limit > 0 && limit < farClipPlane) {
        // Measured to the nearest point of the box, so a long object is never cut while near.
        Vector3 eye = culling.eye;
        float d;
        if (layerCullSpherical) {
            // Clamping the eye to the box yields the box's nearest point; an eye inside the box
            // gives distance 0.
            Vector3 q = Vector3::Max(b.min(), Vector3::Min(eye, b.max()));
            d = Vector3::Distance(eye, q);
        } else {
            Vector3 f = culling.forward;
            // Depth of the centre less the box's half size along the view: a centre 50 ahead with
            // half size 10 counts as 40, and passes a limit of 45.
            d = Vector3::Dot(f, b.center - eye) -
                (std::fabs(f.x) * b.extents.x + std::fabs(f.y) * b.extents.y + std::fabs(f.z) * b.extents.z);
        }
        if (d > limit) return false;
    }
    return true;
}

bool Camera::ShouldDraw(const Renderer& r) const {
    if (!r.gameObject()) return false;
    // Works out the frustum anew on each call; loops over many renderers should share one
    // `MakeCulling` result.
    return ShouldDraw(r.bounds(), r.gameObject()->layer());
}

Camera* Camera::main() {
    // The list is in creation order, so the oldest match wins.
    for (Camera* c : Registry())
        if (c->alive() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
    // Stability is what keeps creation order among cameras of equal depth.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Component* Camera::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<Camera>();
    c->fieldOfView_ = fieldOfView_;
    c->nearClipPlane = nearClipPlane;
    c->farClipPlane = farClipPlane;
    c->orthographic = orthographic;
    c->orthographicSize = orthographicSize;
    c->rect = rect;
    c->depth = depth;
    c->cullingMask = cullingMask;
    c->clearFlags = clearFlags;
    c->backgroundColor = backgroundColor;
    c->layerCullDistances_ = layerCullDistances_;
    c->layerCullSpherical = layerCullSpherical;
    // The texture itself is shared, so the copy draws into the same one as the original.
    c->targetTexture = targetTexture;
    c->aspectOverride_ = aspectOverride_;
    c->SetEnabled(enabled());
    return c;
}

}  // namespace engine
