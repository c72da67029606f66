#pragma once
// A scroll view: a content rectangle dragged or wheeled inside a viewport, with inertia after a
// drag, an elastic or clamped edge, optional scroll bars and a normalised position (0,0 shows the
// content's bottom left corner, 1,1 its top right; an axis whose content fits reads 0).
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    Event<Vector2> onValueChanged;
    Vector2 velocity;  // canvas units per second

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
    void StopMovement() { velocity = Vector2(); }
    // Sizes and places the bars from the content and the view.
    void UpdateScrollbars();
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;
    // The content's bounds in the view's space.
    Rect ContentBounds() const;

    int handledEvents() const override { return Drag | Scroll; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetNormalizedAxis(float v, int axis);
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    // A bar moved by the player since the view last set it moves the content.
    void FollowBars();

    float barH_ = -1, barV_ = -1;  // the values the view last gave its bars
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, prevPosition_;
    bool havePrev_ = false;
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
