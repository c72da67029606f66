#pragma once
// Layout of a node's active children, applied by the UI's layout pass before the children are
// placed: in a row, in a column or in a grid, with padding, spacing and alignment. A content size
// fitter sizes its node to what its layout group or text needs (a scroll view's growing content).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Places the children; returns the size the children need (padding included).
    virtual Vector2 Arrange(RectTransform* self) = 0;
    // The size the children need, without moving them.
    virtual Vector2 PreferredSize(RectTransform* self) = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children are sized to fill the cross axis / share the main axis.
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    Vector2 Arrange(RectTransform* self) override;
    Vector2 PreferredSize(RectTransform* self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    Vector2 Run(RectTransform* self, bool place);
    bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Vector2 Arrange(RectTransform* self) override;
    Vector2 PreferredSize(RectTransform* self) override;

private:
    Vector2 Run(RectTransform* self, bool place);
};

class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// The size a child asks of a layout: a text's preferred size, else its current size.
Vector2 PreferredSizeOf(RectTransform* rt);

}  // namespace engine
