#pragma once
// The run's generated pictures by the names the catalogue and the race records give them (bike,
// helmet, suit and decal icons, decal banners, map banners). Content registers them when it builds
// the lobby; panels only look them up, so every panel shows the same picture for a name.
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class Pictures {
public:
    static void Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite);
    static bool Has(const std::string& name);
    // The registered picture; a picture holding only the name when none was registered; none
    // without a name.
    static std::shared_ptr<engine::Sprite> Find(const std::string* name);
    static std::shared_ptr<engine::Sprite> Find(const std::string& name) { return Find(&name); }
    // Puts the picture on the image (nothing without an image).
    static void Show(engine::Image* image, const std::string* name);
};
