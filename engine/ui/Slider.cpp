/*
 * Maps pointer positions to slider and scroll bar values, and maps values back to the anchors of
 * the fill and handle. Both widgets measure the pointer as a fraction of the rectangle their
 * moving part is anchored in, then store the value through their own Set, which redraws before it
 * raises the change event. A Slider converts the fraction into its minimum to maximum range, while
 * a Scrollbar allows for the handle's length, since the handle travels only over the part of the
 * track it does not cover.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

// Where along `area` (0..1 in the slider's direction) a screen point lies.
float FractionAlong(const RectTransform* area, SliderDirection d, Vector2 screen) {
    if (!area) return 0;
    Vector2 local;
    if (!area->ScreenToLocal(screen, local)) return 0;
    Rect r = area->rect();
    // The floor on the size keeps a collapsed area from dividing by zero.
    float f = Vertical(d) ? (local.y - r.yMin()) / std::max(1e-6f, r.height) : (local.x - r.xMin()) / std::max(1e-6f, r.width);
    f = std::clamp(f, 0.0f, 1.0f);
    // A point 50 units into a 200 unit wide area gives 0.25 left to right and 0.75 right to left.
    return Reversed(d) ? 1 - f : f;
}

void PlaceAlong(RectTransform* rt, SliderDirection d, float from, float to) {
    if (!rt) return;
    // Mirroring also swaps the ends, so from stays the smaller: 0 to 0.3 becomes 0.7 to 1.
    if (Reversed(d)) {
        float a = 1 - to, b = 1 - from;
        from = a;
        to = b;
    }
    Vector2 mn = rt->anchorMin(), mx = rt->anchorMax();
    if (Vertical(d)) {
        mn.y = from;
        mx.y = to;
    } else {
        mn.x = from;
        mx.x = to;
    }
    rt->SetAnchors(mn, mx);
}

// Anchors are fractions of the parent, so the pointer is measured against the parent too. Without
// one, the widget's own rectangle serves.
RectTransform* AreaOf(const Ref<RectTransform>& part, const Component* self) {
    if (RectTransform* p = part.get())
        if (RectTransform* parent = p->parentRect()) return parent;
    return self->GetComponent<RectTransform>();
}

}  // namespace

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range as well: minimum 10, maximum 0 and value 7 give -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // The bounds are ordered first because std::clamp needs the lower one first, and minValue may
    // exceed maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since the range or direction may have been altered
    // since the last call.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    PlaceAlong(fillRect.get(), direction, 0, n);
    PlaceAlong(handleRect.get(), direction, n, n);
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* area = AreaOf(handleRect ? handleRect : fillRect, this);
    SetNormalizedValue(FractionAlong(area, direction, screen));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) { Set(v, true); }

void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. A count of 1 would divide by zero and is
    // left continuous.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::UpdateVisuals() {
    // The handle starts within the free 1 - size_ of the track: value 0.5 and size 0.2 cover 0.4
    // to 0.6.
    float start = value_ * (1 - size_);
    PlaceAlong(handleRect.get(), direction, start, start + size_);
}

float Scrollbar::PointerFraction(Vector2 screen) const { return FractionAlong(AreaOf(handleRect, this), direction, screen); }

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    float f = PointerFraction(e.position);
    float start = value_ * (1 - size_);
    // Grabbing the handle keeps it under the finger; a press beside it moves it there.
    if (f >= start && f <= start + size_) {
        grabOffset_ = f - (start + size_ / 2);
    } else {
        grabOffset_ = 0;
        // Inverts the placement so the handle's centre lands on the press: f 0.7 with size 0.2
        // gives 0.6 / 0.8 = 0.75. A full-length handle has no travel and would divide by zero.
        if (size_ < 1) SetValue((f - size_ / 2) / (1 - size_));
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || size_ >= 1) return;
    // Removing the offset from the handle's centre, taken at the press, keeps the handle from
    // jumping when the drag begins.
    float f = PointerFraction(e.position) - grabOffset_;
    SetValue((f - size_ / 2) / (1 - size_));
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
