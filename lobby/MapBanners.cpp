#include "lobby/MapBanners.h"

#include "lobby/Pictures.h"

// Banners share the run's picture table with the shop's icons.
void MapBanners::Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
    Pictures::Register(name, std::move(sprite));
}

bool MapBanners::Has(const std::string& name) { return Pictures::Has(name); }

std::shared_ptr<engine::Sprite> MapBanners::Find(const std::string* name) { return Pictures::Find(name); }

void MapBanners::Show(engine::Image* image, const std::string* name) { Pictures::Show(image, name); }
