#pragma once
// The screen size, cached, and screen points as fractions of it (touch and tilt controls, the lobby
// orbit). The size comes from a query that the window layer installs; without one (headless runs,
// tests) it is the design size 1920 x 1080.
#include "engine/math/Vector.h"

#include <functional>
#include <utility>

class ScreenTool {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    using SizeQuery = std::function<Size()>;

    static constexpr int DesignWidth = 1920;
    static constexpr int DesignHeight = 1080;

    static int width;
    static int height;

    // Reads the current size from the installed query.
    static void Refresh();
    // Stores the given size (the resolution option calls this after changing the resolution). A size
    // that is not positive is refused with a warning and the old size is kept.
    static void Refresh(int width, int height);

    // Installs where Refresh() reads the size (the window layer, once its window exists) and refreshes.
    // An empty query goes back to the design size.
    static void SetSizeQuery(SizeQuery query);

    // (v.x / width, v.y / height): a screen point as fractions 0..1; z is kept.
    static engine::Vector2 ToRatio(engine::Vector2 v);
    static engine::Vector3 ToRatio(engine::Vector3 v);
};
