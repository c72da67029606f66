/*
 * Holds the requested resolution and the window size per world, and maps between the two spaces.
 * width() and height() pick the request when it is positive and the window size otherwise; the
 * mapping functions build on them.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    int windowW = 1920, windowH = 1080;
    // The design size until the game asks for another resolution.
    int requestW = 1920, requestH = 1080;
    bool fullScreen = false;
};
State& S() { return WorldState<State>(); }
}  // namespace

int Screen::width() { return S().requestW > 0 ? S().requestW : S().windowW; }
int Screen::height() { return S().requestH > 0 ? S().requestH : S().windowH; }

void Screen::SetResolution(int w, int h, bool fs) {
    if (w <= 0 || h <= 0) return;
    S().requestW = w;
    S().requestH = h;
    S().fullScreen = fs;
}
bool Screen::fullScreen() { return S().fullScreen; }
// Zero is the mark for "no request" that width() and height() test for.
void Screen::ClearResolution() { S().requestW = S().requestH = 0; }

void Screen::SetWindowSize(int w, int h) {
    // At least one pixel, so that PresentRect never divides by zero when the screen follows the
    // window.
    S().windowW = std::max(1, w);
    S().windowH = std::max(1, h);
}
int Screen::windowWidth() { return S().windowW; }
int Screen::windowHeight() { return S().windowH; }

Rect Screen::PresentRect() {
    float ww = static_cast<float>(S().windowW), wh = static_cast<float>(S().windowH);
    float sw = static_cast<float>(width()), sh = static_cast<float>(height());
    // The smaller ratio makes the whole image fit. A 1920 x 1080 screen in a 1000 x 1000 window
    // gives 0.5208, so the image is 1000 x 562.5 and starts at y = 218.75.
    float scale = std::min(ww / sw, wh / sh);
    float w = sw * scale, h = sh * scale;
    return Rect((ww - w) * 0.5f, (wh - h) * 0.5f, w, h);
}

Vector2 Screen::WindowToScreen(Vector2 p) {
    Rect r = PresentRect();
    float x = (p.x - r.x) / r.width * static_cast<float>(width());
    // The subtraction from 1 flips y: the image's top edge maps to height() and its bottom edge to
    // 0. Points on the bars fall outside the screen's range and are not clamped.
    float y = (1.0f - (p.y - r.y) / r.height) * static_cast<float>(height());
    return Vector2(x, y);
}

void Screen::Reset() { S() = State(); }

}  // namespace engine
