#pragma once
// Masks clip what their subtree draws to their rectangle (a RectMask2D with insets); presses
// outside the clip do not reach what it hides. A hit area makes a node pressable over a box of its
// own (the widget toolkit's box colliders) without drawing anything.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {
public:
    // Insets: left, bottom, right, top.
    Vector4 padding;
};

class UIHitArea : public Behaviour {
public:
    // Centre and size in the node's space; a zero size takes the node's rectangle.
    Vector2 center;
    Vector2 size;
};

}  // namespace engine
