#pragma once
// The rectangle of a UI node, placed in its parent's rectangle by anchors, a pivot, an anchored
// position and a size delta (the same model serves the canvas UI and the widget toolkit, whose
// widths and heights are the size delta of a node anchored at one point).
//
// Units are canvas units: the canvas scales them to screen pixels from its design size. The node's
// Transform keeps its scale and z rotation; its local position mirrors the anchored position (a
// move of the Transform is taken over at the next layout), so transform tweens work on UI nodes.
// Screen positions count pixels from the bottom left, as input does.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>

namespace engine {

// A 2D affine map: screen = origin + x * axisX + y * axisY.
struct UIXform {
    Vector2 origin;
    Vector2 axisX{1, 0}, axisY{0, 1};
    Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // Screen point to local; false when the map is degenerate (a zero scale).
    bool Inverse(Vector2 screen, Vector2& local) const;
    float scaleX() const { return axisX.magnitude(); }
    float scaleY() const { return axisY.magnitude(); }
};

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Anchored position with the Transform's z.
    Vector3 anchoredPosition3D() const;

    // The rectangle in the node's own space (origin at the pivot), from the parent's current size.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets the size along one axis keeping the anchors (the widget toolkit's width and height).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    float width() const { return size().x; }
    float height() const { return size().y; }
    void SetWidth(float w) { SetSizeWithCurrentAnchors(Axis::Horizontal, w); }
    void SetHeight(float h) { SetSizeWithCurrentAnchors(Axis::Vertical, h); }
    // Anchors and offsets in one call: a node stretched over its parent with insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Placement on screen (computed from the canvas down, fresh at each call).
    UIXform screenXform() const;
    // Screen corners: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> GetScreenCorners() const;
    // Axis-aligned screen rectangle around the corners.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    // Screen point in this node's local space (origin at the pivot).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    // A point of this node's space in another node's space.
    Vector2 TransformTo(const RectTransform* other, Vector2 local) const;

    // The parent's rect transform, null at a canvas root.
    RectTransform* parentRect() const;

    // ---- used by the layout ----
    // Local position of this node in its parent's space for a parent rectangle.
    Vector2 LocalPositionIn(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    void WriteLocalPosition(Vector2 local) const;
    Component* CloneInto(GameObject* target) const override;

private:
    void TakeOverTransformMove() const;

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchored_;
    mutable Vector2 written_;  // the Transform position this node last wrote
    mutable bool wrote_ = false;
    mutable Vector2 writtenAnchorRef_;
};

// The rect transform of an object, added when missing.
RectTransform* EnsureRect(GameObject* go);

}  // namespace engine
