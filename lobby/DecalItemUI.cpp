/*
 * Fills a shop tile from the decal table and the selected bike, then swaps its lock and selection
 * objects. Setup must run before a click means anything, since the click passes on the id stored
 * there. SetSelect and Unlock change only the tile's own state.
 */
#include "lobby/DecalItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "lobby/ClickBinding.h"
#include "lobby/Pictures.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

void DecalItemUI::Awake() {
    BindClick<DecalItemUI>(button.get(), this, [](DecalItemUI& tile) {
        if (tile.onItemClick) tile.onItemClick(tile.id);
    });
}

void DecalItemUI::Setup(const GameData::DecalStoreData& table, int decalID) {
    id = decalID;
    const auto [price, icon] = table.GetData(decalID);
    coin = price;
    if (engine::Image* image = itemIcon.get()) {
        // An id without an icon clears the sprite and disables the image, so a reused tile keeps
        // no earlier decal's picture.
        image->sprite = icon.empty() ? nullptr : Pictures::Find(icon);
        image->SetEnabled(!icon.empty());
    }
    const GameData::PurchaseMotorbike* bike = GameData::instance()->selectPurchaseMotorbike();
    // Ownership is per bike: with no bike selected, the decal counts as locked.
    isOwned = bike && GameData::instance()->ContainsMotorbikeDecal(bike->ID, decalID);
    SetShown(lockGO, !isOwned);
    SetShown(selectedLockGO, false);
    SetShown(selectedGO, false);
}

void DecalItemUI::SetSelect(bool selected) {
    SetShown(selectedGO, selected);
    SetShown(selectedLockGO, false);
}

void DecalItemUI::Unlock() {
    isOwned = true;
    SetSelect(true);
    SetShown(selectedLockGO, false);
    SetShown(lockGO, false);
}
