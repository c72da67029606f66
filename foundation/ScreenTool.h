#pragma once
// The screen size, cached, and screen points as fractions of it (touch and tilt controls, the lobby
// orbit). The size is the engine's screen: the resolution the game draws at, in the same pixels
// that touches and the mouse are reported in.
#include "engine/math/Vector.h"

class ScreenTool {
public:
    static int width;
    static int height;

    // Reads the engine's current screen size.
    static void Refresh();
    // Stores the given size (the resolution option calls this after changing the resolution). A size
    // that is not positive is refused with a warning and the old size is kept.
    static void Refresh(int width, int height);

    // (v.x / width, v.y / height): a screen point as fractions 0..1; z is kept.
    static engine::Vector2 ToRatio(engine::Vector2 v);
    static engine::Vector3 ToRatio(engine::Vector3 v);

private:
    // Reads the size on the first use of the class.
    struct Preload {
        Preload() { Refresh(); }
    };
    static Preload _preload;
};
