#pragma once
// One decal tile of the decal shop: the decal's icon, its lock and the selection frame.
#include "data/GameData.h"
#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class DecalItemUI : public engine::Behaviour {
public:
    // ---- editor data ----
    engine::Ref<engine::GameObject> lockGO, selectedLockGO, selectedGO;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Button> button;  // the tile's own click

    // ---- run state ----
    int id = -1;
    int coin = 0;
    bool isOwned = false;
    std::function<void(int)> onItemClick;

    int ID() const { return id; }
    int Coin() const { return coin; }
    bool IsOwned() const { return isOwned; }

    void Setup(const GameData::DecalStoreData& table, int decalID);
    void SetSelect(bool selected);
    void Unlock();

    void Awake() override;
};
