/*
 * Drives one popup with two bodies, of which opening shows one, and reports the showing and the
 * player's choice to analytics. Opening stores the two power figures, writes them into the labels
 * and hides the top bar. Each button handler first goes through Close, which hides the popup,
 * restores the top bar and tells the installed owner, and only then does its own work. The stored
 * figures outlive the closing, so click events carry the same numbers as the show event.
 */
#include "lobby/ui_upgrade_warning.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/EventDispatcher.h"
#include "lobby/ClickBinding.h"
#include "lobby/ui_upgrade_panel.h"
#include "screens/UI_Top.h"
#include "services/AppEventTracker.h"

#include <string>

namespace {

using Recommend = Analytics::Feature_POPUP_RECOMMEND;

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// The lobby's top bar steps aside while the warning shows.
void ShowTopBar(bool shown) {
    if (UI_Top* top = UI_Top::Instance.get()) top->gameObject()->SetActive(shown);
}

void SetAll(const std::vector<engine::Ref<engine::Text>>& texts, int value) {
    for (const auto& t : texts)
        if (engine::Text* label = t.get()) label->text = std::to_string(value);
}

}  // namespace

void ui_upgrade_warning::Awake() {
    SetShown(root, false);
    BindClick<ui_upgrade_warning>(playAnywayUpgradeBtn, this, [](ui_upgrade_warning& w) { w.PlayAnywayUpgrade(); });
    BindClick<ui_upgrade_warning>(playAnywayUnlockBtn, this, [](ui_upgrade_warning& w) { w.PlayAnywayUnlock(); });
    BindClick<ui_upgrade_warning>(upgradeBtn, this, [](ui_upgrade_warning& w) { w.Upgrade(); });
    BindClick<ui_upgrade_warning>(unlockBtn, this, [](ui_upgrade_warning& w) { w.GetNewBike(); });
}

// Replaces whatever an earlier owner installed, without telling that owner. The owner pointer
// serves here only as an identity to compare and is not dereferenced.
void ui_upgrade_warning::SetCallbacks(const void* owner, OnPlayAnyway playAnyway, OnClose close) {
    callbackOwner = owner;
    onPlayAnyway = std::move(playAnyway);
    onClose = std::move(close);
}

void ui_upgrade_warning::ClearCallbacks(const void* owner) {
    // After panel A and then panel B have installed callbacks, a late call from A fails this test
    // and B's stay in place.
    if (owner != callbackOwner) return;
    callbackOwner = nullptr;
    onPlayAnyway = nullptr;
    onClose = nullptr;
}

// Reads the root's own active flag instead of keeping a separate one, so it cannot drift from what
// SetShown did. Without a root it answers false.
bool ui_upgrade_warning::isOpen() const {
    engine::GameObject* r = root.get();
    return r && r->activeSelf();
}

void ui_upgrade_warning::OpenUpgrade(int mapPower, int playerPower) { Open(true, mapPower, playerPower); }
void ui_upgrade_warning::OpenUnlock(int mapPower, int playerPower) { Open(false, mapPower, playerPower); }

void ui_upgrade_warning::Open(bool upgradeVariant, int mapPower, int playerPower) {
    // Kept for the click events, which are sent after the popup has closed.
    mapPr = mapPower;
    playerPr = playerPower;
    SetShown(root, true);
    SetShown(upgradeGO, upgradeVariant);
    SetShown(unlockGO, !upgradeVariant);
    ShowTopBar(false);
    SetAll(mapPowerTexts, mapPower);
    SetAll(playerPowerTexts, playerPower);
    AppEventTracker::PushEvent_PopupRecom(std::to_string(playerPower), std::to_string(mapPower),
                                          Recommend::ACTION_TYPE::_show,
                                          upgradeVariant ? Recommend::POPUP_TYPE::_upgrade : Recommend::POPUP_TYPE::_unlock,
                                          Recommend::ACTION_NAME::NONE);
}

void ui_upgrade_warning::Close() {
    SetShown(root, false);
    ShowTopBar(true);
    // Runs after the popup is hidden and the top bar is back, so the callback sees isOpen() as
    // false. It fires on every route out, racing anyway included.
    if (onClose) onClose();
}

void ui_upgrade_warning::PlayAnyway(bool upgradeVariant) {
    // The order matters to the owner: onClose comes first, then onPlayAnyway, so whatever the
    // owner restores on closing is done before the race is asked for.
    Close();
    if (onPlayAnyway) onPlayAnyway();
    AppEventTracker::PushEvent_PopupRecom(std::to_string(playerPr), std::to_string(mapPr), Recommend::ACTION_TYPE::_click,
                                          upgradeVariant ? Recommend::POPUP_TYPE::_upgrade : Recommend::POPUP_TYPE::_unlock,
                                          Recommend::ACTION_NAME::_play_anyway);
}

void ui_upgrade_warning::PlayAnywayUpgrade() { PlayAnyway(true); }
void ui_upgrade_warning::PlayAnywayUnlock() { PlayAnyway(false); }

void ui_upgrade_warning::Upgrade() {
    Close();
    AppEventTracker::PushEvent_ClickButton("upgrade_warning", "upgrade");
    AppEventTracker::PushEvent_PopupRecom(std::to_string(playerPr), std::to_string(mapPr), Recommend::ACTION_TYPE::_click,
                                          Recommend::POPUP_TYPE::_upgrade, Recommend::ACTION_NAME::_upgrade);
}

void ui_upgrade_warning::GetNewBike() {
    Close();
    // With no bike to offer the popup is already closed, and neither the event nor the analytics
    // below are sent.
    if (!ui_upgrade_panel::SearchNewBike()) return;
    EventDispatcherExtension::DispatchEvent(this, ui_upgrade_panel::EVENT_GET_NEW_BIKE);
    AppEventTracker::PushEvent_ClickButton("upgrade_warning", "get_new_bike");
    AppEventTracker::PushEvent_PopupRecom(std::to_string(playerPr), std::to_string(mapPr), Recommend::ACTION_TYPE::_click,
                                          Recommend::POPUP_TYPE::_unlock, Recommend::ACTION_NAME::_get_new_bike);
    GameData* data = GameData::instance();
    const GameData::PurchaseMotorbike* bike = data->selectPurchaseMotorbike();
    // The price is looked up by position: selected ID 3 reads entry 4 of the catalogue. With no
    // selected bike, or past the last entry, it is reported as 0.
    const int next = bike ? bike->ID + 1 : -1;
    const bool listed = next >= 0 && next < static_cast<int>(data->motorbikeDatas.size());
    const int price = listed ? data->motorbikeDatas[static_cast<std::size_t>(next)].coin : 0;
    AppEventTracker::PushEvent_ShopRecom(std::to_string(data->coin.value()), std::to_string(price));
}
