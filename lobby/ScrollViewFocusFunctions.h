#pragma once
// Scrolls a scroll view so that one of its items sits at the centre of the view.
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollViewFocusFunctions {
public:
    // The normalised position that centres the item (each axis limited to 0..1).
    static engine::Vector2 FocusPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item);
    static void FocusOnItem(engine::ScrollRect* scrollView, engine::RectTransform* item);
    // Eases there over 1 / speed seconds of unscaled time.
    static engine::Routine FocusOnItemSmooth(engine::ScrollRect* scrollView, engine::RectTransform* item, float speed);
};
