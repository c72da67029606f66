/*
 * Turns picture names into sprites through one replaceable function; a name it cannot supply still
 * gets a sprite carrying that name.
 */
#include "lobby/RewardIcons.h"

#include "engine/core/PerRun.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace {

RewardIcons::Provider& Current() {
    static engine::PerRun<RewardIcons::Provider> provider;
    return provider.get();
}

}  // namespace

void RewardIcons::SetProvider(Provider provider) { Current() = std::move(provider); }

std::shared_ptr<engine::Sprite> RewardIcons::Find(const std::string& name) {
    // An empty name gives null, so Show then clears the image's sprite.
    if (name.empty()) return nullptr;
    if (const Provider& provider = Current())
        if (auto sprite = provider(name)) return sprite;
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{});
}

void RewardIcons::Show(engine::Image* image, const std::string& name) {
    if (image) image->sprite = Find(name);
}

// Index 2 of a two-entry list gives an empty name, which Find turns into null.
std::string RewardIcons::NameAt(const std::vector<std::string>& icons, int index) {
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)] : std::string();
}
