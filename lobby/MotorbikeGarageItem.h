#pragma once
// One bike tile of the garage's list: the bike's icon with its lock, selection and new marks.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace engine

class MotorbikeGarageItem : public engine::Behaviour {
public:
    // ---- editor data ----
    engine::Ref<engine::Image> motorIcon, lockFrame, lockIcon;
    engine::Ref<engine::GameObject> lockGO, selectGO, newProductGO;
    engine::Ref<engine::Button> button;
    engine::Color selectColor = engine::Color::white(), selectLockColor = engine::Color::white();
    engine::Color deselectColor = engine::Color::white(), deselectLockColor = engine::Color::white();

    // ---- run state ----
    GameData::PurchaseMotorbike data;  // a record of the tile's bike at level 0, not the owned one
    bool owned = false;
    std::function<void(GameData::PurchaseMotorbike&)> onSelect;

    int ID() const { return data.ID; }
    engine::Transform* tr() { return transform(); }

    void InitData(int id, std::shared_ptr<engine::Sprite> icon);
    void Select();
    void Deselect();
    // Charges the bike's price and makes it the player's selected bike, all in one store write.
    // False, with nothing charged, when it is owned already or the coins fall short.
    bool Buy();

    void Awake() override;

private:
    void ShowLock(bool shown);
};
