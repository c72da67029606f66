#pragma once
// The frame's drawing: each frame (the world's render phase) every playing particle system
// advances, then every enabled camera, by depth, culls the renderers (mask, frustum, far clip,
// per-layer distances, level of detail), sorts them (opaque front to back, transparent back to
// front) and hands the list to the backend. The null backend of headless runs only records the
// frame, and only while recording is on; the OpenGL backend draws it. Either way lastFrame() tells
// tests what was drawn. Camera objects hear OnPreCull, OnPreRender and OnPostRender; objects whose
// renderers start or stop being drawn hear OnBecameVisible and OnBecameInvisible.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class RenderTexture;
class Texture;

struct DrawCall {
    Renderer* renderer = nullptr;
    Mesh* mesh = nullptr;                // null for particles
    ParticleSystem* particles = nullptr;
    int submesh = 0;
    Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0;                  // camera to the renderer's box centre
    int queue = 0;
};

// A lens flare as one screen camera sees it: where its glow sits in the viewport (0..1, the centre
// may lie outside), its colour and how far it has faded in.
struct FlareDraw {
    const class LensFlare* flare = nullptr;
    Vector2 viewport;
    Color color;
    float visibility = 0;
};

struct CameraPass {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;     // null: the screen
    Rect pixelRect;
    Matrix4x4 view, projection;
    Vector3 position, forward, right, up;
    float farClip = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::vector<DrawCall> draws;
    std::vector<FlareDraw> flares;       // screen cameras only
    int culled = 0;                      // renderers the camera could see by mask but did not draw
};

// The pointers in a record are the frame's objects; they are not to be followed once an object
// may have been destroyed (tests compare them with live objects).
struct FrameRecord {
    long long frame = -1;
    int width = 0, height = 0;           // screen size
    Vector3 sunDirection = Vector3(0, -1, 0);  // the way the light travels
    Color sunColor = Color::black();
    Color ambient;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
    Color skyTop, skyHorizon, skyGround;
    std::vector<CameraPass> passes;

    int drawCallCount() const;
    int triangleCount() const;
    // Draws of this renderer in any pass.
    int CountDraws(const Renderer* r) const;
    const CameraPass* PassOf(const Camera* c) const;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(const FrameRecord& frame) = 0;
    // The last rendered screen image, RGBA8, bottom row first. False when the backend has none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) { return false; }
    // The last image as a window of that size shows it (scaled, letterboxed), RGBA8, bottom row
    // first. False when the backend has none.
    virtual bool ReadWindowPixels(std::vector<std::uint8_t>& rgba, int windowWidth, int windowHeight) { return false; }
    // The backend's own handle of the image a camera drew into `target` (an OpenGL texture name),
    // so other drawers can show it; 0 when nothing was drawn into it yet.
    virtual unsigned NativeTexture(const Texture& target) const { return 0; }
};

class RenderSystem {
public:
    static RenderSystem& instance();
    void SetBackend(std::unique_ptr<RenderBackend> backend);  // null restores the null backend
    RenderBackend& backend() { return *backend_; }
    bool isNull() const;

    // Makes sure the current world renders each frame (cameras call it when made).
    void EnsureHooked();
    // One frame's drawing; the render phase calls it. With the null backend the cameras' lists are
    // only built while a test records frames: nothing else reads them.
    void RenderFrame();
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    const FrameRecord& lastFrame() const { return last_; }

    // Writes the last rendered image as PNG; false (and a log line) without pixels or on failure.
    bool SaveScreenshot(const std::string& path);
    // Writes what the window shows: the last image scaled into the window's size, as presented.
    bool SaveWindowScreenshot(const std::string& path);
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp);

private:
    RenderSystem();
    void BuildPass(Camera* cam, CameraPass& pass, long long frame);
    void BuildFlares(Camera* cam, CameraPass& pass);
    // Tells objects whose renderers started or stopped being drawn.
    void ReportVisibility();

    std::unique_ptr<RenderBackend> backend_;
    FrameRecord last_;
    bool recording_ = false;
    std::weak_ptr<int> hookToken_;
    void* hookedWorld_ = nullptr;
};

std::unique_ptr<RenderBackend> CreateNullBackend();

}  // namespace engine
