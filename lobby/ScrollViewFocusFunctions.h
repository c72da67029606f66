#pragma once
// Scrolls a scroll view so that one of its items sits at the centre of the view, at once or
// gliding there.
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollViewFocusFunctions {
public:
    // The normalised position that centres the item, each axis limited to 0..1; an axis that does
    // not scroll, or whose content fits in the view, keeps the view's current position.
    static engine::Vector2 FocusPosition(const engine::ScrollRect& scrollView, const engine::RectTransform& item);
    static void FocusOnItem(engine::ScrollRect* scrollView, engine::RectTransform* item);
    // Glides there, easing out, in 1 / speed seconds of real time (time scale independent); a speed
    // of 0 or less goes there at once.
    static engine::Routine FocusOnItemSmooth(engine::ScrollRect* scrollView, engine::RectTransform* item, float speed);
};
