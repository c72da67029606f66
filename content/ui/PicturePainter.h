#pragma once
// Drawing into generated pictures (banners, flags, previews): blends, filled shapes and text
// drawn with the game's font. Rows count from the bottom; everything is clipped to the texture.
#include "engine/math/Color.h"

#include <string>

namespace engine {
class Texture;
}

namespace content {

// Mixes `c` (opaque) into the pixel by `a`.
void BlendPixel(engine::Texture& t, int x, int y, engine::Color c, float a);
void FillRect(engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color c);
// A disc with a soft edge; a ring when `thickness` is above 0.
void FillCircle(engine::Texture& t, float cx, float cy, float radius, engine::Color c, float thickness = 0);
// The text centred across the texture on row `baseline`, shrunk from `size` until it fits its
// width (less `margin` each side), with a shadow 2 pixels down and right.
void DrawCentredText(engine::Texture& t, const std::string& text, int baseline, engine::Color color, engine::Color shadow,
                     int size = 30, int margin = 8);

}  // namespace content
