#pragma once
// The decal shop of the selected owned bike: one tile per decal of its shop table. A tap shows the
// decal on the showroom bike; owned decals become the bike's choice (and are saved), others can
// be bought. Leaving the shop puts the bike's chosen decal back.
#include "data/GameData.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class DecalItemUI;

class MotorDecalPanel : public engine::Behaviour {
public:
    // ---- editor data ----
    std::vector<engine::Ref<DecalItemUI>> decalItems;  // in decal ID order
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::GameObject> buyBtnGO;
    engine::Ref<engine::Text> cashText;

    // ---- run state ----
    int purchaseMotorbikeID = -1;  // the selected owned bike when the shop opened; -1 none
    GameData::DecalStoreData* decalStoreData = nullptr;
    engine::Ref<DecalItemUI> selectedItem;

    GameData::PurchaseMotorbike* purchaseMotorbike() const;
    void OnItemClick(int id);
    void Buy();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int ShownCount() const;
};
