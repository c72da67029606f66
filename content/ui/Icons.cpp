/*
 * Paints each icon on the first call to its function and keeps it in a local static, so later
 * calls return the same sprite. An icon supplies a point test in 0..1 picture space, with v
 * growing upwards, that says whether the point is covered and in which colour. Shape averages that
 * test over a grid of samples in each pixel, and Painted writes the results into a new texture and
 * wraps it in a sprite.
 */
#include "content/ui/Icons.h"

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4;  // per axis, for smooth edges

// A shape given as coverage of a point in 0..1 picture space: 0 outside, 1 inside, and the colour
// there; painted with supersampling.
std::shared_ptr<engine::Sprite> Shape(const std::string& name, const std::function<bool(float, float, Color&)>& inside) {
    // Capturing `inside` by reference works because Painted makes all its calls before it returns.
    return Painted(name, kSize, kSize, [&inside](int x, int y, int w, int h) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                // Samples sit at the centres of a 4 by 4 grid in the pixel: for x = 0 they fall at
                // 0.125, 0.375, 0.625 and 0.875 of a pixel, before the division by w.
                const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(h);
                Color c;
                if (!inside(u, v, c)) continue;
                // Colours are weighted by their alpha, so a faint sample tints the pixel less than
                // a solid one.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
        if (a <= 0) return Color(0, 0, 0, 0);
        // The colour is divided by the covered weight but the alpha by all 16 samples. With 8
        // opaque white samples the pixel is pure white at alpha 0.5, not grey, which keeps dark
        // fringes off the edges.
        return Color(r / a, g / a, b / a, a / (kSamples * kSamples));
    });
}

// Whether (x, y) lies inside the polygon (even-odd rule).
bool InPolygon(float x, float y, const float (*points)[2], int count) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating a
    // point.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float xi = points[i][0], yi = points[i][1], xj = points[j][0], yj = points[j][1];
        // Each edge crossed by a ray running right from the point flips the result. The first test
        // also skips horizontal edges, so yj - yi is never zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Whether (x, y) lies in the rounded rectangle [x0, x1] x [y0, y1] with corner radius r.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // The nearest point of the rectangle shrunk by r; the point is inside when it lies within r of
    // that. r may be at most half the shorter side, or the clamp's bounds would cross.
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

std::shared_ptr<engine::Sprite> Painted(const std::string& name, int w, int h, const std::function<Color(int, int, int, int)>& paint) {
    auto texture = std::make_shared<engine::Texture>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, paint(x, y, w, h));
    texture->Apply();
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

std::shared_ptr<engine::Sprite> StarIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        float points[10][2];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and turns 36 degrees a step, even points on the outer radius and
            // odd ones on the inner.
            const float angle = 3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
            const float radius = i % 2 == 0 ? 0.48f : 0.2f;
            points[i][0] = 0.5f + radius * std::cos(angle);
            // The centre sits slightly low because a star reaches further up than down: its tip is
            // at 0.95 and its lower points near 0.08.
            points[i][1] = 0.47f + radius * std::sin(angle);
        }
        return Shape("icon_star", [points](float u, float v, Color& c) {
            c = Color::white();
            return InPolygon(u, v, points, 10);
        });
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> CoinIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = Shape("icon_coin", [](float u, float v, Color& c) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        if (d > 0.48f) return false;
        const Color rim(0.72f, 0.48f, 0.05f, 1), face(1, 0.8f, 0.18f, 1), shine(1, 0.92f, 0.55f, 1);
        if (d > 0.41f) c = rim;
        else if (d > 0.31f && d < 0.35f) c = rim;  // the raised inner ring
        else c = (u - 0.5f) + (v - 0.5f) > 0.22f && d < 0.31f ? shine : face;
        return true;
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> HandIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = Shape("icon_hand", [](float u, float v, Color& c) {
        // Index finger up, three folded fingers and the thumb on the palm, a cuff below.
        auto skin = [](float x, float y, float grow) {
            // Growing the sides and the corner radius by the same amount keeps the corner centres
            // in place, so the grown shape has an even border.
            return InRoundRect(x, y, 0.40f - grow, 0.42f - grow, 0.56f + grow, 0.97f + grow, 0.08f + grow) ||  // index
                   InRoundRect(x, y, 0.28f - grow, 0.12f - grow, 0.78f + grow, 0.56f + grow, 0.12f + grow) ||  // palm
                   InRoundRect(x, y, 0.56f - grow, 0.40f - grow, 0.72f + grow, 0.62f + grow, 0.07f + grow) ||  // middle
                   InRoundRect(x, y, 0.66f - grow, 0.34f - grow, 0.82f + grow, 0.55f + grow, 0.07f + grow) ||  // ring
                   InRoundRect(x, y, 0.14f - grow, 0.26f - grow, 0.36f + grow, 0.42f + grow, 0.07f + grow);    // thumb
        };
        const bool cuff = InRoundRect(u, v, 0.30f, 0.0f, 0.76f, 0.14f, 0.03f);
        if (cuff) {
            c = Color(0.25f, 0.45f, 0.85f, 1);
            return true;
        }
        if (skin(u, v, 0)) {
            c = Color(1, 0.84f, 0.68f, 1);
            return true;
        }
        // Reached only by points outside the plain hand, so the dark edge, about 1.6 pixels wide,
        // follows the joined outline and draws no lines where fingers and palm overlap.
        if (skin(u, v, 0.025f)) {
            c = Color(0.35f, 0.22f, 0.15f, 1);
            return true;
        }
        return false;
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> PadlockIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = Shape("icon_padlock", [](float u, float v, Color& c) {
        c = Color::white();
        const float dx = u - 0.5f, dy = v - 0.36f;
        const bool keyhole = dx * dx + dy * dy <= 0.07f * 0.07f || (std::fabs(dx) <= 0.03f && v >= 0.16f && v <= 0.36f);
        // The body decides for every point in it, so the keyhole stays clear and the shackle's
        // legs can't show through it.
        if (InRoundRect(u, v, 0.16f, 0.04f, 0.84f, 0.56f, 0.08f)) return !keyhole;
        // The shackle: a half ring over the body, its legs running down into it.
        const float sx = u - 0.5f, sy = v - 0.62f;
        const float d2 = sx * sx + sy * sy;
        const bool band = d2 <= 0.27f * 0.27f && d2 >= 0.17f * 0.17f;
        if (v >= 0.62f) return band && v <= 0.96f;
        // The legs start at 0.5, below the body's top at 0.56, so no gap opens between them.
        return std::fabs(sx) >= 0.17f && std::fabs(sx) <= 0.27f && v >= 0.5f;
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> DiscIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = Shape("icon_disc", [](float u, float v, Color& c) {
        c = Color::white();
        // 0.25 is the radius 0.5 squared, so the disc touches the picture's sides.
        return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f;
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> RingIcon() {
    static const std::shared_ptr<engine::Sprite> sprite = Shape("icon_ring", [](float u, float v, Color& c) {
        c = Color::white();
        const float d2 = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
        // The outer edge matches the disc's, so the two line up when stacked at one size; the band
        // is 0.125 wide, 8 pixels here.
        return d2 <= 0.25f && d2 >= 0.375f * 0.375f;
    });
    return sprite;
}

}  // namespace content
