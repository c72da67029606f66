#pragma once
// The screen the game draws to, in pixels: the render resolution. It starts at the 1920 x 1080
// design size (headless runs too); SetResolution changes it. The image is drawn off screen and
// scaled into the window with its aspect kept, so the window may have any size. After
// ClearResolution the screen follows the window's size instead.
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
