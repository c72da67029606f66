#pragma once
// The UI's frame: lays out every canvas from its root down (layout groups, fitted sizes, texts that
// size themselves), orders what draws (canvases by sorting order; in each, the tree's order with
// panels above their parent's widgets by depth and widgets in a panel by depth), finds what a
// screen point hits, builds the draw list, and turns touches (the mouse is one) into the pointer
// events of PointerHandler. Presses, the test driver and the renderer all go through here, so a
// blocker stops a press the same way for a finger, the mouse and a test.
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class PointerHandler;
class UIHitArea;

struct UIItem {
    Graphic* graphic = nullptr;   // null for a hit area
    UIHitArea* hitArea = nullptr;
    RectTransform* rect = nullptr;
    UIXform xform;
    Rect local;                    // the node's rectangle in its own space
    bool clipped = false;
    Rect clip;                     // screen pixels
    float alpha = 1;               // canvas groups and panels above
    bool blocksRaycasts = true;
    bool drawn = true;             // false for a mask that hides its own graphic
    GameObject* gameObject() const;
};

struct UIFrame {
    std::vector<UIItem> items;  // in draw order, bottom first
    int width = 0, height = 0;
};

class UISystem {
public:
    // Makes sure the current world delivers UI pointer events each frame (after the input step).
    static void EnsureHooked();
    // Lays out and orders every canvas now. The result lives until the next call.
    static const UIFrame& Refresh();
    static const UIFrame& lastFrame();
    // Refresh, then the frame's geometry.
    static const UIDrawList& BuildDrawList();
    static const UIDrawList& lastDrawList();
    // The topmost node a press at this point would hit (in the last refreshed frame); null for none.
    static GameObject* Raycast(Vector2 screen);
    // The nearest handler of any of `kinds` at `go` or above it (active and enabled), or null.
    static PointerHandler* FindHandler(GameObject* go, int kinds, GameObject** owner = nullptr);
    // A node's effective alpha (canvas groups, panels and its own colour), 0 when not drawn.
    static float EffectiveAlpha(const GameObject* go);
    // The screen clip over a node (true when it has one).
    static bool ClipOf(const GameObject* go, Rect& clip);

    // Moves further than this (pixels) turn a press into a drag.
    static constexpr float kDragThreshold = 10;
    // Screen pixels per notch of the mouse wheel.
    static constexpr float kWheelStep = 40;

    // The input-phase step (the frame hook calls it).
    static void ProcessPointers();
    // Forgets pointer state (a new world).
    static void Reset();
};

}  // namespace engine
