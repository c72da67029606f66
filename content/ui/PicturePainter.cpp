/*
 * Draws straight into a texture's pixels on the processor. Soft circles and glyphs go through
 * BlendPixel, which drops whatever falls outside, while FillRect clips its own loops and
 * overwrites. Nothing here calls Apply on the texture; that stays with the caller once the drawing
 * is done.
 */
#include "content/ui/PicturePainter.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {

using engine::Color;

void BlendPixel(engine::Texture& t, int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= t.width() || y >= t.height() || a <= 0) return;
    // The target colour is opaque, so c.a plays no part and the pixel's own alpha rises too: half
    // coverage over a clear pixel leaves alpha 0.5.
    t.SetPixel(x, y, Color::Lerp(t.GetPixel(x, y), Color(c.r, c.g, c.b, 1), std::min(a, 1.0f)));
}

void FillRect(engine::Texture& t, int x0, int y0, int x1, int y1, Color c) {
    // x1 and y1 are exclusive, so 0 to 10 fills ten pixels; a reversed or outlying rectangle fills
    // none.
    for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x) t.SetPixel(x, y, c);
}

void FillCircle(engine::Texture& t, float cx, float cy, float radius, Color c, float thickness) {
    const int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Coverage falls from 1 to 0 across one pixel around the edge: for radius 10 it is 1
            // at distance 9.5, 0.5 at 10 and 0 at 10.5.
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (thickness > 0) a = std::min(a, std::clamp(d - (radius - thickness) + 0.5f, 0.0f, 1.0f));
            BlendPixel(t, x, y, c, a);
        }
}

void DrawCentredText(engine::Texture& t, const std::string& text, int baseline, Color color, Color shadow, int size, int margin) {
    std::shared_ptr<engine::Font> font = engine::Font::Default();
    if (!font || font->faceCount() == 0) return;
    const std::u32string chars = engine::DecodeUtf8(text);
    // Sums the same advances that move the pen below, so the measured width is the drawn one.
    // Shrinking stops at size 10, and text still too wide then runs over the margins.
    auto measure = [&](int px) {
        float w = 0;
        for (char32_t c : chars) w += font->Advance(c, static_cast<float>(px));
        return w;
    };
    while (size > 10 && measure(size) > static_cast<float>(t.width() - 2 * margin)) --size;
    const std::shared_ptr<engine::Texture>& atlas = font->atlas();
    // The whole shadow goes down first, so no letter's shadow darkens its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 2 : 0;
        const Color c = pass == 0 ? shadow : color;
        float pen = (static_cast<float>(t.width()) - measure(size)) / 2;
        for (char32_t ch : chars) {
            const engine::AtlasGlyph& g = font->Glyph(ch, size, 0);
            if (!g.empty && atlas) {
                const int ax = static_cast<int>(std::lround(g.uv.x * static_cast<float>(atlas->width())));
                const int ay = static_cast<int>(std::lround(g.uv.y * static_cast<float>(atlas->height())));
                const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
                const int left = static_cast<int>(std::lround(pen + g.left)) + offset;
                // Rows count upwards, so the glyph's lowest row is its top less its height:
                // baseline 20, top 15 and height 18 give row 17, or 15 for the shadow.
                const int bottom = baseline + static_cast<int>(g.top) - h - offset;
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col)
                        BlendPixel(t, left + col, bottom + row, c, atlas->GetPixel(ax + col, ay + row).a);
            }
            // Empty glyphs such as spaces draw nothing but still move the pen.
            pen += font->Advance(ch, static_cast<float>(size));
        }
    }
}

}  // namespace content
