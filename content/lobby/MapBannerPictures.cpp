/*
 * Paints the track banners pixel by pixel from each map type's own colours and registers them by
 * name. RegisterMapBanners reads the names listed in the game data, splits each into track and map
 * type, and lets MakeMapBanner paint the picture. A bad name or an unknown track logs a warning
 * and is left out, without stopping the rest.
 */
#include "content/lobby/MapBannerPictures.h"

#include "content/tracks/MapLook.h"
#include "content/ui/PicturePainter.h"
#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "lobby/MapBanners.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {

namespace {

using engine::Color;

// Fills rows y0 up to but not including y1, clipped to the texture. The blend is measured on the
// unclipped band: rows 10 to 15 get 0, 0.25, 0.5, 0.75 and 1. A band of one row takes the bottom
// colour, which avoids dividing by zero.
void FillRows(engine::Texture& t, int y0, int y1, Color bottom, Color top) {
    for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y) {
        const float f = y1 > y0 + 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0;
        const Color c = Color::Lerp(bottom, top, f);
        for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, c);
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeMapBanner(int mapID, int mapType) {
    const auto& tracks = GameData::MAP_NAMES_ARR();
    const auto& types = MapLook::MapTypes();
    // Track numbers start at 1 and map types at 0, hence the different lower limits and the `mapID
    // - 1` further down.
    if (mapID < 1 || mapID > static_cast<int>(tracks.size()) || mapType < 0 || mapType >= static_cast<int>(types.size())) {
        engine::Debug::LogWarningFormat("[MapBanner] no track {} of map type {}; no banner drawn.", mapID, mapType);
        return nullptr;
    }
    const MapLook look = MapLook::Load(types[static_cast<std::size_t>(mapType)]);
    const std::string name = std::to_string(mapID) + "-" + std::to_string(mapType);
    auto texture = std::make_shared<engine::Texture>(MAP_BANNER_WIDTH, MAP_BANNER_HEIGHT, "Banner " + name);
    engine::Texture& t = *texture;
    const int h = t.height(), w = t.width();
    const int horizon = h * 5 / 8;
    // Rows count from the bottom: ground, the road across it, scenery on the horizon, then sky.
    FillRows(t, 0, horizon, look.ground * 0.8f, look.ground);
    FillRows(t, horizon, h, look.sky, Color::Lerp(look.sky, Color::white(), 0.35f));
    // With a height of 128, the road fills rows 16 to 47 and the horizon is at row 80.
    const int roadLow = h / 8, roadHigh = h * 3 / 8;
    FillRows(t, roadLow, roadHigh, look.road, look.road * 1.1f);
    for (int x = 0; x < w; ++x) {
        // Kerb blocks change colour every 12 pixels; the centre line below is dashed, 20 on and 20
        // off.
        const Color kerb = (x / 12) % 2 == 0 ? look.kerb : Color::white();
        for (int y : {roadLow - 3, roadLow - 2, roadLow - 1, roadHigh, roadHigh + 1, roadHigh + 2}) BlendPixel(t, x, y, kerb, 1);
        if ((x / 20) % 2 == 0) BlendPixel(t, x, (roadLow + roadHigh) / 2, look.wall, 0.9f);
        // Rolling scenery: one bump every 32 pixels.
        const float bump = 6 + 5 * std::sin(static_cast<float>(x) * 0.196f);
        // The bump height runs between 1 and 11 rows, so the horizon is never bare.
        for (int y = horizon; y < horizon + static_cast<int>(bump); ++y) BlendPixel(t, x, y, look.sceneryColor, 1);
    }
    DrawCentredText(t, tracks[static_cast<std::size_t>(mapID - 1)], h - 34, Color::white(), Color(0, 0, 0, 1));
    t.Apply();
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

void RegisterMapBanners() {
    for (const std::string& name : GameData::instance()->mapBanners) {
        if (MapBanners::Has(name)) continue;
        int mapID = 0, mapType = 0;
        char end = 0;
        // The trailing %c catches leftovers: "3-2" reads two values and passes, "3-2x" reads three
        // and "3" only one, so both are skipped.
        if (std::sscanf(name.c_str(), "%d-%d%c", &mapID, &mapType, &end) != 2) {
            engine::Debug::LogWarningFormat("[MapBanner] the banner name \"{}\" is not \"track-maptype\"; skipped.", name);
            continue;
        }
        if (auto sprite = MakeMapBanner(mapID, mapType)) MapBanners::Register(name, std::move(sprite));
    }
}

}  // namespace content
