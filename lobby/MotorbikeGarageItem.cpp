/*
 * Runs one bike tile: its icon, lock and new mark, its selected look and the purchase of its bike.
 * InitData must come first, because Select and Buy work on the record it fills. Select passes that
 * record to onSelect, while Deselect only restores the look, so clearing the previously selected
 * tile is left to whoever handles the callback.
 */
#include "lobby/MotorbikeGarageItem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "foundation/AudioController.h"
#include "lobby/ClickBinding.h"
#include "services/AppEventTracker.h"

namespace {
constexpr float SELECTED_SCALE = 1.2f;
constexpr const char* BUY_AUDIO_ID = "efx_ui_model_change_01";

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

void MotorbikeGarageItem::Awake() {
    BindClick<MotorbikeGarageItem>(button.get(), this, [](MotorbikeGarageItem& tile) { tile.Select(); });
}

void MotorbikeGarageItem::ShowLock(bool shown) { SetShown(lockGO, shown); }

void MotorbikeGarageItem::InitData(int id, std::shared_ptr<engine::Sprite> icon) {
    data = GameData::PurchaseMotorbike(id);
    if (engine::Image* image = motorIcon.get()) image->sprite = std::move(icon);
    owned = GameData::instance()->ContainsPurchaseMotorbike(id);
    ShowLock(!owned);
    // The catalogue entry may be null for an unknown ID; the new mark is then hidden.
    SetShown(newProductGO, data.data && data.data->newProduct);
}

void MotorbikeGarageItem::Select() {
    if (engine::Image* frame = lockFrame.get()) frame->color = selectColor;
    if (engine::Image* icon = lockIcon.get()) icon->color = selectLockColor;
    SetShown(selectGO, true);
    transform()->SetLocalScale(engine::Vector3::one() * SELECTED_SCALE);
    if (data.data && data.data->newProduct) {
        // The flag is cleared in the entry the record points to, not just on the tile, so a later
        // InitData on that entry does not bring the mark back.
        data.data->newProduct = false;
        SetShown(newProductGO, false);
    }
    // Ownership is read again because the bike may have been bought since InitData.
    owned = GameData::instance()->ContainsPurchaseMotorbike(data.ID);
    if (owned && lockGO && lockGO->activeSelf()) ShowLock(false);
    // Called last, so the receiver finds the tile already updated.
    if (onSelect) onSelect(data);
}

void MotorbikeGarageItem::Deselect() {
    if (engine::Image* frame = lockFrame.get()) frame->color = deselectColor;
    if (engine::Image* icon = lockIcon.get()) icon->color = deselectLockColor;
    SetShown(selectGO, false);
    transform()->SetLocalScale(engine::Vector3::one());
}

bool MotorbikeGarageItem::Buy() {
    GameData* gameData = GameData::instance();
    const MotorbikeData* bike = data.data;
    if (!bike) {
        engine::Debug::LogWarningFormat("[MotorbikeGarageItem] bike {} is not in the catalogue; nothing is bought", data.ID);
        return false;
    }
    // Stops before payment when the bike is already owned, so it is not charged twice.
    if (gameData->ContainsPurchaseMotorbike(data.ID)) return false;
    const int price = bike->coin;
    const int id = data.ID;
    const bool bought = gameData->PayAndGrant(price, [&] {
        // The new bike's index comes from this call, so adding must precede the selection below.
        const int index = gameData->AddPurchaseMotorbike(id, bike->defaultEngineOilID, bike->defaultTireID);
        gameData->SavePurchaseMotorbikes();
        // Re-selecting makes the showroom bike again, now the new one with its decal.
        gameData->selectPurchaseMotorbikeIndex(-1);
        gameData->selectPurchaseMotorbikeIndex(index);
        if (engine::GameObject* showroom = gameData->selectMotorbike()) showroom->SetActive(false);
        gameData->SaveSelectPurchaseMotorbikeIndex();
        // Selecting the tile runs the garage's owned-bike branch, whose writes join this one.
        owned = true;
        ShowLock(false);
        Select();
    });
    // A failed payment ends here, before the sound and the tracking events.
    if (!bought) return false;
    if (AudioController* audio = AudioController::instance()) audio->Play(BUY_AUDIO_ID);
    AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::moto, id, AppEventTracker::UnlockType::cash, price);
    AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_out, price, "buy_moto", "upgrade");
    return true;
}
