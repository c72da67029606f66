#pragma once
// "UITest": a developer scene with every widget kind on one canvas (design size 1920 x 1080),
// moving through tweens, for looking at the UI with the mouse and for the UI's screenshot test.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct UITestScene {
    static void Register();
    // Where the test finds things (design units from the bottom left at 1920 x 1080).
    static constexpr Vector2 kButtonCentre{300, 860};
    static constexpr Color kButtonColor{0.20f, 0.45f, 0.90f, 1};
    static constexpr Vector2 kRedSwatchCentre{1700, 140};
    static constexpr Color kBackground{0.12f, 0.13f, 0.16f, 1};
};

}  // namespace engine
