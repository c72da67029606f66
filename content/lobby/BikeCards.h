#pragma once
// The upgrade panel's bike card, rendered from the bike's own model: a small studio out of sight
// below the showroom, one per bike shown so far, whose camera draws the bike into a picture the
// card shows.
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Image;
class RenderTexture;
class Sprite;
}  // namespace engine
class ui_upgrade_panel;

class BikeCardStudio : public engine::Behaviour {
public:
    // The layer only the studio cameras draw; the lobby camera leaves it out.
    static constexpr int CARD_LAYER = 29;
    static constexpr int WIDTH = 512, HEIGHT = 384;

    // The picture of catalogue bike `bikeID`, named `name`; null when the catalogue cannot make it.
    static std::shared_ptr<engine::Sprite> Picture(int bikeID, const std::string& name);

private:
    struct Shot {
        std::shared_ptr<engine::Sprite> sprite;
        engine::Ref<engine::GameObject> bike, camera;
    };
    std::map<int, Shot> _shots;
    std::shared_ptr<engine::Sprite> Shoot(int bikeID, const std::string& name);
};

// On the card image: whenever the panel puts up a bike card by name only, the studio's picture of
// that bike takes its place (under the same name, so the panel keeps it).
class BikeCardView : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<ui_upgrade_panel> panel;
    void LateUpdate() override;
};
