/*
 * Turns game actions into analytics events. The PushEvent methods read the player state, race and
 * tournament through the small helpers at the top, fill records and pass them to Tracker, while a
 * few events go straight to the analytics backend with a hand-written parameter list. Clicks, cash
 * changes and level steps are reported twice, in an older-style and a track-style record whose
 * values must agree, and the Get functions translate between their enumerations. Missing
 * singletons are tolerated: numbers fall back to 0, and values held as Text are left out.
 */
#include "services/AppEventTracker.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "engine/core/Application.h"
#include "foundation/ScientificText.h"
#include "platform/analytics/AnalyticsBackend.h"
#include "platform/device/DeviceInfo.h"
#include "services/Tracker.h"
#include "vehicle/PowerHelper.h"

#include <fmt/format.h>

using namespace Analytics;

namespace {

// Takes long long so that int counts and the larger cash balance share one formatter.
std::string Int(long long v) { return std::to_string(v); }

// ---- what the events read of the player state and the race ----------------------------------

int UnlockedLevels() {
    GameData* data = GameData::instance();
    // Without player state the result is 0, so the level parameter is still sent, as "0", and not
    // left out.
    return data ? data->numLevelUnlock : 0;
}

long long Cash() {
    GameData* data = GameData::instance();
    return data ? data->coin.value() : 0;
}

int PlayerLevel() {
    GameData* data = GameData::instance();
    return data ? data->level.value() : 0;
}

// The race record's level while a race is set, else the unlocked levels.
int RaceLevelOrUnlocked() {
    GamePlaying* playing = GamePlaying::instance();
    // With level 12 set in the race record and 30 levels unlocked, this gives 12; without a record
    // it gives 30.
    if (playing && playing->realRaceData) return playing->realRaceData->level;
    return UnlockedLevels();
}

int RacePower() {
    GamePlaying* playing = GamePlaying::instance();
    // Falls back to 0, so PR_opponent goes out as "0" when no race record is set, whereas PR_user
    // is left out when no bike is selected.
    return playing && playing->realRaceData ? playing->realRaceData->power : 0;
}

// The pointer belongs to the player data and is null when there is no data or no selection, so
// callers test it before use.
const GameData::PurchaseMotorbike* SelectedBike() {
    GameData* data = GameData::instance();
    return data ? data->selectPurchaseMotorbike() : nullptr;
}

int SelectedBikeUpgradeSteps() {
    const auto* bike = SelectedBike();
    // The number of upgrade steps in the selected bike's catalogue entry. PushEvent_UpgradeMoto
    // compares the new level with it.
    return bike && bike->data ? static_cast<int>(bike->data->upgradeRequireds.size()) : 0;
}

// The race values that only a running race has: left out of the event while there is none.
Text PlayerTopSpeed() { return std::nullopt; }

Text TournamentLevel() {
    TournamentGameData* tournaments = TournamentGameData::Instance();
    // Text is written out on one side so that both branches of the conditional have a common type;
    // nullopt converts to it.
    return tournaments ? Text(Int(tournaments->Level())) : std::nullopt;
}

Feature_KNOCKOUT_MODE::MAP TournamentMap() {
    TournamentGameData* tournaments = TournamentGameData::Instance();
    if (!tournaments) return Feature_KNOCKOUT_MODE::MAP::NONE;
    // Only round 1 maps to _1. Rounds 2, 3 and even 0 give _2, so a further map needs a case of
    // its own here.
    return tournaments->Round() == 1 ? Feature_KNOCKOUT_MODE::MAP::_1 : Feature_KNOCKOUT_MODE::MAP::_2;
}

// The level parameter means how many levels are unlocked, not the one being played. Racing level 3
// with 10 unlocked sends level "10" and level_map "3".
std::string LevelText() { return Int(UnlockedLevels()); }

// The selected bike's catalogue ID; left out when no bike is selected.
Text BikeIDText() {
    const auto* bike = SelectedBike();
    return bike ? Text(Int(bike->ID)) : std::nullopt;
}

// Tournament races report through knockout_mode only.
bool IsTournamentRace() {
    GamePlaying* playing = GamePlaying::instance();
    // False when there is no GamePlaying, so the level events are then sent as for an ordinary
    // race.
    return playing && playing->raceType == GameData::RaceType::Tournament;
}

// The common path for user properties: it wraps the type and the text in a record for Tracker.
void SetProperty(USER_PROPERTIES_TYPE type, std::string value) {
    USER_PROPERTIES record;
    record.user_properties = type;
    record.value = std::move(value);
    Tracker::SetUserProperties(record);
}

}  // namespace

// These names have no leading underscore, unlike the record enumerations. The switch has no
// default, which lets a compiler warn about an unhandled enumerator; a value outside the
// enumeration reaches the final "NONE".
const char* AppEventTracker::Name(ItemType type) {
    switch (type) {
        case ItemType::moto: return "moto";
        case ItemType::helmet: return "helmet";
        case ItemType::suit: return "suit";
    }
    return "NONE";
}

const char* AppEventTracker::Name(UnlockType type) {
    switch (type) {
        case UnlockType::watch_ads: return "watch_ads";
        case UnlockType::cash: return "cash";
        case UnlockType::daily_reward: return "daily_reward";
        case UnlockType::lucky_reward: return "lucky_reward";
    }
    return "NONE";
}

// Translates by name because the two enumerations number their values differently. Names change as
// well: _finish becomes _end, _quit becomes _surrender and _restart becomes _revive. A new status
// action needs a case here and in GetLevelTrackActionType, or both track fields become NONE and
// are left out.
Feature_LEVEL_TRACK::ACTION_NAME AppEventTracker::GetLevelTrackActionName(Feature_LEVEL_STATUS::ACTION_NAME action) {
    using S = Feature_LEVEL_STATUS::ACTION_NAME;
    using T = Feature_LEVEL_TRACK::ACTION_NAME;
    switch (action) {
        case S::_finish: return T::_end;
        case S::_quit: return T::_surrender;
        case S::_restart: return T::_revive;
        case S::_start: return T::_start;
        case S::_cutscrene_start: return T::_cutscrene_start;
        case S::_cutscrene_end: return T::_cutscrene_end;
        case S::_check_point: return T::_check_point;
        default: return T::NONE;
    }
}

Feature_LEVEL_TRACK::ACTION_TYPE AppEventTracker::GetLevelTrackActionType(Feature_LEVEL_STATUS::ACTION_NAME action) {
    using S = Feature_LEVEL_STATUS::ACTION_NAME;
    using T = Feature_LEVEL_TRACK::ACTION_TYPE;
    switch (action) {
        // A finish and a quit share the type _end, so only action_name tells them apart in the
        // track event.
        case S::_finish:
        case S::_quit: return T::_end;
        case S::_restart: return T::_action;
        case S::_start: return T::_start;
        case S::_cutscrene_start:
        case S::_cutscrene_end: return T::_cutscrene;
        case S::_check_point: return T::_check_point;
        default: return T::NONE;
    }
}

// Needed because _win and _lose are numbered in opposite order in the two records.
Feature_LEVEL_TRACK::RESULT AppEventTracker::GetLevelTrackResultType(Feature_LEVEL_STATUS::RESULT result) {
    switch (result) {
        case Feature_LEVEL_STATUS::RESULT::_win: return Feature_LEVEL_TRACK::RESULT::_win;
        case Feature_LEVEL_STATUS::RESULT::_lose: return Feature_LEVEL_TRACK::RESULT::_lose;
        default: return Feature_LEVEL_TRACK::RESULT::NONE;
    }
}

Feature_SOFT_CURRENCY::ACTION_NAME AppEventTracker::GetSoftCurrencyName(Feature_CASH::TYPE type) {
    switch (type) {
        case Feature_CASH::TYPE::_out: return Feature_SOFT_CURRENCY::ACTION_NAME::_out;
        case Feature_CASH::TYPE::_in: return Feature_SOFT_CURRENCY::ACTION_NAME::_in;
        default: return Feature_SOFT_CURRENCY::ACTION_NAME::NONE;
    }
}

int AppEventTracker::GetUpgradeLevel() {
    const auto* bike = SelectedBike();
    if (!bike) return 0;
    // The sum of the four part levels: brake 2, curve 1, speed 3 and torque 0 give 6. Different
    // mixes can give the same number.
    return bike->upgradeBrakeLevel + bike->upgradeCurveLevel + bike->upgradeSpeedLevel + bike->upgradeTorqueLevel;
}

// Reports one click as click_button and then ui_track; position becomes placement in the second,
// and only the first carries the level.
void AppEventTracker::PushEvent_ClickButton(const std::string& position, const std::string& name) {
    Feature_CLICK_BUTTON click;
    click.level = LevelText();
    click.position = position;
    click.button_name = name;
    Tracker::LogEvent(click);
    Feature_UI_TRACK ui;
    ui.action_name = Feature_UI_TRACK::ACTION_NAME::_click;
    ui.placement = position;
    ui.action_type = Feature_UI_TRACK::ACTION_TYPE::_action;
    ui.button_name = name;
    Tracker::LogEvent(ui);
}

// Sends cash, then soft_currency, then the balance as a user property. cost is written as given,
// sign included, and the direction travels separately in typeCash.
void AppEventTracker::PushEvent_Cash(Feature_CASH::TYPE typeCash, int cost, const std::string& position,
                                     const std::string& group) {
    Feature_CASH cash;
    cash.type = typeCash;
    cash.position = position;
    cash.level = LevelText();
    cash.cost = Int(cost);
    Tracker::LogEvent(cash);
    Feature_SOFT_CURRENCY soft;
    soft.value = Int(cost);
    soft.group_placement = group;
    soft.placement = position;
    soft.action_type = Feature_SOFT_CURRENCY::ACTION_TYPE::_action;
    soft.currency = Feature_SOFT_CURRENCY::CURRENCY::_cash;
    soft.action_name = GetSoftCurrencyName(typeCash);
    Tracker::LogEvent(soft);
    // Reads the balance at this moment, so the property shows the new amount only if the caller
    // has changed the coins before calling.
    SetProperty(USER_PROPERTIES_TYPE::soft_currency_current, Int(Cash()));
}

void AppEventTracker::PushEvent_UnlockItem(ItemType itemType, int itemID, UnlockType unlockType, int cost) {
    // Built by hand and not through Feature_UNLOCK_ITEM, so the texts are the bare ones from Name,
    // such as "watch_ads", and lucky_reward can be reported too.
    platform::AnalyticsBackend::Instance().LogEvent(
        "unlock_item",
        {{"item_type", Name(itemType)}, {"item_id", Int(itemID)}, {"level", LevelText()},
         {"unlock_type", Name(unlockType)}, {"cost", Int(cost)}});
}

// Uses the bare item type names as well, and sends the unlocked level count with the item.
void AppEventTracker::PushEvent_SelectItem(ItemType itemType, int itemID) {
    platform::AnalyticsBackend::Instance().LogEvent(
        "select_item", {{"item_type", Name(itemType)}, {"item_id", Int(itemID)}, {"level", LevelText()}});
}

void AppEventTracker::PushEvent_Loading(Feature_LOADING_SCREEN::ACTION_NAME actionName, float duration) {
    Feature_LOADING_SCREEN loading;
    loading.action_name = actionName;
    loading.duration = fmt::format("{:.2f}", duration);
    Tracker::LogEvent(loading);
}

void AppEventTracker::PushEvent_Level_Intro(bool start, int level) {
    // The level events return early in a tournament race so that the race is not counted a second
    // time beside knockout_mode.
    if (IsTournamentRace()) return;
    Feature_LEVEL_STATUS status;
    status.level = LevelText();
    status.action_name = start ? Feature_LEVEL_STATUS::ACTION_NAME::_cutscrene_start
                               : Feature_LEVEL_STATUS::ACTION_NAME::_cutscrene_end;
    status.item_id = BikeIDText();
    status.level_map = Int(level);
    Tracker::LogEvent(status);
    Feature_LEVEL_TRACK track;
    // Derived from the status action just set, so the start and end of the intro cannot differ
    // between the two events.
    track.action_name = GetLevelTrackActionName(status.action_name);
    track.level = LevelText();
    track.action_type = Feature_LEVEL_TRACK::ACTION_TYPE::_cutscrene;
    track.item_id = BikeIDText();
    track.level_map = Int(level);
    Tracker::LogEvent(track);
}

void AppEventTracker::PushEvent_Level_Progress(int check_point_index, int level) {
    if (IsTournamentRace()) return;
    Feature_LEVEL_STATUS status;
    // Only the status event gets the upgrade sum; Feature_LEVEL_TRACK has no field for it.
    status.upgrade_level = Int(GetUpgradeLevel());
    status.level = LevelText();
    status.action_name = Feature_LEVEL_STATUS::ACTION_NAME::_check_point;
    status.item_id = BikeIDText();
    status.level_map = Int(level);
    status.check_point_index = Int(check_point_index);
    Tracker::LogEvent(status);
    Feature_LEVEL_TRACK track;
    // Written directly, but equal to what the two mapping functions return for _check_point, so
    // keep them in step.
    track.action_name = Feature_LEVEL_TRACK::ACTION_NAME::_check_point;
    track.level = LevelText();
    track.action_type = Feature_LEVEL_TRACK::ACTION_TYPE::_check_point;
    track.item_id = BikeIDText();
    track.level_map = Int(level);
    track.check_point_index = Int(check_point_index);
    Tracker::LogEvent(track);
}

// The full report of a level step, sent as level_status and then level_track. itemID comes from
// the caller here, while the intro and checkpoint events read the selected bike themselves.
void AppEventTracker::PushEvent_Level(const std::string& campaign, int level, int itemID, int position, float duration,
                                      int crashCount, Feature_LEVEL_STATUS::ACTION_NAME action_name,
                                      Feature_LEVEL_STATUS::RESULT result, const std::string& mode, int speed) {
    if (IsTournamentRace()) return;
    // The shared values are computed once, before either record, so both events carry the same
    // text.
    const Text maxSpeed = PlayerTopSpeed();
    const auto* bike = SelectedBike();
    // With no bike selected, PR_user stays absent and PowerHelper is not called.
    const Text playerPower = bike ? Text(ScientificText::Shortest(PowerHelper::GetPower(*bike))) : std::nullopt;
    const std::string opponentPower = Int(RacePower());
    const std::string durationText = ScientificText::Shortest(duration);

    Feature_LEVEL_STATUS status;
    status.position = Int(position);
    status.upgrade_level = Int(GetUpgradeLevel());
    status.speed = Int(speed);
    status.result = result;
    status.level = LevelText();
    status.action_name = action_name;
    status.duration = durationText;
    status.mode_campaign = campaign;
    status.item_id = Int(itemID);
    status.level_map = Int(level);
    status.crash = Int(crashCount);
    status.mode = mode;
    status.max_speed = maxSpeed;
    // PR_user is the power of the selected bike and PR_opponent the power in the race record; a
    // difference between them can come from the missing-data rules as well as from the race.
    status.PR_user = playerPower;
    status.PR_opponent = opponentPower;
    Tracker::LogEvent(status);

    Feature_LEVEL_TRACK track;
    track.action_name = GetLevelTrackActionName(action_name);
    track.level = LevelText();
    // The type comes from the same status action as the name above: for _quit the pair is
    // _surrender with _end.
    track.action_type = GetLevelTrackActionType(action_name);
    track.mode = mode;
    track.duration = durationText;
    track.result = GetLevelTrackResultType(result);
    track.item_id = Int(itemID);
    track.mode_campaign = campaign;
    track.PR_user = playerPower;
    track.level_map = Int(level);
    track.PR_opponent = opponentPower;
    track.max_speed = maxSpeed;
    track.position = Int(position);
    // The crash count under another name: 3 crashes give crash "3" in the status event and die "3"
    // here.
    track.die = Int(crashCount);
    track.speed = Int(speed);
    Tracker::LogEvent(track);
}

// Does not test the race type itself, so the caller decides when it applies. The map and
// tournament level are read from the tournament data at the time of the call and are left out when
// there is none.
void AppEventTracker::PushEvent_Knockout(Feature_KNOCKOUT_MODE::ACTION_NAME action, Feature_KNOCKOUT_MODE::RESULT result,
                                         int position, int crash) {
    Feature_KNOCKOUT_MODE knockout;
    knockout.action_name = action;
    knockout.result = result;
    knockout.position = Int(position);
    knockout.map = TournamentMap();
    knockout.tournament = TournamentLevel();
    knockout.item_id = BikeIDText();
    knockout.crash = Int(crash);
    Tracker::LogEvent(knockout);
}

// Anything that is not free is reported as _ads.
void AppEventTracker::PushEvent_ChestReward(const std::string& value, bool free) {
    Feature_CHESTREWARD chest;
    chest.value = value;
    chest.action_type = free ? Feature_CHESTREWARD::ACTION_TYPE::_free : Feature_CHESTREWARD::ACTION_TYPE::_ads;
    chest.level = LevelText();
    Tracker::LogEvent(chest);
}

void AppEventTracker::PushEvent_UnlockDecal(bool shop, int bikeID, int decalID, int cost) {
    Feature_UNLOCK_DECAL decal;
    decal.item_id = Int(bikeID);
    decal.decal_id = Int(decalID);
    decal.unlock_type = shop ? Feature_UNLOCK_DECAL::UNLOCK_TYPE::_cash : Feature_UNLOCK_DECAL::UNLOCK_TYPE::_chest_reward;
    decal.level = LevelText();
    // The cost is sent for chest decals too, so the caller chooses what to pass when nothing was
    // paid.
    decal.value = Int(cost);
    Tracker::LogEvent(decal);
}

void AppEventTracker::PushEvent_ShopRecom(const std::string& coin, const std::string& cost) {
    Feature_SHOP_RECOMMEND shop;
    // level_map prefers the level of the current race record, so the same popup reports a
    // different value inside and outside a race.
    shop.level_map = Int(RaceLevelOrUnlocked());
    shop.soft_currency = coin;
    shop.item_value = cost;
    Tracker::LogEvent(shop);
}

void AppEventTracker::PushEvent_PopupRecom(const std::string& playerPR, const std::string& mapPR,
                                           Feature_POPUP_RECOMMEND::ACTION_TYPE action,
                                           Feature_POPUP_RECOMMEND::POPUP_TYPE popup,
                                           Feature_POPUP_RECOMMEND::ACTION_NAME name) {
    Feature_POPUP_RECOMMEND recommend;
    recommend.level_map = Int(RaceLevelOrUnlocked());
    // The PR values arrive as finished text from the caller, unlike in PushEvent_Level, which
    // computes them, so the two events show the same format only if the caller formats alike.
    recommend.PR_user = playerPR;
    recommend.PR_opponent = mapPR;
    recommend.action_type = action;
    recommend.popup_type = popup;
    recommend.action_name = name;
    Tracker::LogEvent(recommend);
}

void AppEventTracker::PushEvent_UpgradeMoto(const std::string& typeUpgrade, int levelUpgrade) {
    Feature_UPGRADE_MOTO upgrade;
    // Left out when no bike is selected, while level and level_upgrade are still sent.
    upgrade.moto_id = BikeIDText();
    upgrade.type_upgrade = typeUpgrade;
    upgrade.level = LevelText();
    upgrade.level_upgrade = Int(levelUpgrade);
    const auto* bike = SelectedBike();
    // The whole-bike test comes first, so it wins when both limits are reached. On a bike with 5
    // steps, raising one part to 5 gives _max_skill, and completing the last part gives _max_moto.
    // Swapping the tests would hide _max_moto behind _max_skill.
    if (bike && PowerHelper::IsFullyUpgraded(*bike))
        upgrade.upgrade_max = Feature_UPGRADE_MOTO::UPGRADE_MAX::_max_moto;
    else if (levelUpgrade >= SelectedBikeUpgradeSteps())
        upgrade.upgrade_max = Feature_UPGRADE_MOTO::UPGRADE_MAX::_max_skill;
    Tracker::LogEvent(upgrade);
}

// Uses the value passed in and does not read the player state, so it can be sent before that state
// is updated.
void AppEventTracker::PushUserProperty_Level(int value) { SetProperty(USER_PROPERTIES_TYPE::unlock_level, Int(value)); }

void AppEventTracker::PushUserProperty_Internet(bool reachable) {
    // Plain "1" or "0", without the underscore that the record enumerations put in front.
    SetProperty(USER_PROPERTIES_TYPE::status_internet, reachable ? "1" : "0");
}

// Sets connectivity to "0" as the starting value, which a later PushUserProperty_Internet call
// replaces.
void AppEventTracker::PushUserDefaults() { PushUserProperty_Internet(false); }

void AppEventTracker::PushUserPropertiesDevice() {
    SetProperty(USER_PROPERTIES_TYPE::device_ram, Int(platform::DeviceInfo::systemMemorySize()));
    SetProperty(USER_PROPERTIES_TYPE::device_chip, platform::DeviceInfo::processorType());
    // Measured on the file system that holds the game's persistent data folder.
    const std::uint64_t bytes = platform::DeviceInfo::fileSystemTotalBytes(engine::Application::persistentDataPath());
    // Integer division rounds down to whole units of 2^30 bytes: 128000000000 bytes give 119, and
    // less than one unit gives 0.
    SetProperty(USER_PROPERTIES_TYPE::device_capacity, Int(static_cast<long long>(bytes / 1073741824ULL)));
}

void AppEventTracker::PushEvent(const std::string& name) {
    // An event that comes before Tracker is ready is dropped here, not queued, and carries no
    // parameters.
    if (Tracker::IsReady()) platform::AnalyticsBackend::Instance().LogEvent(name, {});
}

// The position becomes part of the event name, so "shop" sends click_shop, and a new position
// creates a new event. The level is the player's own level here, not the unlocked level count that
// LevelText gives.
void AppEventTracker::PushEvent_EntryClick(const std::string& position) {
    if (Tracker::IsReady())
        platform::AnalyticsBackend::Instance().LogEvent("click_" + position,
                                                        {{"level", Int(PlayerLevel())}});
}

// Passes the type on unchanged; no player state is added to ML events here.
void AppEventTracker::LogEventML(ML_EVENT_TYPE eventType) { Tracker::LogEventML(eventType); }
