#pragma once
// The containers of the UI tree.
//  Canvas: a root drawn over the screen; it scales its design size to the screen (matching width,
//    height or a blend). A nested canvas draws as its own layer, ordered by sortingOrder.
//    In world space the canvas is a flat rectangle in the 3D world instead (its size delta in
//    canvas units, its Transform placing, turning and scaling it into world units), seen through a
//    camera: drawn under the screen canvases, farther ones first, and not at all behind the camera.
//  CanvasGroup: alpha, interactable and hit blocking for a whole subtree.
//  UIPanel: a layer of the widget toolkit: drawn above the panels of lower depth beside it, with
//    an alpha and an optional clip region (which also stops presses outside it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Camera;
struct UIXform;

class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    Canvas();
    // A copy (a cloned scene object) is a canvas of its own and draws too.
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // World space: the camera it is seen through; none means the main camera.
    Ref<Camera> worldCamera;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // The design size the screen scales from.
    Vector2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    int sortingOrder = 0;
    // A nested canvas takes its own place in the order only when this is set.
    bool overrideSorting = false;

    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    bool isRootCanvas() const;
    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // The camera a world-space canvas is seen through now (null when there is none).
    Camera* viewCamera() const;
    // A world-space canvas's canvas units on the screen, linearised at its pivot (the map is exact
    // there and the canvas is small beside its distance). False when it cannot be seen: no camera,
    // at or behind the camera's near plane, or scaled to nothing. `depth` is the pivot's distance
    // in front of the camera.
    bool WorldToScreen(UIXform& out, float* depth = nullptr) const;
    static const std::vector<Canvas*>& all();
    void Awake() override;

private:
    int registryIndex_ = -1;
};

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

class UIPanel : public Behaviour {
public:
    enum class Clipping { None, Clip };
    int depth = 0;
    float alpha = 1;
    Clipping clipping = Clipping::None;
    // Centre x, y and size w, h of the clip region in the panel's space; the offset moves it.
    Vector4 baseClipRegion{0, 0, 300, 200};
    Vector2 clipOffset;

    // The clip region's size (the view of a scroll list).
    Vector2 viewSize() const { return {baseClipRegion.z, baseClipRegion.w}; }
    // Centre and size with the offset applied.
    Vector4 finalClipRegion() const {
        return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, baseClipRegion.z, baseClipRegion.w};
    }
};

}  // namespace engine
