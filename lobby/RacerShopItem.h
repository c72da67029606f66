#pragma once
// One helmet or suit tile of the racer panel: icon, name, owned mark or price and buy button, and
// the frame of the item being tried on.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class RacerShopItem : public engine::Behaviour {
public:
    enum class RacerItemType { Helmet = 0, Suit = 1 };
    struct RacerItemData {
        int id = -1;
        int cost = 0;
        RacerItemType type = RacerItemType::Helmet;
        bool isOwned = false;
    };

    static constexpr const char* HELMET_AUDIO_ID = "efx_ui_helmet_change_01";
    static constexpr const char* SUIT_AUDIO_ID = "efx_ui_suit_change_01";

    // ---- editor data ----
    engine::Ref<engine::GameObject> buyGO, selectGO, buySelectGO, ownGO;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Button> selectBtn, buyBtn;
    engine::Ref<engine::Text> cashText, itemName;

    // ---- run state ----
    RacerItemData itemData;
    std::function<void(int)> onSelect;

    engine::RectTransform* RT() const;

    void InitData(int id, int cost, RacerItemType type, std::shared_ptr<engine::Sprite> icon, bool isOwned,
                  const std::string& name);
    void Select();
    void Deselect();
    void RefreshItemOwning();
    // Charges the price and makes the item the player's selection in one store write. Nothing
    // happens for an owned item; the cash offer shows when the coins fall short.
    void Buy();

    void Awake() override;

private:
    void ShowOwned(bool owned);
};
