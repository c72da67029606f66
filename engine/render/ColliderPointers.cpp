/*
 * Turns the mouse into messages for the object under it. Each `Process` casts one ray from the
 * main camera, sends the button messages first and the hover messages after, and compares the hit
 * with the state kept per world from the pass before.
 */
#include "engine/render/ColliderPointers.h"

#include "engine/core/Notify.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// `over` is the object hovered at the last pass; `pressed` is the one the button went down on,
// held until release even if the pointer leaves it.
struct PointerState {
    Ref<GameObject> over, pressed;
};

GameObject* UnderMouse() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 mouse = Input::mousePosition();
    const Rect px = cam->pixelRect();
    if (mouse.x < px.x || mouse.y < px.y || mouse.x > px.x + px.width || mouse.y > px.y + px.height) return nullptr;
    RaycastHit hit;
    // Only layers that the camera draws and that default raycasts include can be hit.
    if (!Physics::Raycast(cam->ScreenPointToRay(mouse), hit, cam->farClipPlane, cam->cullingMask & Physics::DefaultRaycastLayers))
        return nullptr;
    return hit.gameObject();
}

}  // namespace

void ColliderPointers::Process() {
    PointerState& s = WorldState<PointerState>();
    GameObject* now = UnderMouse();
    Ref<GameObject> current(now);

    if (Input::GetMouseButtonDown(0)) {
        // A press on empty space stores nothing, so no drag or release message follows it.
        s.pressed = current;
        Notify(now, [](Behaviour& b) { b.OnMouseDown(); });
    } else if (Input::GetMouseButton(0) && s.pressed) {
        Notify(s.pressed.get(), [](Behaviour& b) { b.OnMouseDrag(); });
    }
    if (Input::GetMouseButtonUp(0) && s.pressed) {
        Ref<GameObject> released = s.pressed;
        // Cleared before the handlers run, so they find no press still in progress.
        s.pressed.reset();
        Notify(released.get(), [](Behaviour& b) { b.OnMouseUp(); });
        // Tested again because the handler just called may have removed the object. It counts as a
        // click only when released over the object that was pressed.
        if (released && released == current) Notify(released.get(), [](Behaviour& b) { b.OnMouseUpAsButton(); });
    }

    if (current.get() != s.over.get()) {
        Ref<GameObject> left = s.over;
        // Stored before either handler runs; the old object hears its exit before the new one
        // hears its enter.
        s.over = current;
        Notify(left.get(), [](Behaviour& b) { b.OnMouseExit(); });
        Notify(current.get(), [](Behaviour& b) { b.OnMouseEnter(); });
    } else if (current) {
        Notify(current.get(), [](Behaviour& b) { b.OnMouseOver(); });
    }
}

void ColliderPointers::EnsureHooked() {
    World* w = World::current();
    // Makes repeated calls harmless: `Process` is installed once per world, and not at all without
    // a current world.
    if (!w || w->HasSubsystem(FrameSubsystem::ColliderPointers)) return;
    w->SetSubsystem(FrameSubsystem::ColliderPointers, [] { ColliderPointers::Process(); });
}

}  // namespace engine
