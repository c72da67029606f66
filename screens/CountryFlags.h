#pragma once
// The flag pictures of the game's countries, by country name (words joined by "-", as the country
// list and the options store them). A name is only ever looked up here: it never becomes a path.
// The content registers one picture per country of the game data; the screens look them up.
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class CountryFlags {
public:
    static constexpr const char* WORLD = "World";

    static void Register(const std::string& country, std::shared_ptr<engine::Sprite> sprite);
    static bool Has(const std::string& country);
    // The country's flag; none for a name without one.
    static std::shared_ptr<engine::Sprite> Find(const std::string& country);
    // The country's flag on the image, the World flag for a name without one (nothing without an
    // image).
    static void Show(engine::Image* image, const std::string& country);
    static void Clear();
};
