#pragma once
// The screen the game draws to, in pixels. In a window this is the render resolution: by default
// the window's size; after SetResolution the requested size, drawn off screen and scaled into the
// window with its aspect kept. Headless runs report 1920 x 1080, the design size.
#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The game's resolution request (fullscreen is remembered; the window stays a window).
    static void SetResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
    // Drops a SetResolution request so the screen follows the window again.
    static void ClearResolution();
    static float dpi() { return 96.0f; }

    // ---- used by the window ----
    // The window's drawable size; the screen follows it unless a resolution was requested.
    static void SetWindowSize(int width, int height);
    static int windowWidth();
    static int windowHeight();
    // Where the screen image lands in the window (window pixels, y down), letterboxed.
    static Rect PresentRect();
    // Window pixel (y down) to screen pixel (y up).
    static Vector2 WindowToScreen(Vector2 windowPixel);
    static void Reset();
};

}  // namespace engine
