/*
 * Fills the decal tiles for the selected bike, applies or previews a tapped decal and sells those
 * not owned. OnEnable stores the bike's ID and decal table, and ShownCount bounds the tile indexes
 * from then on; a tile's place in decalItems serves as its decal ID. OnItemClick sets
 * selectedItem, which Buy reads later, and OnDisable ends a preview.
 */
#include "lobby/MotorDecalPanel.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/ClickBinding.h"
#include "lobby/DecalItemUI.h"
#include "services/AppEventTracker.h"

#include <algorithm>

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

void MotorDecalPanel::Awake() {
    BindClick<MotorDecalPanel>(buyBtn.get(), this, [](MotorDecalPanel& p) { p.Buy(); });
    engine::Ref<MotorDecalPanel> self(this);
    for (const auto& item : decalItems)
        if (DecalItemUI* tile = item.get())
            tile->onItemClick = [self](int id) {
                if (self) self->OnItemClick(id);
            };
}

// The record is looked up by ID at each call, so no bike pointer is kept between calls. The result
// is null when no bike was selected at opening.
GameData::PurchaseMotorbike* MotorDecalPanel::purchaseMotorbike() const {
    return purchaseMotorbikeID < 0 ? nullptr : GameData::instance()->GetPurchaseMotorbike(purchaseMotorbikeID);
}

// The smaller of table and tile counts: 12 decals on 9 tiles show 9. Without a table it is 0, so
// OnItemClick refuses every ID.
int MotorDecalPanel::ShownCount() const {
    return decalStoreData ? std::min(decalStoreData->StoreSize(), static_cast<int>(decalItems.size())) : 0;
}

void MotorDecalPanel::OnEnable() {
    GameData* data = GameData::instance();
    const GameData::PurchaseMotorbike* bike = data->selectPurchaseMotorbike();
    purchaseMotorbikeID = bike ? bike->ID : -1;
    decalStoreData = bike ? data->GetDecalStoreData(bike->ID) : nullptr;
    // Drops the choice of the previous opening, which may belong to another bike; Buy would
    // otherwise act on it.
    selectedItem.reset();
    SetShown(buyBtnGO, false);
    if (!bike) engine::Debug::LogWarning("[MotorDecalPanel] no owned bike is selected; the shop shows no decals");
    else if (!decalStoreData)
        engine::Debug::LogWarningFormat("[MotorDecalPanel] bike {} has no decal table; the shop shows no decals", bike->ID);
    const int shown = ShownCount();
    for (int i = 0; i < static_cast<int>(decalItems.size()); ++i) {
        DecalItemUI* tile = decalItems[static_cast<std::size_t>(i)].get();
        if (!tile) continue;
        tile->gameObject()->SetActive(i < shown);
        if (i >= shown) continue;
        // The table is not null here, since an index below `shown` requires one.
        tile->Setup(*decalStoreData, i);
        tile->SetSelect(false);
    }
    if (!bike || !decalStoreData) return;
    const int chosen = bike->selectedDecalId;
    if (chosen >= 0 && chosen < shown) {
        selectedItem = decalItems[static_cast<std::size_t>(chosen)];
        // Only marks the tile. Going through OnItemClick would also apply the decal and touch the
        // buy button.
        if (selectedItem) selectedItem->SetSelect(true);
    } else {
        engine::Debug::LogWarningFormat("[MotorDecalPanel] bike {} wears decal {}, which has no tile here; none is marked",
                                        bike->ID, chosen);
    }
}

void MotorDecalPanel::OnDisable() {
    if (purchaseMotorbikeID >= 0) GameData::PurchaseMotorbike::ResetDecal();
}

void MotorDecalPanel::OnItemClick(int id) {
    const int shown = ShownCount();
    if (id < 0 || id >= shown) return;
    for (int i = 0; i < shown; ++i)
        if (DecalItemUI* tile = decalItems[static_cast<std::size_t>(i)].get(); tile && i != id) tile->SetSelect(false);
    selectedItem = decalItems[static_cast<std::size_t>(id)];
    DecalItemUI* tile = selectedItem.get();
    if (!tile) return;
    tile->SetSelect(true);
    SetShown(buyBtnGO, !tile->IsOwned());
    GameData* data = GameData::instance();
    if (tile->IsOwned()) {
        GameData::PurchaseMotorbike* bike = purchaseMotorbike();
        // Compared before SelectDecal runs, so tapping the decal already worn causes no save.
        const bool changed = bike && bike->selectedDecalId != id;
        GameData::PurchaseMotorbike::SelectDecal(id);
        // The choice is kept: a stop before the next full save would lose it.
        if (changed) data->SavePurchaseMotorbikes();
    } else {
        if (engine::Text* t = cashText.get()) t->text = std::to_string(tile->Coin());
        // A decal not owned is only tried on: no save is made here, and OnDisable calls ResetDecal
        // when the shop closes.
        GameData::PurchaseMotorbike::DemoDecal(id);
    }
}

void MotorDecalPanel::Buy() {
    DecalItemUI* tile = selectedItem.get();
    GameData* data = GameData::instance();
    GameData::PurchaseMotorbike* bike = purchaseMotorbike();
    if (!tile || !bike) {
        engine::Debug::LogWarning("[MotorDecalPanel] no decal or no bike is chosen; nothing is bought");
        return;
    }
    const int decal = tile->ID();
    // An owned decal is left before any payment, so a second press cannot charge twice.
    if (bike->ContainsDecal(decal)) return;
    // Decal 0 cannot be bought. With a count of 5, IDs 1 to 4 pass.
    if (decal <= 0 || decal >= data->DecalCountOf(*bike)) {
        engine::Debug::LogWarningFormat("[MotorDecalPanel] bike {} cannot wear decal {}; nothing is bought", bike->ID, decal);
        return;
    }
    const int price = tile->Coin();
    // A balance equal to the price is enough; a smaller one brings up the popup and changes
    // nothing.
    if (data->coin.value() < price) {
        if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowPopup("SHOPPING");
        return;
    }
    // AddDecal is given the bike's index among the owned bikes, while tracking is given its ID;
    // the two are not interchangeable.
    const int bikeIndex = data->GetPurchaseMotorbikeID(bike->ID);
    const int bikeID = bike->ID;
    // The decal is added inside the payment call. If that reports failure, no event is sent and
    // the tile stays locked.
    if (!data->PayAndGrant(price, [&] { data->AddDecal(bikeIndex, decal); })) return;
    AppEventTracker::PushEvent_UnlockDecal(true, bikeID, decal, price);
    AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_out, price, "buy_decal", "skin");
    tile->Unlock();
    SetShown(buyBtnGO, false);
}
