#pragma once
// The shop's pictures, drawn once per run and registered under the catalogue's names (lobby
// Pictures) so every panel shows the same ones: a side view of each bike rendered from its own
// model, helmet and suit icons drawn in their colours with their family's pattern, and the decal
// icons and reward banners drawn from the bike's decal pictures.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace content {

inline constexpr int BIKE_ICON_WIDTH = 256;
inline constexpr int BIKE_ICON_HEIGHT = 144;
inline constexpr int ITEM_ICON_SIZE = 128;

// A side view of the model at `modelPath`, lit from the front and above, on a clear background;
// none when there is no such template or it shows nothing.
std::shared_ptr<engine::Sprite> RenderBikeIcon(const std::string& modelPath, const std::string& name);
// A helmet or suit of a family (the catalogue's group number) in a colour name ("Red", "Blue",
// "Black", "White"; others are grey).
std::shared_ptr<engine::Sprite> DrawHelmetIcon(int family, const std::string& colorName, const std::string& name);
std::shared_ptr<engine::Sprite> DrawSuitIcon(int family, const std::string& colorName, const std::string& name);
// Registers every picture the catalogue names that is not registered yet.
void RegisterShopPictures();

}  // namespace content
