/*
 * Paints reward pictures in code, from nothing but an item's name. The name is hashed and the hash
 * supplies the colours, while the name's prefix picks a shape function that gives the colour at a
 * point; that function is then sampled pixel by pixel into a texture. The registered provider
 * first looks among the lobby's shared pictures and draws a picture itself when there is none.
 * What it draws stays in a map held by the provider, so later requests for that name reuse the
 * sprite.
 */
#include "content/lobby/RewardPictures.h"

#include "lobby/Pictures.h"

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "lobby/RewardIcons.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace content {

namespace {

using engine::Color;

constexpr int kSize = 64;

// FNV-1a over the bytes of the name. It gives the same value on every run and platform, so an item
// keeps its colours. Reading bytes as unsigned keeps characters above 127 from being
// sign-extended.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Turns three bytes into a colour, each channel between 0.3 (byte 0) and 0.95 (byte 255), so no
// item comes out black or pure white. The top byte is not used.
Color Hue(std::uint32_t bits) {
    return Color(0.3f + 0.65f * static_cast<float>(bits & 0xff) / 255.0f,
                 0.3f + 0.65f * static_cast<float>((bits >> 8) & 0xff) / 255.0f,
                 0.3f + 0.65f * static_cast<float>((bits >> 16) & 0xff) / 255.0f, 1);
}

Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// Samples at pixel centres in coordinates from 0 to 1: in a 64-wide picture the first column is x
// = 0.5 / 64. The shapes read y as growing upwards.
std::shared_ptr<engine::Sprite> Paint(const std::string& name, int w, int h,
                                      const std::function<Color(float, float)>& paint) {
    auto texture = std::make_shared<engine::Texture>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(x, y, paint((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                          (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
    texture->Apply();
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

const Color kClear(0, 0, 0, 0);

// A round shell with a dark visor across its front.
Color Helmet(float x, float y, Color shell) {
    // A circle of radius 0.4 cut flat at y = 0.18. The visor is tested before the rim, so it runs
    // through to the right edge.
    const float dx = x - 0.5f, dy = y - 0.45f;
    if (dx * dx + dy * dy > 0.16f || y < 0.18f) return kClear;
    if (y > 0.36f && y < 0.52f && x > 0.42f) return Color(0.1f, 0.12f, 0.16f, 1);
    if (dx * dx + dy * dy > 0.13f) return Darker(shell, 0.6f);
    return shell;
}

// A torso with two sleeves and a stripe down the middle.
Color Suit(float x, float y, Color cloth) {
    const bool body = x > 0.32f && x < 0.68f && y > 0.12f && y < 0.8f;
    const bool sleeve = y > 0.48f && y < 0.8f && ((x > 0.14f && x <= 0.32f) || (x >= 0.68f && x < 0.86f));
    const bool collar = y >= 0.8f && y < 0.86f && std::fabs(x - 0.5f) < 0.1f;
    if (!(body || sleeve || collar)) return kClear;
    if (body && std::fabs(x - 0.5f) < 0.04f) return Color::white();
    return sleeve ? Darker(cloth, 0.75f) : cloth;
}

// Two wheels under a sloping body.
Color Bike(float x, float y, Color paint) {
    // The wheels come first, so they stay in front of the body where the two overlap.
    for (float cx : {0.24f, 0.76f}) {
        const float dx = x - cx, dy = y - 0.28f, r2 = dx * dx + dy * dy;
        if (r2 < 0.026f) return r2 < 0.012f ? Color(0.55f, 0.57f, 0.6f, 1) : Color(0.08f, 0.08f, 0.1f, 1);
    }
    const float top = 0.5f + 0.18f * (x - 0.2f);
    if (x > 0.22f && x < 0.82f && y > 0.36f && y < top) return paint;
    if (x > 0.4f && x < 0.62f && y >= top && y < top + 0.06f) return Color(0.12f, 0.12f, 0.14f, 1);
    return kClear;
}

// Diagonal stripes of two colours on a plate.
Color Banner(float x, float y, Color a, Color b, int stripes) {
    // Adding half of y slants the stripes. The sum is never negative here, so the remainder is 0
    // or 1.
    const float u = x + 0.5f * y;
    return static_cast<int>(std::floor(u * static_cast<float>(stripes))) % 2 == 0 ? a : b;
}

// A round badge with a ring.
Color Badge(float x, float y, Color c) {
    const float dx = x - 0.5f, dy = y - 0.5f, r2 = dx * dx + dy * dy;
    if (r2 > 0.2f) return kClear;
    return r2 > 0.15f ? Darker(c, 0.6f) : c;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::shared_ptr<engine::Sprite> RewardPicture(const std::string& name) {
    const std::uint32_t h = Hash(name);
    // Multiplying by a large odd constant scrambles the hash, giving a second colour that differs
    // from the first for nearly any name.
    const Color a = Hue(h), b = Hue(h * 2654435761u);
    if (StartsWith(name, "helmet_")) return Paint(name, kSize, kSize, [a](float x, float y) { return Helmet(x, y, a); });
    if (StartsWith(name, "suit_")) return Paint(name, kSize, kSize, [a](float x, float y) { return Suit(x, y, a); });
    if (StartsWith(name, "moto_")) return Paint(name, kSize * 2, kSize, [a](float x, float y) { return Bike(x, y, a); });
    if (StartsWith(name, "decal_banner_")) {
        // Three to seven stripes, fixed by the name.
        const int stripes = 3 + static_cast<int>(h % 5);
        return Paint(name, kSize * 2, kSize, [a, b, stripes](float x, float y) { return Banner(x, y, a, b, stripes); });
    }
    return Paint(name, kSize, kSize, [a](float x, float y) { return Badge(x, y, a); });
}

void RegisterRewardPictures() {
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<engine::Sprite>>>();
    RewardIcons::SetProvider([cache](const std::string& name) {
        // The shops' icons first, so every panel shows an item the same way.
        if (Pictures::Has(name)) return Pictures::Find(name);
        // Indexing inserts an empty entry for a new name; the reference then lets the next line
        // fill it in place.
        auto& sprite = (*cache)[name];
        if (!sprite) sprite = RewardPicture(name);
        return sprite;
    });
}

}  // namespace content
