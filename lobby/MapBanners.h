#pragma once
// The map banner pictures by name ("{mapID}-{mapType}", as the race records name them). The lobby's
// content registers one picture per banner when it builds the map panels; the level and season
// buttons only look them up.
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class MapBanners {
public:
    static void Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite);
    // The registered picture; a picture holding only the name when none was registered; none
    // without a name.
    static std::shared_ptr<engine::Sprite> Find(const std::string* name);
    static bool Has(const std::string& name);
    // Puts the banner on the image (nothing without an image).
    static void Show(engine::Image* image, const std::string* name);
};
