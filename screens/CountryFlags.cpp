/*
 * Keeps one shared map from country name to sprite, which Register fills and the lookups read.
 * Show falls back from the asked country to the World entry, and from there to a plain dark tint.
 */
#include "screens/CountryFlags.h"

#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <map>

namespace {
// Built on first use, so a registration made during static initialisation still finds a
// constructed map.
std::map<std::string, std::shared_ptr<engine::Sprite>>& Flags() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> flags;
    return flags;
}
}  // namespace

void CountryFlags::Register(const std::string& country, std::shared_ptr<engine::Sprite> sprite) {
    if (country.empty() || !sprite) return;
    Flags()[country] = std::move(sprite);
}

bool CountryFlags::Has(const std::string& country) { return Flags().count(country) > 0; }

std::shared_ptr<engine::Sprite> CountryFlags::Find(const std::string& country) {
    auto it = Flags().find(country);
    return it == Flags().end() ? nullptr : it->second;
}

void CountryFlags::Show(engine::Image* image, const std::string& country) {
    if (!image) return;
    std::shared_ptr<engine::Sprite> flag = Find(country);
    if (!flag) {
        engine::Debug::LogWarningFormat("[CountryFlags] no flag for the country \"{}\"; the World flag is shown.", country);
        flag = Find(WORLD);
    }
    image->sprite = flag;
    // White also undoes the dark tint that an earlier call without a flag left on the image.
    image->color = flag ? engine::Color::white() : engine::Color(0.3f, 0.3f, 0.35f, 1);
}

void CountryFlags::Clear() { Flags().clear(); }
