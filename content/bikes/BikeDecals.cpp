/*
 * Paints small square textures for bike decals by choosing trim or paint for each texel, and keeps
 * them in a table so that equal requests share one texture. The table is keyed by the clamped
 * decal number and the colours rounded to bytes.
 */
#include "content/bikes/BikeDecals.h"

#include "engine/core/PerRun.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace content {

namespace {

constexpr int SIZE = 64;

// Whether texel (x, y) of a 64 x 64 picture lies on a stripe of the pattern.
bool OnStripe(int decal, int x, int y) {
    switch (decal) {
        case 1: return x >= 24 && x < 40;                                   // one wide centre stripe
        case 2: return (x >= 14 && x < 24) || (x >= 40 && x < 50);          // twin stripes
        // Bands follow x + y: sums 0 to 7 are on, 8 to 23 are off, and 24 starts the next band.
        case 3: return ((x + y) / 8) % 3 == 0;                              // diagonals
        case 4: return ((x / 16) + (y / 16)) % 2 == 0;                      // checks
        case 5: return x % 10 < 2;                                          // pinstripes
        default: return false;
    }
}

using Key = std::tuple<int, int, int, int, int, int, int>;

int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::shared_ptr<engine::Texture> BikeDecalTexture(engine::Color paint, engine::Color trim, int decal) {
    decal = std::clamp(decal, 0, BIKE_DECAL_COUNT - 1);
    static engine::PerRun<std::map<Key, std::shared_ptr<engine::Texture>>> cache;
    // Alpha is left out because the texels are written opaque. Colours that round to the same
    // bytes share the first one's texture, such as reds of 0.5 and 0.501, both 128.
    const Key key{Byte(paint.r), Byte(paint.g), Byte(paint.b), Byte(trim.r), Byte(trim.g), Byte(trim.b), decal};
    auto& table = cache.get();
    if (auto it = table.find(key); it != table.end()) return it->second;
    auto texture = std::make_shared<engine::Texture>(SIZE, SIZE, "Decal " + std::to_string(decal));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            engine::Color c = OnStripe(decal, x, y) ? trim : paint;
            c.a = 1;
            texture->SetPixel(x, y, c);
        }
    texture->Apply();
    table[key] = texture;
    return texture;
}

}  // namespace content
