#pragma once
// The map banners of the campaign's level and season buttons, drawn from each map type's colours
// (sky, ground, road, kerb and scenery) with the track's name across the top.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace content {

constexpr int MAP_BANNER_WIDTH = 256;
constexpr int MAP_BANNER_HEIGHT = 128;

// The banner of a track (1-based id into the track list) and map type number; none for a track id
// or map type outside the lists (logged).
std::shared_ptr<engine::Sprite> MakeMapBanner(int mapID, int mapType);
// Draws and registers every banner the player-state asset names ("{mapID}-{mapType}"); banners
// registered before are kept.
void RegisterMapBanners();

}  // namespace content
