/*
 * Runs one shop tile, from showing an item to buying it. InitData fills the tile, Select and
 * Deselect switch its frames, and ShowOwned keeps the owned flag and its marks in step. Buy does
 * not rely on what the tile shows: it takes the price from the catalogue and the ownership from
 * GameData. The grant, the new look and the selection all happen inside PayAndGrant; sound and
 * events follow only when the purchase went through.
 */
#include "lobby/RacerShopItem.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/AudioController.h"
#include "lobby/ClickBinding.h"
#include "lobby/ui_upgrade_panel.h"
#include "services/AppEventTracker.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// Asks the player's data, not the tile's isOwned flag, which can be out of date. The type matters
// because suits and helmets are looked up separately.
bool IsOwned(const RacerShopItem::RacerItemData& item) {
    GameData* data = GameData::instance();
    return item.type == RacerShopItem::RacerItemType::Suit ? data->ContainsPurchaseSuit(item.id)
                                                           : data->ContainsPurchaseHelmet(item.id);
}

}  // namespace

void RacerShopItem::Awake() {
    BindClick<RacerShopItem>(selectBtn.get(), this, [](RacerShopItem& tile) { tile.Select(); });
    BindClick<RacerShopItem>(buyBtn.get(), this, [](RacerShopItem& tile) { tile.Buy(); });
}

engine::RectTransform* RacerShopItem::RT() const { return GetComponent<engine::RectTransform>(); }

void RacerShopItem::ShowOwned(bool owned) {
    itemData.isOwned = owned;
    SetShown(ownGO, owned);
    SetShown(buyGO, !owned);
}

void RacerShopItem::InitData(int id, int cost, RacerItemType type, std::shared_ptr<engine::Sprite> icon, bool isOwned,
                             const std::string& name) {
    itemData = RacerItemData{id, cost, type, isOwned};
    if (engine::Image* image = itemIcon.get()) image->sprite = std::move(icon);
    ShowOwned(isOwned);
    // Both frames go off because a tile that is filled again may still show the one of its former
    // item.
    SetShown(selectGO, false);
    SetShown(buySelectGO, false);
    if (engine::Text* t = itemName.get()) t->text = name;
    if (engine::Text* t = cashText.get()) t->text = ui_upgrade_panel::FormatCash(cost);
}

void RacerShopItem::Select() {
    // One frame is shown and the other hidden, so selecting again after a purchase swaps the buy
    // frame for the owned one.
    SetShown(selectGO, itemData.isOwned);
    SetShown(buySelectGO, !itemData.isOwned);
    if (onSelect) onSelect(itemData.id);
    // Only items not yet owned are reported. Buy marks the tile owned before it calls Select, so a
    // purchase does not count as a look at an unowned item.
    if (!itemData.isOwned)
        AppEventTracker::PushEvent_SelectItem(
            itemData.type == RacerItemType::Suit ? AppEventTracker::ItemType::suit : AppEventTracker::ItemType::helmet,
            itemData.id);
}

void RacerShopItem::Deselect() {
    SetShown(selectGO, false);
    SetShown(buySelectGO, false);
}

void RacerShopItem::RefreshItemOwning() { ShowOwned(IsOwned(itemData)); }

void RacerShopItem::Buy() {
    GameData* data = GameData::instance();
    const bool suit = itemData.type == RacerItemType::Suit;
    // The two lookups return different pointer types; the casts to their common base let the
    // conditional have a single type.
    const CatalogItemData* item = suit ? static_cast<const CatalogItemData*>(data->GetSuitDataWithID(itemData.id))
                                       : static_cast<const CatalogItemData*>(data->GetHelmetDataWithID(itemData.id));
    if (!item) {
        engine::Debug::LogWarningFormat("[RacerShopItem] no {} {} in the catalogue; nothing is bought", suit ? "suit" : "helmet",
                                        itemData.id);
        return;
    }
    // Bought before (here, or as a reward since the tile was set up): nothing to charge.
    if (IsOwned(itemData)) {
        // The item came from elsewhere and the tile still shows a price, so its marks are brought
        // up to date.
        if (!itemData.isOwned) ShowOwned(true);
        return;
    }
    const int price = item->coin;
    // The exact price is enough: 500 coins buy an item for 500, while 499 bring up the offer.
    if (data->coin.value() < price) {
        if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowPopup("SHOPPING");
        return;
    }
    // A local copy, so the grant and the events name the same item whatever the selection handler
    // does to itemData.
    const int id = itemData.id;
    const bool bought = data->PayAndGrant(price, [&] {
        if (suit) {
            const int index = data->AddPurchaseSuit(id);
            data->SavePurchaseSuits();
            // Going through -1 makes the next call pass a different value even if index was
            // selected already.
            data->selectPurchaseSuitIndex(-1);
            data->selectPurchaseSuitIndex(index);
            data->SaveSelectPurchaseSuitIndex();
        } else {
            const int index = data->AddPurchaseHelmet(id);
            data->SavePurchaseHelmets();
            data->selectPurchaseHelmetIndex(-1);
            data->selectPurchaseHelmetIndex(index);
            data->SaveSelectPurchaseHelmetIndex();
        }
        // Must come before Select, which picks the frame and decides on the event by isOwned.
        ShowOwned(true);
        // Runs the tab's selection handler, whose writes join this one.
        Select();
    });
    if (!bought) return;
    if (AudioController* audio = AudioController::instance()) audio->Play(suit ? SUIT_AUDIO_ID : HELMET_AUDIO_ID);
    AppEventTracker::PushEvent_UnlockItem(suit ? AppEventTracker::ItemType::suit : AppEventTracker::ItemType::helmet, id,
                                          AppEventTracker::UnlockType::cash, price);
    AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_out, price, suit ? "buy_suit" : "buy_helmet", "skin");
}
