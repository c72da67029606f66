#pragma once
// Cameras: perspective or orthographic projection, a viewport rectangle on the screen (normalised),
// a culling mask and per-layer culling distances. Cameras draw in order of depth. Coordinates:
// viewport (0,0) bottom left to (1,1) top right, z = distance in front of the camera in world
// units; screen points are pixels with y up. The view matrix flips z for OpenGL.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Rect.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Renderer;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float fov);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Rect rect = Rect(0, 0, 1, 1);
    float depth = 0;
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0);
    bool useOcclusionCulling = true;
    // 0 for a layer means the far clip plane applies. Distances are along the view direction
    // unless spherical.
    std::array<float, 32> layerCullDistances() const { return layerCullDistances_; }
    void SetLayerCullDistances(const std::array<float, 32>& d) { layerCullDistances_ = d; }
    void SetLayerCullDistances(const std::vector<float>& d);
    bool layerCullSpherical = false;
    // Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The size the camera draws to: its target texture or the screen.
    float targetWidth() const;
    float targetHeight() const;
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;
    // An explicit aspect until ResetAspect.
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 WorldToScreenPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 v) const;
    Vector3 ScreenToWorldPoint(Vector3 s) const;
    Vector3 ScreenToViewportPoint(Vector3 s) const;
    Vector3 ViewportToScreenPoint(Vector3 v) const;
    // A ray from the near plane through the point.
    Ray ViewportPointToRay(Vector3 v) const;
    Ray ScreenPointToRay(Vector3 s) const;

    // The six frustum planes (left, right, bottom, top, near, far), normals pointing inside.
    std::array<Plane, 6> frustumPlanes() const;
    // Whether the camera draws a box on `layer` (mask, frustum, far clip and layer distance).
    bool ShouldDraw(const Bounds& worldBounds, int layer) const;
    bool ShouldDraw(const Renderer& renderer) const;
    // The same test with the camera's pose worked out once, for a whole frame's renderers.
    struct Culling {
        std::array<Plane, 6> planes;
        Vector3 eye, forward;
    };
    Culling MakeCulling() const;
    bool ShouldDraw(const Bounds& worldBounds, int layer, const Culling& culling) const;

    // The first enabled camera tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (then creation order).
    static std::vector<Camera*> allCameras();
    static const std::vector<Camera*>& registry();

    Component* CloneInto(GameObject* target) const override;

private:
    float fieldOfView_ = 60.0f;
    float aspectOverride_ = 0;
    std::array<float, 32> layerCullDistances_{};
};

}  // namespace engine
