/*
 * Moves a content node behind a view by drag, scroll, inertia and scrollbars. Handlers set the
 * content's anchored position at once, and LateUpdate then follows the bars, applies spring or
 * inertia, samples the drag speed and reports a changed position. CalculateOffset is the shared
 * rule for the edges: it returns the correction that would bring the content back to cover the
 * view. Bounds are measured in the view's space on each use, so a resized content needs no notice.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns an overshoot into a smaller one that approaches viewSize but does not reach it, with the
// same sign. An overshoot of 200 in a view of 110 gives (1 - 1/2) * 110 = 55.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Without a viewport the node's own rectangle is the view.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Rect r = c->rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are mapped because the content may be scaled or rotated relative to the
    // view.
    for (Vector2 p : {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMin())}) {
        Vector2 q = c->TransformTo(v, p);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Tests the content as if it had already moved by delta; the result is to be added on top of that
// move. It is zero when the edges are kept.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content || !viewRect()) return offset;
    Rect view = viewRect()->rect();
    Rect cb = ContentBounds();
    Vector2 pivot = content->pivot();
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Vector2 mn(cb.xMin(), cb.yMin()), mx(cb.xMax(), cb.yMax());
    // A content 60 wide in a view of 100 with pivot x 0 grows by 40 on the right only, so it rests
    // against the left edge.
    if (cb.width < view.width) {
        float d = view.width - cb.width;
        mn.x -= d * pivot.x;
        mx.x += d * (1 - pivot.x);
    }
    if (cb.height < view.height) {
        float d = view.height - cb.height;
        mn.y -= d * pivot.y;
        mx.y += d * (1 - pivot.y);
    }
    mn += delta;
    mx += delta;
    if (horizontal) {
        // The content is now at least as large as the view, so a gap can open on one side at a
        // time. If its left edge lies 10 inside the view, the offset is -10.
        if (mn.x > view.xMin()) offset.x = view.xMin() - mn.x;
        else if (mx.x < view.xMax()) offset.x = view.xMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < view.yMax()) offset.y = view.yMax() - mx.y;
        else if (mn.y > view.yMin()) offset.y = view.yMin() - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller worked out for it.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

// 0 shows the left or bottom end and 1 the right or top. With a view from 0 to 100 and a content
// from -50 to 250, 200 are hidden and x is 50 / 200 = 0.25. An axis with nothing to scroll gives
// 0, and an overshoot goes outside 0 to 1.
Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out;
    if (!content || !viewRect()) return out;
    Rect view = viewRect()->rect();
    Rect cb = ContentBounds();
    float hx = cb.width - view.width, hy = cb.height - view.height;
    out.x = hx > 1e-4f ? (view.xMin() - cb.xMin()) / hx : 0;
    out.y = hy > 1e-4f ? (view.yMin() - cb.yMin()) / hy : 0;
    return out;
}

void ScrollRect::SetNormalizedAxis(float v, int axis) {
    RectTransform* c = content.get();
    if (!c || !viewRect()) return;
    Rect view = viewRect()->rect();
    Rect cb = ContentBounds();
    float hidden = axis == 0 ? cb.width - view.width : cb.height - view.height;
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float contentMin = axis == 0 ? cb.xMin() : cb.yMin();
    // The reverse of normalizedPosition: 0.25 of 200 hidden units puts the content's edge 50
    // before the view's.
    float want = viewMin - v * hidden;
    float move = want - contentMin;
    if (std::fabs(move) < 1e-5f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += move;
    c->SetAnchoredPosition(p);
    // Stops this axis, or leftover inertia would carry the content away from the requested place.
    velocity[axis] = 0;
    UpdateScrollbars();
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Sets each bar's size to the visible share, such as 0.25 for a view of 100 over a content of 400,
// and its value without an event. The value is read back from the bar, so FollowBars compares with
// what the bar really holds.
void ScrollRect::UpdateScrollbars() {
    if (!content || !viewRect()) return;
    Rect view = viewRect()->rect();
    Rect cb = ContentBounds();
    Vector2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->SetSize(cb.width > 0 ? std::clamp(view.width / cb.width, 0.0f, 1.0f) : 1);
        h->SetValueWithoutNotify(n.x);
        barH_ = h->value();
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(cb.height > 0 ? std::clamp(view.height / cb.height, 0.0f, 1.0f) : 1);
        v->SetValueWithoutNotify(n.y);
        barV_ = v->value();
    }
}

// Finds bars moved by someone else by polling their values. A negative remembered value turns this
// off for that bar.
void ScrollRect::FollowBars() {
    if (Scrollbar* h = horizontalScrollbar.get(); h && barH_ >= 0 && std::fabs(h->value() - barH_) > 1e-6f) {
        // Remembered before the content moves, so one move of the bar is acted on once.
        barH_ = h->value();
        SetNormalizedAxis(barH_, 0);
    }
    if (Scrollbar* v = verticalScrollbar.get(); v && barV_ >= 0 && std::fabs(v->value() - barV_) > 1e-6f) {
        barV_ = v->value();
        SetNormalizedAxis(barV_, 1);
    }
}

void ScrollRect::OnEnable() { UpdateScrollbars(); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vector2();
}

// Records the pointer and the content position at the start. The drag does not begin if the
// pointer cannot be mapped into the view.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!v || !content) return;
    Vector2 local;
    if (!v->ScreenToLocal(e.position, local)) return;
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    velocity = Vector2();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    if (!dragging_ || !v || !content) return;
    Vector2 local;
    if (!v->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag instead of summing steps, so the content does not drift
    // from the pointer.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
    // Pulls the content fully back to the edge; the elastic case then gives part of it back. For a
    // pull 200 too far in a view of 110, the offset is -200 and the content ends 55 past the edge.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = v->rect();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y;
    if (vertical && !horizontal) {
        // With one axis enabled the stronger direction drives it, so a sideways scroll also moves
        // a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vector2 pos = content->anchoredPosition() + d * scrollSensitivity;
    // Only the clamped type is corrected here. An elastic overshoot is brought back by LateUpdate.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    // Comes first, so a bar moved since the last frame is applied before UpdateScrollbars can
    // overwrite its value.
    FollowBars();
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // The drag speed below divides by dt.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset(Vector2());
    if (!dragging_ && (offset != Vector2() || velocity != Vector2())) {
        Vector2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // An axis past its edge springs back, with its velocity as the spring's starting
            // speed; an axis within its edges goes on to inertia.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                pos[axis] = Mathf::SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, std::max(1e-3f, elasticity), dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: two half-second
                // steps brake as much as one of a second. Below 1 unit per second the motion is
                // cut off, so it really ends.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                pos[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && havePrev_) {
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, 20% of the way at dt 0.02 and fully from 0.1 on, so one
        // uneven frame does not decide the throw on release.
        velocity = velocity + (fresh - velocity) * std::min(1.0f, dt * 10);
    }
    // Stored after all moves of this frame, so the next sample covers just what happens in
    // between.
    prevPosition_ = c->anchoredPosition();
    havePrev_ = true;
    Vector2 n = normalizedPosition();
    if (n != lastNormalized_) {
        UpdateScrollbars();
        // No event is raised while both remembered components are negative; the bars are updated
        // all the same.
        if (lastNormalized_.x >= 0 || lastNormalized_.y >= 0) onValueChanged.Invoke(n);
        lastNormalized_ = n;
    }
}

}  // namespace engine
