#pragma once
// The mouse over scene objects: each frame the main camera casts a ray through the mouse, and the
// object of the collider it meets hears OnMouseEnter, OnMouseOver and OnMouseExit; a press of the
// left button on it OnMouseDown, then OnMouseDrag while held, and OnMouseUp at the release (with
// OnMouseUpAsButton when released over the same object).
namespace engine {

class ColliderPointers {
public:
    static void Process();
    // Makes sure the current world runs it each frame (the render system does so with its cameras).
    static void EnsureHooked();
};

}  // namespace engine
