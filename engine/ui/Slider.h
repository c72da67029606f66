#pragma once
// Slider: a value between a minimum and a maximum set by pressing or dragging along it, shown by
// a fill rectangle and a handle. Scrollbar: a 0..1 value with a handle whose length is the
// visible share (the scroll views' bars; the widget toolkit also uses them as sliders).
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    int handledEvents() const override { return Press | Drag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
    float value_ = 0;
};

class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    // 0 for continuous values; otherwise the value snaps to this many steps.
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);

    int handledEvents() const override { return Press | Drag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float PointerFraction(Vector2 screen) const;
    float value_ = 0, size_ = 0.2f;
    float grabOffset_ = 0;
};

}  // namespace engine
