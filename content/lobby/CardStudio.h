#pragma once
// The lobby's cards of bikes, helmets and suits, rendered from the items' own models: a small
// studio out of sight below the showroom, where an item stands in a bay of its own for the one
// frame in which a camera draws it into the card's picture, and then goes. A picture is drawn the
// first time a card shows it and kept for the run, so cards cost nothing once drawn.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

enum class CardSubject { Bike, Helmet, Suit };

class CardStudio : public engine::Behaviour {
public:
    // The layer only the studio's cameras draw; the lobby camera leaves it out.
    static constexpr int CARD_LAYER = 29;

    // The picture of catalogue item `id` (a bike, a helmet, or a suit worn by a rider) at that
    // size, drawn in this frame when it is new; null when the catalogue cannot make the item.
    static std::shared_ptr<engine::Sprite> Picture(CardSubject subject, int id, int width, int height);

    // Takes down the shots drawn in an earlier frame.
    void LateUpdate() override;

private:
    struct Shot {
        engine::Ref<engine::GameObject> model, camera;
        int frame = 0;
    };
    std::vector<Shot> _shots;
    int _bays = 0;
    static CardStudio* Here();
    bool Shoot(CardSubject subject, int id, const std::shared_ptr<engine::Sprite>& picture);
};

// On a card's image: while it is shown, it shows the studio's picture of the item its card names
// (whatever picture the panel put up by the item's icon name).
class CardView : public engine::Behaviour {
public:
    struct Item {
        CardSubject subject = CardSubject::Bike;
        int id = -1;
    };
    engine::Ref<engine::Image> image;
    // The item the card shows now; false while it shows none.
    std::function<bool(Item&)> item;
    int width = 256, height = 192;

    void LateUpdate() override;
};
