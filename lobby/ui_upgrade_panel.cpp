/*
 * Draws the selected bike's four statistics, sells upgrade levels for coins and starts the way to
 * a race. CreateView reads the bike into purchaseMotorbike, draws each statistic and selects the
 * first one below the maximum; Upgrade then charges for the statistic in currentrSelectedStats and
 * redraws it. The bike's power is compared with mapPower and mapPowerMin, which colours the
 * recommendation and decides in Race whether the shared warning popup opens before the map. Arrays
 * indexed by Stat have to keep one common order: speed, torque, curve, brake. The popup outlives
 * this panel, so its callbacks are claimed in BindWarning and released in OnDestroy.
 */
#include "lobby/ui_upgrade_panel.h"

#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/AudioController.h"
#include "foundation/EventDispatcher.h"
#include "lobby/ClickBinding.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/MotorUpgradeStats.h"
#include "lobby/ui_lobby_kid.h"
#include "lobby/ZoreButton.h"
#include "lobby/ui_upgrade_warning.h"
#include "race/LobbyCameraController.h"
#include "screens/UI_Shop.h"
#include "services/AppEventTracker.h"
#include "services/InternetConnectionManager.h"
#include "vehicle/PowerHelper.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace {

constexpr int MAX_LEVEL = PowerHelper::MAX_UPGRADE_LEVEL;

// What tells the four statistics apart.
struct StatColumns {
    // Pointers to members, so one piece of code can read any statistic: base and bonus from the
    // catalogue entry, level from the owned bike. displayDiv scales only the number shown on the
    // bar.
    float MotorbikeData::*base;
    float MotorbikeData::*bonus;
    int GameData::PurchaseMotorbike::*level;
    float displayDiv;
};

const StatColumns& Columns(ui_upgrade_panel::Stat stat) {
    // The row is picked by the numeric value of Stat, so the rows must stay in the enum's order.
    static const StatColumns columns[ui_upgrade_panel::STAT_COUNT] = {
        {&MotorbikeData::speed, &MotorbikeData::upgradeSpeed, &GameData::PurchaseMotorbike::upgradeSpeedLevel, 1},
        {&MotorbikeData::torque, &MotorbikeData::upgradeTorque, &GameData::PurchaseMotorbike::upgradeTorqueLevel, 1},
        {&MotorbikeData::curve, &MotorbikeData::upgradeCurve, &GameData::PurchaseMotorbike::upgradeCurveLevel,
         UI_Shop::SHOW_CURVE_DIV},
        {&MotorbikeData::brake, &MotorbikeData::upgradeBrake, &GameData::PurchaseMotorbike::upgradeBrakeLevel, 1},
    };
    return columns[static_cast<int>(stat)];
}

// The rating with one statistic a level higher.
float PowerWithOneMore(const GameData::PurchaseMotorbike& bike, ui_upgrade_panel::Stat stat) {
    const int s = static_cast<int>(stat);
    // Exactly one of the four flags is true. For Curve, s is 2 and only the third flag is set.
    return PowerHelper::GetPowerExtra(bike, s == 0, s == 1, s == 2, s == 3);
}

void AddLevel(GameData& data, ui_upgrade_panel::Stat stat) {
    switch (stat) {
        case ui_upgrade_panel::Stat::Speed: data.AddUpgradeSpeedLevel(1); break;
        case ui_upgrade_panel::Stat::Torque: data.AddUpgradeTorqueLevel(1); break;
        case ui_upgrade_panel::Stat::Curve: data.AddUpgradeCurveLevel(1); break;
        case ui_upgrade_panel::Stat::Brake: data.AddUpgradeBrakeLevel(1); break;
    }
}

// Like SetText below, does nothing for an unset reference, so a view with missing editor objects
// still draws the rest.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

std::string Rounded(float value) { return std::to_string(engine::Mathf::RoundToInt(value)); }

// The entry at `index`, or none with a log line when the editor list is too short.
template <class T>
const T* Entry(const std::vector<T>& list, int index, const char* what) {
    // The pointer leads into the list itself, so it is good only until the list changes.
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
    engine::Debug::LogWarningFormat("[ui_upgrade_panel] {} has no entry {} (it holds {}); skipped", what, index,
                                    list.size());
    return nullptr;
}

}  // namespace

void ui_upgrade_panel::VfxGO::SetMax(bool isMax) const {
    // The normal and the max objects are switched as opposites, so one set is shown at a time.
    SetShown(normal, !isMax);
    SetShown(normalRI, !isMax);
    SetShown(max, isMax);
    SetShown(maxRI, isMax);
}

int ui_upgrade_panel::Level(const GameData::PurchaseMotorbike& bike, Stat stat) {
    // A stored level outside 0 to MAX_LEVEL is brought into range here, so the rest of the panel
    // can use the result without its own check.
    return std::clamp(bike.*Columns(stat).level, 0, MAX_LEVEL);
}

std::string ui_upgrade_panel::FormatCash(int value) {
    // Widened before the sign is dropped, because the lowest int has no positive int counterpart.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three. 1234567 has
        // six left at i = 1 and three left at i = 4, which gives 1,234,567. The test on i keeps
        // 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// ---- life ---------------------------------------------------------------------------------------

void ui_upgrade_panel::Awake() {
    // Has to be filled before Bind, which attaches a handler to each bar, and before CreateView,
    // which draws them. The order is that of Stat.
    arrStats = {topSpeedBar, accelBar, handlingBar, brakeBar};
    Bind();
    CreateView();
}

void ui_upgrade_panel::Bind() {
    engine::Ref<ui_upgrade_panel> self(this);
    BindClick<ui_upgrade_panel>(upgradeBtn, this, [](ui_upgrade_panel& p) { p.Upgrade(); });
    BindClick<ui_upgrade_panel>(getNewBikeBtn, this, [](ui_upgrade_panel& p) { p.OnClickGetNewBike(); });
    BindClick<ui_upgrade_panel>(raceBtn, this, [](ui_upgrade_panel& p) { p.Race(); });
    // Same order as arrStats: the handler at place i selects the statistic of the bar at place i.
    static void (*const selects[STAT_COUNT])(ui_upgrade_panel&) = {
        [](ui_upgrade_panel& p) { p.SelectTopSpeed(); }, [](ui_upgrade_panel& p) { p.SelectAccel(); },
        [](ui_upgrade_panel& p) { p.SelectHandling(); }, [](ui_upgrade_panel& p) { p.SelectBrake(); }};
    for (int i = 0; i < STAT_COUNT; ++i)
        if (MotorUpgradeStats* bar = arrStats[static_cast<std::size_t>(i)].get())
            bar->onSelect = [self, select = selects[i]] {
                if (self) select(*self);
            };
    BindWarning();
}

// Claims the shared warning popup for this panel: the first callback opens the map, the second
// shows the panel's body again. Called at Awake and again right before the popup opens. Without a
// manager or popup it does nothing.
void ui_upgrade_panel::BindWarning() {
    VeskManager* manager = VeskManager::Instance.get();
    ui_upgrade_warning* warning = manager ? manager->powerWarning.get() : nullptr;
    if (!warning) return;
    engine::Ref<ui_upgrade_panel> self(this);
    warning->SetCallbacks(
        this,
        [self] {
            if (self) self->OpenMap();
        },
        [self] {
            if (self) self->OnWarningClose();
        });
}

void ui_upgrade_panel::OnEnable() {
    // Lets Race work again after an earlier start had locked it.
    isStartingRace = false;
    if (LobbyCameraController* camera = cameraController.get()) camera->OpenUpgrade();
    // The first enable follows Awake, which has already drawn the view. Later ones redraw it, as
    // the bike or its levels may have changed meanwhile.
    if (!isInit) {
        isInit = true;
        return;
    }
    CreateView();
    if (MotorUpgradeStats* bar = currentrSelectedStats.get(); bar && purchaseMotorbike)
        ShowUpgradePrice(bar->currentLevel);
}

// Forgetting the bar matters for the next opening: SelectStats returns early for the bar that is
// already selected, and would then skip its redraw.
void ui_upgrade_panel::OnDisable() { currentrSelectedStats.reset(); }

void ui_upgrade_panel::OnDestroy() {
    VeskManager* manager = VeskManager::Instance.get();
    ui_upgrade_warning* warning = manager ? manager->powerWarning.get() : nullptr;
    // If another owner has claimed the popup since, its callbacks and its open state are left
    // alone.
    if (!warning || warning->callbackOwner != this) return;
    // The warning outlives the lobby: it must neither stay open over the next scene nor call back
    // into this panel.
    warning->ClearCallbacks(this);
    if (warning->isOpen()) warning->Close();
}

// ---- the view -----------------------------------------------------------------------------------

GameData::PurchaseMotorbike* ui_upgrade_panel::SelectedBike() {
    // A bike without its catalogue entry counts as none, so a caller given a bike may read
    // bike->data without a test.
    GameData::PurchaseMotorbike* bike = GameData::instance()->selectPurchaseMotorbike();
    if (!bike || !bike->data) {
        engine::Debug::LogWarning("[ui_upgrade_panel] no owned bike is selected; the upgrade view is not drawn");
        return nullptr;
    }
    return bike;
}

// Without a bike the rating is 0, so Race tests purchaseMotorbike as well before it calls the
// player under-powered.
float ui_upgrade_panel::Power() const { return purchaseMotorbike ? PowerHelper::GetPower(*purchaseMotorbike) : 0.0f; }

const ui_upgrade_panel::VfxGO& ui_upgrade_panel::Vfx(Stat stat) const {
    const VfxGO* records[STAT_COUNT] = {&topSpeedVfx, &accelVfx, &handlingVfx, &brakeVfx};
    return *records[static_cast<int>(stat)];
}

engine::GameObject* ui_upgrade_panel::Highlight(Stat stat) const {
    const engine::Ref<engine::GameObject>* objects[STAT_COUNT] = {&topSpeedVfxGO, &accelVfxGO, &handlingVfxGO,
                                                                  &brakeVfxGO};
    return objects[static_cast<int>(stat)]->get();
}

// Redraws everything for the selected bike. The steps build on each other: the four bars first,
// then the selection, then the recommended power and the colours that depend on it. With no bike
// selected the view stays as it was.
void ui_upgrade_panel::CreateView() {
    purchaseMotorbike = SelectedBike();
    GameData::PurchaseMotorbike* bike = purchaseMotorbike;
    if (!bike) return;
    const MotorbikeData& data = *bike->data;
    GameData* gameData = GameData::instance();

    if (engine::Image* card = motorCard.get()) {
        const auto& cards = gameData->motorCards;
        if (cards.empty()) {
            engine::Debug::LogWarning("[ui_upgrade_panel] the catalogue has no bike cards; the card is left as it was");
        } else {
            // The bike's ID is the card's index, held inside the list: with five cards, ID 7 takes
            // index 4 and a negative ID takes index 0.
            const std::string& name = cards[std::min<std::size_t>(static_cast<std::size_t>(std::max(bike->ID, 0)),
                                                                  cards.size() - 1)];
            // A new sprite is made only when the name differs, so redrawing the same bike keeps
            // the one it has.
            if (!card->sprite || card->sprite->name() != name)
                card->sprite = std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{});
        }
    }
    SetText(motorName, data.modelName);
    // The tier is the number of stars lit: tier 3 shows places 0, 1 and 2 and hides the rest.
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int>(i) < data.tier);

    for (int i = 0; i < STAT_COUNT; ++i) {
        MotorUpgradeStats* bar = arrStats[static_cast<std::size_t>(i)].get();
        if (bar && bar != currentrSelectedStats.get()) bar->Deselect();
        if (engine::GameObject* h = Highlight(static_cast<Stat>(i))) h->SetActive(false);
    }
    // Each call also writes the power texts and the upgrade or max objects all four share, so
    // after this loop they describe the last statistic. SelectStats below must follow to set them
    // for the chosen one.
    for (int i = 0; i < STAT_COUNT; ++i) UpdateStats(static_cast<Stat>(i));

    // Speed is also the choice when every statistic is at its maximum.
    Stat first = Stat::Speed;
    for (int i = 0; i < STAT_COUNT; ++i)
        if (!PowerHelper::IsMaxLevel(Level(*bike, static_cast<Stat>(i)))) {
            first = static_cast<Stat>(i);
            break;
        }
    SelectStats(first);

    VeskManager* manager = VeskManager::Instance.get();
    // A race already set in GamePlaying decides the recommendation. Otherwise it is the newest
    // unlocked level: with 12 unlocked, index 11. From 50 on, the manager's last race is used.
    const GameData::RaceData* race = GamePlaying::instance()->realRaceData.get();
    if (!race && manager) {
        race = gameData->numLevelUnlock < 50 ? manager->GetRaceData(gameData->numLevelUnlock - 1)
                                             : manager->GetLastRaceData();
    }
    if (race) {
        mapPower = race->power;
        mapPowerMin = race->powerMin;
    } else {
        engine::Debug::LogWarning("[ui_upgrade_panel] no race to recommend a power for; the last one is kept");
    }
    SetText(mapPowerText, "RECOMMENDED PR: " + std::to_string(mapPower));
    UpdateMapPowerColor();
}

// Refreshes one statistic's bar and effects, then the labels shared by all four. Call it last for
// the statistic the player is looking at, because the latest call decides what the shared labels
// say.
void ui_upgrade_panel::UpdateStats(Stat stat) {
    GameData::PurchaseMotorbike* bike = purchaseMotorbike;
    if (!bike || !bike->data) return;
    const MotorbikeData& data = *bike->data;
    const StatColumns& c = Columns(stat);
    const int level = Level(*bike, stat);
    const bool isMax = PowerHelper::IsMaxLevel(level);
    // The catalogue's base value plus the bonus for the current level. Only the bar's number is
    // divided by displayDiv.
    const float value = data.*c.base + data.GetUpgradeValue(data.*c.bonus, static_cast<float>(level), true, true);
    if (MotorUpgradeStats* bar = Bar(stat)) bar->UpdateInfo(value / c.displayDiv, level, isMax);
    Vfx(stat).SetMax(isMax);

    SetText(currentPower, Rounded(PowerHelper::GetPower(*bike)));
    if (level < MAX_LEVEL) {
        SetShown(upgradeStatsGO, true);
        SetShown(upgradeGO, true);
        SetShown(statMaxGO, false);
        SetShown(totalMaxGO, false);
        SetShown(getNewBikeBtnGO, false);
        // Previews the rating after one more level of this statistic, beside the current rating
        // set above.
        SetText(upgradePower, Rounded(PowerWithOneMore(*bike, stat)));
        return;
    }
    SetShown(upgradeStatsGO, false);
    SetShown(upgradeGO, false);
    SetShown(statMaxGO, true);
    const bool full = PowerHelper::IsFullyUpgraded(*bike);
    SetShown(totalMaxGO, full);
    // The offer of another bike needs all three: every upgrade bought, an ID below
    // NEW_BIKE_ID_LIMIT, and a bike that is itself of the CASH type.
    SetShown(getNewBikeBtnGO,
             full && bike->ID < NEW_BIKE_ID_LIMIT && data.buyType == MotorbikeData::BuyType::CASH);
}

void ui_upgrade_panel::ShowUpgradePrice(int level) {
    if (!purchaseMotorbike || !purchaseMotorbike->data) return;
    const auto& steps = purchaseMotorbike->data->upgradeRequireds;
    // Entry n holds the price of going from level n to n + 1, so level 0 shows the first entry. At
    // the maximum, or past the end of the list, the text keeps its old value.
    if (level < 0 || level >= MAX_LEVEL || level >= static_cast<int>(steps.size())) return;
    SetText(upgradeCashText, FormatCash(steps[static_cast<std::size_t>(level)].coin));
}

void ui_upgrade_panel::SelectStats(Stat stat) {
    MotorUpgradeStats* chosen = Bar(stat);
    // Tapping the selected bar again changes nothing. A missing bar does not stop here, so the
    // shared labels are still drawn for that statistic.
    if (chosen && chosen == currentrSelectedStats.get()) return;
    GameData::PurchaseMotorbike* bike = purchaseMotorbike;
    if (!bike) return;
    const int level = Level(*bike, stat);
    currentrSelectedStats = chosen;
    UpdateStats(stat);
    for (int i = 0; i < STAT_COUNT; ++i) {
        MotorUpgradeStats* bar = arrStats[static_cast<std::size_t>(i)].get();
        if (bar && bar != chosen) bar->Deselect();
        // All highlights go off first, including the chosen one's, so exactly the one switched on
        // below can be lit.
        if (engine::GameObject* h = Highlight(static_cast<Stat>(i))) h->SetActive(false);
    }
    if (engine::GameObject* h = Highlight(stat)) h->SetActive(true);
    if (chosen) {
        if (engine::GameObject* frame = chosen->activeFrameGO.get()) frame->SetActive(true);
    }
    // Levels 0 to 4 show the price of the next step; from 5 on the price text is left alone and
    // the max effects are shown.
    if (level <= 4) ShowUpgradePrice(level);
    Vfx(stat).SetMax(level > 4);
}

// The button names differ from the statistics behind them: Accel selects Torque and Handling
// selects Curve.
void ui_upgrade_panel::SelectTopSpeed() { SelectStats(Stat::Speed); }
void ui_upgrade_panel::SelectAccel() { SelectStats(Stat::Torque); }
void ui_upgrade_panel::SelectHandling() { SelectStats(Stat::Curve); }
void ui_upgrade_panel::SelectBrake() { SelectStats(Stat::Brake); }

// Moves the selection to the first statistic, in Stat order, that can still be raised. When all
// are at the maximum the selection stays.
void ui_upgrade_panel::ChangeToOtherStatsIfMaxLevel() {
    if (!purchaseMotorbike) return;
    for (int i = 0; i < STAT_COUNT; ++i)
        if (!PowerHelper::IsMaxLevel(Level(*purchaseMotorbike, static_cast<Stat>(i)))) {
            SelectStats(static_cast<Stat>(i));
            return;
        }
}

void ui_upgrade_panel::UpdateMapPowerColor() {
    const float power = Power();
    // Band 0 meets the recommendation, band 1 only the minimum, band 2 neither. With 500
    // recommended and 400 as minimum, a power of 450 falls in band 1 and 399 in band 2. The band
    // is also the index into both colour lists.
    const int band = power >= static_cast<float>(mapPower) ? 0 : power >= static_cast<float>(mapPowerMin) ? 1 : 2;
    if (const engine::Color* frame = Entry(recommendColors, band, "recommendColors"))
        if (engine::Image* image = mapPowerFrame.get()) image->color = *frame;
    if (const engine::Color* text = Entry(recommendTextColors, band, "recommendTextColors"))
        if (engine::Text* label = mapPowerText.get()) label->color = *text;
    if (engine::Image* image = raceImage.get()) {
        const auto& sprite = band == 2 ? raceUnderpower : raceBase;
        image->sprite = sprite;
        // Its pressed look returns to this sprite when the press ends.
        if (ZoreButton* look = image->GetComponent<ZoreButton>()) look->SetSpriteDefault(sprite);
    }
    // The frame appears only for an under-powered bike, although its colour is set for every band.
    if (engine::Image* frame = mapPowerFrame.get()) frame->gameObject()->SetActive(band == 2);
}

// ---- upgrading ----------------------------------------------------------------------------------

void ui_upgrade_panel::Upgrade() {
    MotorUpgradeStats* selected = currentrSelectedStats.get();
    // Read again at the press, so the charge and the level go by the bike selected now and not by
    // the one last drawn.
    purchaseMotorbike = GameData::instance()->selectPurchaseMotorbike();
    GameData::PurchaseMotorbike* bike = purchaseMotorbike;
    if (!selected || !bike || !bike->data) return;
    // Finds which statistic the selected bar stands for. Reaching STAT_COUNT means the bar is none
    // of the four, and nothing is bought.
    int index = 0;
    while (index < STAT_COUNT && Bar(static_cast<Stat>(index)) != selected) ++index;
    if (index == STAT_COUNT) return;
    const Stat stat = static_cast<Stat>(index);
    const auto& steps = bike->data->upgradeRequireds;
    const int level = Level(*bike, stat);
    if (level >= MAX_LEVEL || level >= static_cast<int>(steps.size())) return;  // nothing left to buy

    GameData* data = GameData::instance();
    // The price is that of the step from the present level: at level 2 it is the third entry.
    const int price = steps[static_cast<std::size_t>(level)].coin;
    // Tested before anything is changed, so a player who is short of coins gets the popup and
    // keeps both coins and level. Having exactly the price is enough.
    if (data->coin.value() < price) {
        if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowPopup("UPGRADE");
        return;
    }
    // The charge and the new level reach the store together or not at all.
    PlayerPrefsTool::Save([&] {
        // Subtracted in 64 bits.
        data->coin.value(std::int64_t{data->coin.value()} - price);
        if (AudioController* audio = AudioController::instance()) audio->Play(UPGRADE_AUDIO_ID);
        AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_out, price, "upgrade_moto", "upgrade");
        AddLevel(*data, stat);
        return true;
    });

    UpdateStats(stat);
    MotorUpgradeStats::PlayEffect(Vfx(stat).maxVfx.get());
    // The level is read again, since the earlier value is from before the purchase. At the new
    // maximum ShowUpgradePrice leaves the text, and UpdateStats has already hidden the upgrade
    // objects.
    const int next = Level(*bike, stat);
    ShowUpgradePrice(next);
    UpdateMapPowerColor();
}

// ---- racing -------------------------------------------------------------------------------------

void ui_upgrade_panel::Race() {
    if (isStartingRace) return;  // the race scene is on its way; a second start would be a second switch
    // Refreshed because Power below rates this bike.
    purchaseMotorbike = GameData::instance()->selectPurchaseMotorbike();
    if (!InternetConnectionManager::HasInternetConnection()) {
        VeskManager* manager = VeskManager::Instance.get();
        if (InternetConnectionManager* popup = manager ? manager->internetRequire.get() : nullptr)
            popup->Show(false, CONNECTION_MESSAGE);
        else
            engine::Debug::LogWarning("[ui_upgrade_panel] no connection, and no connection popup to say so");
    } else if (GamePlaying::instance()->raceType != GameData::RaceType::Campaign) {
        // Races outside the campaign start at once, with neither a power check nor the map in
        // between.
        StartRace();
    } else {
        const float power = Power();
        // Only a power below the minimum brings up the warning. Between the minimum and the
        // recommendation the map opens directly.
        if (power < static_cast<float>(mapPowerMin) && purchaseMotorbike) {
            VeskManager* manager = VeskManager::Instance.get();
            ui_upgrade_warning* warning = manager ? manager->powerWarning.get() : nullptr;
            if (warning) {
                // The popup keeps a single callback owner, so the panel claims it again right
                // before opening it.
                BindWarning();
                // Rounded up for display: 401.2 is shown as 402. The comparison above uses the
                // unrounded power.
                const int player = static_cast<int>(std::ceil(power));
                // A bike with nothing left to upgrade gets the unlock version of the warning,
                // since advice to upgrade would not help.
                if (PowerHelper::IsFullyUpgraded(*purchaseMotorbike))
                    warning->OpenUnlock(mapPower, player);
                else
                    warning->OpenUpgrade(mapPower, player);
                if (engine::CanvasGroup* body = rootCanvas.get()) {
                    // Hidden and closed to input while the popup is up, but the object stays
                    // active, so OnDisable does not run and the selected bar is kept.
                    // OnWarningClose reverses all three settings.
                    body->alpha = 0;
                    body->interactable = false;
                    body->blocksRaycasts = false;
                }
            } else {
                engine::Debug::LogWarning("[ui_upgrade_panel] under-powered, but there is no warning popup; to the map");
                OpenMap();
            }
        } else {
            OpenMap();
        }
    }
    // Sent for each press that gets past the lock, whichever way it went, a missing connection
    // included.
    AppEventTracker::PushEvent_ClickButton("upgrade", "race");
}

// Asks for the map through the event bus instead of opening it here. The ads flag is set before
// the event goes out, and the payload is an int, so a receiver has to cast the std::any to exactly
// that type.
void ui_upgrade_panel::OpenMap() {
    if (LobbyMonitor* monitor = LobbyMonitor::instance()) monitor->requestAdsBeforeRace = true;
    EventDispatcherExtension::DispatchEvent(this, EVENT_OPEN_MAP, std::any(-1));
}

void ui_upgrade_panel::StartRace() {
    // Locks Race until the next OnEnable, or until the failure below releases it.
    isStartingRace = true;
    // The race scene replaces the lobby: no interstitial for closing this panel.
    if (ui_lobby_kid* kid = GetComponent<ui_lobby_kid>()) kid->DisableCloseAds();
    GamePlaying* playing = GamePlaying::instance();
    LobbyMonitor* monitor = LobbyMonitor::instance();
    // A prepared race is already in GamePlaying and must not be overwritten. Without a monitor the
    // campaign level is chosen.
    if (!monitor || !monitor->requestRaceUpgrade) {
        // Not sent here for a prepared race: the next campaign level is run.
        GameData* data = GameData::instance();
        VeskManager* manager = VeskManager::Instance.get();
        // With 12 levels unlocked the index is 11; from 50 on it stays at 49.
        const int track = data->numLevelUnlock < 50 ? data->numLevelUnlock - 1 : 49;
        GameData::CampaignData* level = manager ? manager->GetRaceData(track) : nullptr;
        if (!level) {
            engine::Debug::LogWarning("[ui_upgrade_panel] no campaign level to race");
            // Nothing was started, so the lock is lifted and the player can press again.
            isStartingRace = false;
            return;
        }
        manager->currentTrackID = track;
        // realRaceData points at the campaign level itself, while raceData receives a copy of its
        // values.
        playing->realRaceData = level;
        playing->raceData.Copy(*level);
        playing->raceType = GameData::RaceType::Campaign;
    }
    playing->StartRace(0);
    // The request counts for one start only; left set, the next start would skip choosing a
    // campaign level.
    if (monitor) monitor->requestRaceUpgrade = false;
}

// ---- the next bike ------------------------------------------------------------------------------

bool ui_upgrade_panel::SearchNewBike() {
    // Looks upward from the selected bike for the next one of the CASH type and leaves its ID in
    // motoIDShow. With bike 3 selected, 4 of another type and 5 of the CASH type, the result is 5.
    // IDs double as indexes into motorbikeDatas.
    GameData* data = GameData::instance();
    VeskManager* manager = VeskManager::Instance.get();
    const GameData::PurchaseMotorbike* bike = data->selectPurchaseMotorbike();
    if (!bike || !manager) {
        engine::Debug::LogWarning("[ui_upgrade_panel] no owned bike is selected; no next bike is looked for");
        return false;
    }
    const int count = static_cast<int>(data->motorbikeDatas.size());
    for (int id = bike->ID + 1; id < count; ++id) {
        manager->motoIDShow = id;
        if (data->motorbikeDatas[static_cast<std::size_t>(id)].buyType == MotorbikeData::BuyType::CASH) return true;
    }
    return false;
}

void ui_upgrade_panel::OnClickGetNewBike() {
    AppEventTracker::PushEvent_ClickButton("upgrade", "get_new_bike");
    // The event carries no bike; the one found is in the manager's motoIDShow, which is why the
    // search has to come first.
    if (SearchNewBike()) EventDispatcherExtension::DispatchEvent(this, EVENT_GET_NEW_BIKE);
}

void ui_upgrade_panel::OnWarningClose() {
    // Undoes what Race did to the body when it opened the warning.
    if (engine::CanvasGroup* body = rootCanvas.get()) {
        body->alpha = 1;
        body->interactable = true;
        body->blocksRaycasts = true;
    }
}
