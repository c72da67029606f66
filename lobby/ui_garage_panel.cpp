/*
 * Drives the garage screen: it builds tiles from the bike catalogue, turns a tile's selection into
 * a saved choice or a preview, and keeps one display model on the stand in step with it. Start
 * fills the tile list and makes the first selection; later openings select again in OnEnable, and
 * OnDisable destroys the display model and brings the showroom bike back. Selections reach
 * OnMotorSelected through the tile's callback: owned bikes go on to Refresh, others to
 * ShowPreview, and both draw through UpdateMotorbikeInfo. previewID ties this together by naming
 * the bike that the statistics, the model and Buy refer to.
 */
#include "lobby/ui_garage_panel.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/ClickBinding.h"
#include "lobby/MotorbikeGarageItem.h"
#include "lobby/Pictures.h"
#include "lobby/ScrollViewFocusFunctions.h"
#include "lobby/ui_lobby_processor.h"
#include "lobby/ui_upgrade_panel.h"
#include "race/DistanceLOD.h"
#include "race/LobbyCameraController.h"
#include "screens/UI_Lobby.h"
#include "screens/UI_Shop.h"
#include "services/AppEventTracker.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeCustomizer.h"
#include "vehicle/PowerHelper.h"
#include "vehicle/RiderController.h"

#include <fmt/format.h>

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// A null object gives a null controller, so the result of a lookup or a creation can be passed
// straight in.
MotorbikeController* ControllerOf(engine::GameObject* go) { return go ? go->GetComponent<MotorbikeController>() : nullptr; }

}  // namespace

// ---- the statistics block ---------------------------------------------------------------------------

void ui_garage_panel::MotorbikeInfo::StatsInfo::Show(float value) const {
    // Rounds to a whole number, so 182.6 shows as "183". The up and down marks are switched off on
    // every call, since the garage shows plain values and compares nothing.
    if (engine::Text* t = stats.get()) t->text = fmt::format("{:.0f}", value);
    SetShown(up, false);
    SetShown(down, false);
}

void ui_garage_panel::MotorbikeInfo::UpdateInfo(const GameData::PurchaseMotorbike& record) const {
    const MotorbikeData* d = record.data;
    // Without catalogue data there is no base to add upgrades to, so the labels and stars keep
    // what they showed before.
    if (!d) {
        engine::Debug::LogWarningFormat("[ui_garage_panel] bike {} is not in the catalogue; its statistics are not shown",
                                        record.ID);
        return;
    }
    // A shown statistic is the catalogue base plus what the record's own upgrade level adds, so
    // owned and previewed bikes go through the same sum.
    auto stat = [&](float base, float bonus, int level) {
        return base + d->GetUpgradeValue(bonus, static_cast<float>(level), true, true);
    };
    topSpeed.Show(stat(d->speed, d->upgradeSpeed, record.upgradeSpeedLevel));
    accel.Show(stat(d->torque, d->upgradeTorque, record.upgradeTorqueLevel));
    // Only handling is scaled for display. The divisor belongs to the shop, so changing it there
    // changes the number shown here too.
    handling.Show(stat(d->curve, d->upgradeCurve, record.upgradeCurveLevel) / UI_Shop::SHOW_CURVE_DIV);
    brake.Show(stat(d->brake, d->upgradeBrake, record.upgradeBrakeLevel));
    if (engine::Text* t = powerText.get())
        t->text = fmt::format(POWER_FORMAT, static_cast<int>(PowerHelper::GetPower(record)),
                              static_cast<int>(PowerHelper::GetMaxPower(record)));
    // Star i lights while i is below the tier: with five stars and tier 3, stars 0 to 2 show and 3
    // and 4 are hidden.
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < d->tier);
    if (engine::Text* t = motorName.get()) t->text = d->modelName;
}

// ---- life ---------------------------------------------------------------------------------------------

void ui_garage_panel::Start() {
    // A second run would bind the buttons again and append a second set of tiles, so the rest
    // happens once per panel.
    if (_started) return;
    _started = true;
    BindClick<ui_garage_panel>(buyBtn.get(), this, [](ui_garage_panel& p) { p.Buy(); });
    BindClick<ui_garage_panel>(customizeBtn.get(), this, [](ui_garage_panel& p) { p.OpenCustomize(); });
    BindClick<ui_garage_panel>(nextMotorBtn.get(), this, [](ui_garage_panel& p) { p.NextBike(); });
    BindClick<ui_garage_panel>(preMotorBtn.get(), this, [](ui_garage_panel& p) { p.PrevioursBike(); });
    BuildList();
    SelectOwnedTile();
    StartCoroutine(CentreAtEndOfFrame());
    Refresh();
    previewData = GameData::PurchaseMotorbike(0);
    SetShown(buyGO, false);
    SetShown(levelLockGO, false);
    SetShown(raceBtnGO, true);
    // A pending request replaces the owned bike selected above, so it is handled last. Setting
    // motoIDShow back to -1 uses it up; otherwise the next OnEnable would show the same bike
    // again.
    if (VeskManager* manager = VeskManager::Instance.get(); manager && manager->motoIDShow > 0) {
        SelectItem(manager->motoIDShow);
        manager->motoIDShow = -1;
    }
}

void ui_garage_panel::BuildList() {
    GameData* data = GameData::instance();
    engine::ScrollRect* scroll = motorbikeScrollRect.get();
    engine::Transform* content = scroll && scroll->content ? scroll->content->transform() : nullptr;
    // itemTemplate is a std::function and calling an empty one throws, so it is tested here along
    // with the list's content.
    if (!content || !itemTemplate) {
        engine::Debug::LogWarning("[ui_garage_panel] no list or tile template; the garage shows no bikes");
        return;
    }
    // Each tile's callback holds this Ref and tests it before use, so a selection that arrives
    // after the panel is gone does nothing.
    engine::Ref<ui_garage_panel> self(this);
    for (std::size_t i = 0; i < data->motorbikeDatas.size(); ++i) {
        const MotorbikeData& bike = data->motorbikeDatas[i];
        MotorbikeGarageItem* tile = itemTemplate(content);
        if (!tile) continue;
        tile->InitData(bike.ID, IconOf(static_cast<int>(i)));
        tile->onSelect = [self](GameData::PurchaseMotorbike& record) {
            if (self) self->OnMotorSelected(record);
        };
        // An unavailable bike still gets its tile, only hidden, so positions in
        // motorbikeGarageItems keep following the catalogue. Step passes over such tiles.
        if (!bike.available) tile->gameObject()->SetActive(false);
        motorbikeGarageItems.emplace_back(tile);
    }
}

std::shared_ptr<engine::Sprite> ui_garage_panel::IconOf(int index) {
    const auto& icons = GameData::instance()->motorbikeIcons;
    if (icons.empty()) {
        engine::Debug::LogWarning("[ui_garage_panel] the catalogue names no bike icons; the tiles show none");
        return nullptr;
    }
    // A short icon list is stretched with its last entry: with three icons, index 3 and above show
    // icons[2]. Further down, the max turns a negative index into 0.
    if (index >= static_cast<int>(icons.size())) {
        engine::Debug::LogWarningFormat("[ui_garage_panel] {} bike icons for bike {}; the last icon is shown", icons.size(),
                                        index);
        return Pictures::Find(icons.back());
    }
    return Pictures::Find(icons[static_cast<std::size_t>(std::max(index, 0))]);
}

MotorbikeGarageItem* ui_garage_panel::Tile(int index) const {
    // Null means an index outside the list or a tile that no longer exists, so callers must test
    // the result. The -1 that previewID holds while nothing is previewed ends here too.
    if (index < 0 || index >= static_cast<int>(motorbikeGarageItems.size())) return nullptr;
    return motorbikeGarageItems[static_cast<std::size_t>(index)].get();
}

// Matches by bike ID and stores the tile's position, so that the arrows step on from the owned
// bike. Without a matching tile currentSelectedIndex stays as it was.
void ui_garage_panel::SelectOwnedTile() {
    const GameData::PurchaseMotorbike* owned = GameData::instance()->selectPurchaseMotorbike();
    if (!owned) {
        engine::Debug::LogWarning("[ui_garage_panel] no owned bike is selected; no tile is chosen");
        return;
    }
    for (std::size_t i = 0; i < motorbikeGarageItems.size(); ++i) {
        MotorbikeGarageItem* tile = motorbikeGarageItems[i].get();
        if (!tile || tile->ID() != owned->ID) continue;
        currentSelectedIndex = static_cast<int>(i);
        tile->Select();
        return;
    }
}

// previewID is read after the wait, not before: Start launches this ahead of Refresh and of a
// pending request, and both can still change the bike to scroll to.
engine::Routine ui_garage_panel::CentreAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    MotorbikeGarageItem* tile = Tile(previewID);
    if (tile && motorbikeScrollRect)
        ScrollViewFocusFunctions::FocusOnItem(motorbikeScrollRect.get(), tile->GetComponent<engine::RectTransform>());
}

// Hiding only switches the bike and rider off. Showing also sets the bike up anew, because the
// player may have chosen another one while the garage was open.
void ui_garage_panel::ShowShowroom(bool shown) {
    GameData* data = GameData::instance();
    // The rider sits on the showroom bike without being its child: it goes and comes with it.
    if (engine::GameObject* rider = data->selectRider()) rider->SetActive(shown);
    engine::GameObject* bikeGo = data->selectMotorbike();
    if (!bikeGo) return;
    bikeGo->SetActive(shown);
    if (!shown) return;
    MotorbikeController* bike = ControllerOf(bikeGo);
    if (!bike) return;
    bike->InitializeShow(engine::Vector3::zero(), engine::Vector3::zero(), true);
    PutOnStand(bike);
    SceneObjectTool::KeepAcrossScenes(bikeGo);
    // The rider comes last because it is handed the bike it sits on, which by now is initialised
    // and placed.
    if (engine::GameObject* riderGo = data->selectRider())
        if (auto* rider = riderGo->GetComponent<RiderController>()) rider->InitializeShow(bike, RiderController::ShowType::All);
}

// Shared by the showroom bike and the preview model, so both stand with the same height and swing
// arm offsets. Without a stand the bike stays where InitializeShow left it.
void ui_garage_panel::PutOnStand(MotorbikeController* bike) const {
    if (!motorbikeStand) return;
    UI_Lobby::SetMotorbikeStand(bike, motorbikeStand.get(), UI_Lobby::MOTORBIKE_STAND_CENTER_Z, UI_Lobby::MOTORBIKE_STAND_HEIGHT,
                                UI_Lobby::SWING_ARM_HEIGHT_OFFSET, UI_Lobby::SWING_ARM_ANGLE_OFFSET);
}

void ui_garage_panel::OnEnable() {
    if (LobbyCameraController* camera = cameraController.get()) camera->OpenGarage();
    ShowShowroom(false);
    // On the first enabling the tile list is still empty; Start builds it and makes that selection
    // itself. Later openings select from here.
    if (firstTimeAwaked) {
        firstTimeAwaked = false;
        return;
    }
    VeskManager* manager = VeskManager::Instance.get();
    if (manager && manager->motoIDShow >= 1) {
        SelectItem(manager->motoIDShow);
        manager->motoIDShow = -1;
    } else {
        SelectOwnedTile();
    }
}

void ui_garage_panel::OnDisable() {
    // With the old ID kept, reopening on the same bike would look like no change to
    // UpdateMotorbikeInfo, and the stand would stay empty because the model is destroyed here.
    previewID = -1;
    if (MotorbikeController* preview = motorbike.get()) SceneObjectTool::DestroyImmediate(preview->gameObject());
    motorbike.reset();
    ShowShowroom(true);
}

// ---- choosing -----------------------------------------------------------------------------------------

void ui_garage_panel::SelectItem(int index) {
    // An index past either end wraps: with five tiles, 5 becomes 0 and -1 becomes 4. An empty list
    // is left alone, as there is nothing to wrap to.
    const int count = static_cast<int>(motorbikeGarageItems.size());
    if (count == 0) return;
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    currentSelectedIndex = index;
    if (MotorbikeGarageItem* tile = Tile(index)) tile->Select();
}

void ui_garage_panel::Step(int direction) {
    const int count = static_cast<int>(motorbikeGarageItems.size());
    GameData* data = GameData::instance();
    int index = currentSelectedIndex;
    // One full turn at most: with no bike on show the arrows do nothing.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative: with five tiles, stepping back from 0
        // gives (0 - 1 + 5) % 5 = 4.
        index = (index + direction + count) % count;
        const MotorbikeData* bike = data->GetMotorbikeData(Tile(index) ? Tile(index)->ID() : -1);
        if (bike && bike->available) {
            SelectItem(index);
            return;
        }
    }
    engine::Debug::LogWarning("[ui_garage_panel] no bike of the garage is available; the arrows stay");
}

void ui_garage_panel::NextBike() { Step(1); }
void ui_garage_panel::PrevioursBike() { Step(-1); }

// Tiles are deselected here because only the panel holds the whole list. An owned bike becomes the
// player's choice at once; any other is just previewed and nothing is saved.
void ui_garage_panel::OnMotorSelected(GameData::PurchaseMotorbike& record) {
    for (const auto& ref : motorbikeGarageItems)
        if (MotorbikeGarageItem* tile = ref.get(); tile && tile->ID() != record.ID) tile->Deselect();
    GameData* data = GameData::instance();
    if (!data->ContainsPurchaseMotorbike(record.ID)) {
        ShowPreview(record.ID);
        return;
    }
    // Refresh reads the selected bike back from GameData instead of taking this record, so the
    // save has to come first.
    data->SavePurchaseMotorbikeByID(record.ID);
    Refresh();
    SetShown(raceBtnGO, true);
}

void ui_garage_panel::Refresh() {
    if (const GameData::PurchaseMotorbike* owned = GameData::instance()->selectPurchaseMotorbike()) UpdateMotorbikeInfo(*owned);
    else engine::Debug::LogWarning("[ui_garage_panel] no owned bike is selected; nothing is shown");
    SetShown(buyGO, false);
    SetShown(levelLockGO, false);
    SetShown(raceBtnGO, true);
    if (engine::Text* t = cashtext.get()) t->gameObject()->SetActive(false);
}

bool ui_garage_panel::IsGroupOpen(const MotorbikeData& bike) {
    // The lowest group has no group below it to complete, so it is open from the start.
    if (bike.GID <= 0) return true;
    GameData* data = GameData::instance();
    // The scan starts just before the bike and runs down to entry 0. A bike of group 2 at index 5
    // looks at entries 4 to 0 and stops at the first owned, fully upgraded bike of group 1; one is
    // enough. The min keeps the start inside the list.
    const int from = std::min(data->GetMotorbikeDataIndex(bike.ID), static_cast<int>(data->motorbikeDatas.size())) - 1;
    for (int i = from; i >= 0; --i) {
        const MotorbikeData& below = data->motorbikeDatas[static_cast<std::size_t>(i)];
        if (below.GID != bike.GID - 1) continue;
        const GameData::PurchaseMotorbike* owned = data->GetPurchaseMotorbike(below.ID);
        if (owned && PowerHelper::IsFullyUpgraded(*owned)) return true;
    }
    return false;
}

void ui_garage_panel::ShowBuyOrLock(const MotorbikeData& bike) {
    // Bikes that are not sold for cash get neither the buy button nor the lock, whatever their
    // group.
    if (bike.buyType != MotorbikeData::BuyType::CASH) {
        SetShown(buyGO, false);
        SetShown(levelLockGO, false);
        return;
    }
    const bool open = IsGroupOpen(bike);
    SetShown(buyGO, open);
    SetShown(levelLockGO, !open);
    if (!open)
        if (engine::Text* t = levelLocktext.get()) t->text = LEVEL_LOCK_TEXT;
}

void ui_garage_panel::ShowPreview(int id) {
    SetShown(raceBtnGO, false);
    AppEventTracker::PushEvent_SelectItem(AppEventTracker::ItemType::moto, id);
    // One record is reused for all previews and re-pointed at the new bike. UpdateMotorbikeInfo
    // then treats it like an owned record.
    previewData.UpdateID(id);
    UpdateMotorbikeInfo(previewData);
    const MotorbikeData* bike = previewData.data;
    if (!bike) return;
    if (engine::Text* t = cashtext.get()) {
        t->text = ui_upgrade_panel::FormatCash(bike->coin);
        t->gameObject()->SetActive(true);
    }
    ShowBuyOrLock(*bike);
}

void ui_garage_panel::UpdateMotorbikeInfo(const GameData::PurchaseMotorbike& record) {
    GameData* data = GameData::instance();
    // The model is rebuilt only for a different bike; a refresh of the same one just updates the
    // numbers. The old model is destroyed before the new one is created, so the two never share
    // the stand.
    if (previewID != record.ID) {
        if (MotorbikeController* old = motorbike.get()) SceneObjectTool::DestroyImmediate(old->gameObject());
        motorbike.reset();
        MotorbikeController* bike = ControllerOf(data->CreateMotorbike(record.ID));
        if (bike) {
            for (auto* lod : bike->gameObject()->GetComponentsInChildren<DistanceLOD>(true)) lod->forceHighestLOD = true;
            bike->InitializeShow(engine::Vector3::zero(), engine::Vector3::zero(), true);
            PutOnStand(bike);
            motorbike = bike;
        }
    }
    previewID = record.ID;
    motorbikeInfo.UpdateInfo(record);
    if (MotorbikeGarageItem* tile = Tile(previewID); tile && motorbikeScrollRect)
        ScrollViewFocusFunctions::FocusOnItem(motorbikeScrollRect.get(), tile->GetComponent<engine::RectTransform>());
    // This runs even when the model was kept, so a changed decal appears on the next refresh. A
    // bike without a purchase record keeps the look it was created with.
    if (const GameData::PurchaseMotorbike* owned = data->GetPurchaseMotorbike(record.ID))
        if (MotorbikeController* bike = motorbike.get())
            if (auto* customizer = bike->gameObject()->GetComponentInChildren<MotorbikeCustomizer>(true))
                customizer->SetDecal(owned->selectedDecalId);
}

// ---- buying ------------------------------------------------------------------------------------------

void ui_garage_panel::Buy() {
    AppEventTracker::PushEvent_ClickButton("garage", "buy");
    GameData* data = GameData::instance();
    const MotorbikeData* bike = data->GetMotorbikeData(previewID);
    // An already owned bike ends here, so a repeated press cannot reach the tile's Buy a second
    // time.
    if (!bike || data->ContainsPurchaseMotorbike(previewID)) return;
    // The buy button is hidden for these, but a press may come from elsewhere.
    if (bike->buyType != MotorbikeData::BuyType::CASH || !IsGroupOpen(*bike)) {
        engine::Debug::LogWarningFormat("[ui_garage_panel] bike {} is not on sale to this player; nothing is bought", bike->ID);
        return;
    }
    MotorbikeGarageItem* tile = nullptr;
    for (const auto& ref : motorbikeGarageItems)
        if (ref && ref->ID() == previewID) tile = ref.get();
    if (!tile) return;
    // Coins equal to the price are enough: 500 coins buy a bike at 500, while 499 lead to the
    // popup.
    if (data->coin.value() < bike->coin) {
        if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowPopup("SHOPPING");
        return;
    }
    tile->Buy();
}

void ui_garage_panel::OpenCustomize() {
    if (ui_lobby_processor* processor = lobbyProcessor.get()) processor->OpenCustomize();
    AppEventTracker::PushEvent_ClickButton("garage", "customize");
}
