#pragma once
// Presses, releases, clicks, drags and scrolls as the UI delivers them. A component that takes
// part derives from PointerHandler and says which kinds it handles; a press goes to the nearest
// handler of presses above the topmost node hit, a drag to the nearest handler of drags (so a drag
// that starts on a button in a scroll view scrolls the view and cancels the click).
// PointerListener gives plain objects the same events as callback lists.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 pressPosition;
    Vector2 delta;          // since the last event
    Vector2 scrollDelta;    // screen pixels for scrolls
    bool dragging = false;
    bool eligibleForClick = true;
    GameObject* pressed = nullptr;  // the press handler's object (this event only)
    GameObject* hit = nullptr;      // the topmost node under the pointer
};

class PointerHandler {
public:
    enum Kind { Down = 1, Up = 2, Click = 4, Drag = 8, Scroll = 16, Press = Down | Up | Click };
    virtual ~PointerHandler() = default;
    virtual int handledEvents() const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
};

class PointerListener final : public Behaviour, public PointerHandler {
public:
    Event<> onDown, onUp, onClick;
    Event<Vector2> onDrag;  // the move since the last drag event, screen pixels
    // Drags bubble up past a listener unless it asks for them.
    bool handleDrag = false;

    int handledEvents() const override { return Press | (handleDrag ? Drag : 0); }
    void OnPointerDown(PointerEventData&) override { onDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onClick.Invoke(); }
    void OnDrag(PointerEventData& e) override { onDrag.Invoke(e.delta); }
};

}  // namespace engine
