// GameData: the store category, reset, load and the batched save of the player state, the reset
// operations, the device id and the language and country look-ups.
#include "data/GameData.h"

#include "data/Constant.h"
#include "data/GameRealtimeManager.h"
#include "data/PlayerPrefsTool.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/scene/SceneManager.h"
#include "foundation/SystemTool.h"
#include "platform/language/SystemLanguage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/UI_Initialize.h"
#include "screens/UI_Lobby.h"
#include "services/RodezeData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A function-local static is built on the first call, so the id can be used while other files'
// globals are still being constructed.
std::string& idText() {
    static std::string id;
    return id;
}

// Empty means not built yet. A built category always holds its brackets, so playerPrefsCategory
// can use emptiness as the sign to build it.
std::string& categoryText() {
    static std::string category;
    return category;
}

// With the id "7" the text is "[7." plus PLAYER_PREFS_CATEGORY plus "] "; without an id the id and
// its dot drop out. Brackets, dot and trailing space all belong to the category, so a change to
// any of them makes saved values unreachable under the new text.
void rebuildCategory() {
    const std::string& id = idText();
    categoryText() = id.empty() ? "[" + std::string(GameData::PLAYER_PREFS_CATEGORY) + "] "
                                : "[" + id + "." + GameData::PLAYER_PREFS_CATEGORY + "] ";
}

// Puts every store access of the caller under the player state's category.
void useCategory() { PlayerPrefsTool::category = GameData::playerPrefsCategory(); }

constexpr const char* kDeviceIdKey = "deviceUniqueID";

}  // namespace

// ---- category --------------------------------------------------------------------------------------

const std::string& GameData::ID() { return idText(); }

// Switching the id changes the category for later accesses only. Values already stored stay under
// the old category, and the state in memory is neither saved nor reloaded. The function handed to
// the counters asks for the category on each call, so they follow a later change of id too.
void GameData::ID(std::string id) {
    idText() = std::move(id);
    rebuildCategory();
    // The counters keep their keys under the same category.
    EncryptionItemData::playerPrefsCategory = [] { return GameData::playerPrefsCategory(); };
}

// Builds the text on demand, so a caller that comes before the first ID(...) still gets a complete
// category.
const std::string& GameData::playerPrefsCategory() {
    if (categoryText().empty()) rebuildCategory();
    return categoryText();
}

// ---- reset and load ----------------------------------------------------------------------------------

std::array<intItemData*, 10> GameData::Counters() {
    // Initialize, Load, Save and ResetDifferent all walk this list, so a counter missing here is
    // neither reset, loaded nor saved by them. The pointers lead to members of this object. The
    // array size in the return type has to grow with the list.
    return {&level, &experience, &coin, &oil, &helmet, &mileage, &upgradeSpeedPiece, &upgradeTorquePiece,
            &upgradeCurvePiece, &upgradeBrakePiece};
}

void GameData::Initialize(bool destroy) {
    // Save returns at once while this is false, so the blank state built here cannot overwrite a
    // stored one. Only Load sets it to true.
    _load = false;
    GameRealtimeManager::instance();
    // This has to come before the counters: it drops the id and also installs the function that
    // tells them their category.
    ID(std::string());

    for (intItemData* counter : Counters()) counter->Initialize();

    // Every owned list restarts with exactly one record, the default item. Index 0 is therefore
    // valid in all four, which is what the fallback to 0 in Load relies on.
    _purchaseMotorbikes.clear();
    _purchaseMotorbikes.emplace_back();
    BindMotorbike(_purchaseMotorbikes.back(), defaultMotorID);
    _purchaseRiders.assign(1, PurchaseRider{});
    BindRecord(_purchaseRiders.back(), DEFAULT_RIDER_ID);
    _purchaseSuits.assign(1, PurchaseSuit{});
    BindRecord(_purchaseSuits.back(), defaultSuitID);
    _purchaseHelmets.assign(1, PurchaseHelmet{});
    BindRecord(_purchaseHelmets.back(), defaultHelmetID);
    // Load passes true and then replaces each -1 with a stored index. ResetFactory passes false,
    // so the four selection setters are not called there.
    if (destroy) {
        selectPurchaseMotorbikeIndex(-1);
        selectPurchaseRiderIndex(-1);
        selectPurchaseSuitIndex(-1);
        selectPurchaseHelmetIndex(-1);
    }

    InitializeCampaign();
    _lapTimeDatas.clear();

    // Sized by the bike table, not by the owned bikes: one row of four zeros for each entry of
    // motorbikeDatas.
    listMotoDatas.assign(motorbikeDatas.size(), std::vector<float>(4, 0.0f));
    // From here on the starting values equal the fallbacks Load uses for absent keys, for example
    // -1 for dailyRewardLastDay, 2 for lastLevelUnlock and 1 for numLevelUnlock. Change both
    // places together, or a reset player and one with an empty store will differ.
    isUnlockAllCampaign = false;
    receiveRewardIndex = -1;
    dailyRewardLastDay = -1;
    dailyRewardLastYear = 0;
    canReceiveExtra = false;
    dailyRecieveExtra = 0;
    lastDayOnline = 0;
    lastYearOnline = 0;
    totalDayOnline = 0;
    session = 0;
    sessionToday = 0;
    lootboxesShown.assign(LOOTBOX_COUNT, false);
    isTutBrakeDone = isTutBrakeDone2 = isTutAcclerateDone = false;
    isRated = false;
    lastLevelUnlock = 2;
    numLevelUnlock = 1;

    RefreshToday();
}

void GameData::Load() {
    Initialize(true);
    // Set after Initialize, which clears it. From here Save would write, unless quitAsked takes
    // the flag back.
    _load = true;

    // A quit asked for while a long load runs stops it: the rest is not read and, since the state
    // then counts as not loaded, nothing half-read is ever saved over the file.
    auto quitAsked = [this] {
        if (!engine::Application::quitRequested()) return false;
        engine::Debug::LogWarning("[GameData] quit during the load; the player state is not read further nor saved");
        _load = false;
        return true;
    };

    // The level stays within the levels the experience table holds.
    const int topLevel = std::max(1, static_cast<int>(levelExperienceDatas.size()));
    for (intItemData* counter : Counters()) {
        // An empty experience table gives topLevel 1, so the range is 1 to 1 and not the reversed
        // 1 to 0. With 50 rows it is 1 to 50.
        if (counter == &level) level.LoadWithin(1, topLevel);
        else counter->Load();
    }
    // The request is looked at between the long steps, not inside them. After a return here the
    // counters hold stored values and the rest holds what Initialize set.
    if (quitAsked()) return;

    // Owned items, each followed by its selection (0 when absent or outside the list).
    auto selection = [](const char* key, std::size_t count) {
        // The category is one shared setting, and the list loaded just before may have left
        // another one in place, so it is set again for each read.
        useCategory();
        const int i = PlayerPrefsTool::GetInt(key, 0);
        // With three owned items a stored 2 stays 2, while 3 or -1 becomes 0. The sign is tested
        // first because a negative number cast to size_t would turn into a huge one.
        return i >= 0 && static_cast<std::size_t>(i) < count ? i : 0;
    };
    LoadPurchaseMotorbikes();
    // The list has to be loaded before its size is taken. Measured against the single default
    // record left by Initialize, every stored index above 0 would fall back to 0. The same holds
    // for the three pairs below.
    selectPurchaseMotorbikeIndex(selection("selectPurchaseMotorbikeIndex", _purchaseMotorbikes.size()));
    LoadOwned("purchaseRiders", _purchaseRiders, DEFAULT_RIDER_ID, "rider");
    selectPurchaseRiderIndex(selection("selectPurchaseRiderIndex", _purchaseRiders.size()));
    LoadOwned("purchaseSuits", _purchaseSuits, defaultSuitID, "suit");
    selectPurchaseSuitIndex(selection("selectPurchaseSuitIndex", _purchaseSuits.size()));
    LoadOwned("purchaseHelmets", _purchaseHelmets, defaultHelmetID, "helmet");
    selectPurchaseHelmetIndex(selection("selectPurchaseHelmetIndex", _purchaseHelmets.size()));

    if (quitAsked()) return;
    LoadCampaign();
    LoadLapTimes();
    if (quitAsked()) return;

    useCategory();
    LoadMotoStatData();
    // Set once more because LoadMotoStatData works on the same shared category and may change it.
    useCategory();
    // Hand-edited numbers are brought into the range the game itself keeps them in, each with a
    // log line (PlayerPrefsTool::GetIntInRange).
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kLevels = Constant::TOTAL_LEVEL_CAMPAIGN_ALL;
    auto number = [](const char* key, int fallback, int lower, int upper) {
        return PlayerPrefsTool::GetIntInRange(key, fallback, lower, upper);
    };
    isUnlockAllCampaign = PlayerPrefsTool::GetBool("unlockAllCampaign", false);
    isTutBrakeDone = PlayerPrefsTool::GetBool("isTutBrakeDone", false);
    isTutBrakeDone2 = PlayerPrefsTool::GetBool("isTutBrakeDone2", false);
    isTutAcclerateDone = PlayerPrefsTool::GetBool("isTutAcclerateDone", false);
    session = number("session", 0, 0, kMax);
    // Counts this run: a new player goes from 0 to 1, and TrackSession gets the raised number. At
    // the largest int the count stays put, since adding one would overflow.
    if (session < kMax) ++session;
    RodezeData::TrackSession(session);
    sessionToday = number("sessionToday", 0, 0, kMax);
    if (sessionToday < kMax) ++sessionToday;
    // -1 stays legal because it stands for no reward day yet, and 366 leaves room for the last day
    // of a leap year.
    dailyRewardLastDay = number("dailyRewardLastDay", -1, -1, 366);
    dailyRewardLastYear = number("dailyRewardLastYear", 0, 0, 9999);
    receiveRewardIndex = number("receiveRewardIndex", -1, -1, kMax);
    isRated = PlayerPrefsTool::GetBool("isRated", false);
    lastLevelUnlock = number("lastLevelUnlock", 2, 1, kLevels);
    numLevelUnlock = number("numLevelUnlock", 1, 1, kLevels);
    lastDayOnline = number("lastDayOnline", 0, 0, 366);
    lastYearOnline = number("lastYearOnline", 0, 0, 9999);
    totalDayOnline = number("totalDayOnline", 0, 0, kMax);
    dailyRecieveExtra = number("dailyRecieveExtra", 0, 0, kMax);
    canReceiveExtra = PlayerPrefsTool::GetBool("canReceiveExtra", false);
    // Runs once the stored days, years and counts above are in place, so it works on those and not
    // on the values from Initialize. The category is set again after it.
    ApplyNewDayRules();
    useCategory();
    // The list gets its full length, all false, before GetBools receives it.
    lootboxesShown.assign(LOOTBOX_COUNT, false);
    PlayerPrefsTool::GetBools("lootboxesShowed", lootboxesShown, false);
}

// Reads what SaveLapTime writes: one "key:value" entry per line. If the store has no such text,
// the text of the last SaveLapTime is parsed instead.
void GameData::LoadLapTimes() {
    _lapTimeDatas.clear();
    useCategory();
    const std::string text = PlayerPrefsTool::GetString("lapTimeDatas", _lastLapTimeText);
    // The views below point into text, so it has to outlive the loop and must not be changed in
    // it.
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The last line has no newline after it. Without the npos case, end + 1 would wrap to 0,
        // rest would stay the same and the loop would never end.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        // Drops anything from a second colon on: "a:1:2" gives key "a" and value "1". Without a
        // second colon, find returns npos and the whole value stays.
        value = value.substr(0, value.find(':'));
        if (key.empty() || value.empty()) continue;
        GetLapTimeData(std::string(key)).ParseSaveString(std::string(value));
    }
}

// ---- save ---------------------------------------------------------------------------------------------

void GameData::Save() {
    // Before a completed load the members hold only starting values or a partly read state, and
    // writing those would replace the stored one.
    if (!_load) return;
    // The steps defined below each set their category and finish with their own
    // PlayerPrefsTool::Save(), so they also work when called alone. Called that way they skip the
    // _load check above.
    PlayerPrefsTool::Save([this] {
        for (intItemData* counter : Counters()) counter->Save();
        SavePurchaseMotorbikes();
        SaveSelectPurchaseMotorbikeIndex();
        SavePurchaseRiders();
        SaveSelectPurchaseRiderIndex();
        SavePurchaseSuits();
        SaveSelectPurchaseSuitIndex();
        SavePurchaseHelmets();
        SaveSelectPurchaseHelmetIndex();
        SaveCampaign();
        SaveLapTime();
        SaveUnlockAllCampaign();
        SaveData();
        return true;
    });
}

void GameData::SavePurchaseMotorbikes() {
    useCategory();
    PlayerPrefsTool::SetList("purchaseMotorbikes", _purchaseMotorbikes, [](const PurchaseMotorbike& bike) {
        PlayerPrefsTool::SetInt("ID", bike.ID);
        PlayerPrefsTool::SetInt("upgradeSpeedLevel", bike.upgradeSpeedLevel);
        PlayerPrefsTool::SetInt("upgradeTorqueLevel", bike.upgradeTorqueLevel);
        PlayerPrefsTool::SetInt("upgradeCurveLevel", bike.upgradeCurveLevel);
        PlayerPrefsTool::SetInt("upgradeBrakeLevel", bike.upgradeBrakeLevel);
        PlayerPrefsTool::SetInt("selectedDecalId", bike.selectedDecalId);
        // A list inside a list entry: the decals are written while the entry of their bike is
        // still open.
        PlayerPrefsTool::SetList("decals", bike.decals, [](int decal) { PlayerPrefsTool::SetInt("decalID", decal); });
        if (bike.onUpgrade) {
            // The callback may touch the store under its own category.
            const std::string category = PlayerPrefsTool::category;
            bike.onUpgrade();
            // Put back before the next bike, whose fields would otherwise be written under the
            // category the callback left.
            PlayerPrefsTool::category = category;
        }
    });
    PlayerPrefsTool::Save();
}

namespace {
// Stores only the ID of each record. The order counts as well, because the saved selection is an
// index into this list.
template <class Record>
void saveIDs(const char* key, const std::vector<Record>& list) {
    useCategory();
    PlayerPrefsTool::SetList(key, list, [](const Record& r) { PlayerPrefsTool::SetInt("ID", r.ID); });
    PlayerPrefsTool::Save();
}

void saveInt(const char* key, int value) {
    useCategory();
    PlayerPrefsTool::SetInt(key, value);
    PlayerPrefsTool::Save();
}
}  // namespace

void GameData::SavePurchaseRiders() { saveIDs("purchaseRiders", _purchaseRiders); }
void GameData::SavePurchaseSuits() { saveIDs("purchaseSuits", _purchaseSuits); }
void GameData::SavePurchaseHelmets() { saveIDs("purchaseHelmets", _purchaseHelmets); }

// The index is stored as it is, even a -1 for no selection, which Load then reads back as 0.
void GameData::SaveSelectPurchaseMotorbikeIndex() { saveInt("selectPurchaseMotorbikeIndex", _selectPurchaseMotorbikeIndex); }
void GameData::SaveSelectPurchaseRiderIndex() { saveInt("selectPurchaseRiderIndex", _selectPurchaseRiderIndex); }
void GameData::SaveSelectPurchaseSuitIndex() { saveInt("selectPurchaseSuitIndex", _selectPurchaseSuitIndex); }
void GameData::SaveSelectPurchaseHelmetIndex() { saveInt("selectPurchaseHelmetIndex", _selectPurchaseHelmetIndex); }

// Keys without any total lap times are left out, so they are gone after the next load. The newline
// goes between entries only, never at the end. A key must hold neither a colon nor a newline, and
// the value no colon, because LoadLapTimes splits on them.
void GameData::SaveLapTime() {
    std::string text;
    for (const auto& [key, data] : _lapTimeDatas) {
        if (data.totalLapTimes.empty()) continue;
        if (!text.empty()) text += '\n';
        text += key;
        text += ':';
        text += data.ToSaveString();
    }
    // Kept as the fallback text for LoadLapTimes.
    _lastLapTimeText = text;
    useCategory();
    PlayerPrefsTool::SetString("lapTimeDatas", text);
    PlayerPrefsTool::Save();
}

void GameData::SaveUnlockAllCampaign() {
    useCategory();
    PlayerPrefsTool::SetBool("unlockAllCampaign", isUnlockAllCampaign);
    PlayerPrefsTool::Save();
}

// The key strings have to match those in Load letter for letter, including spellings such as
// dailyRecieveExtra and lootboxesShowed. A key renamed on one side reads as absent, and the player
// gets the fallback.
void GameData::SaveData() {
    useCategory();
    PlayerPrefsTool::SetInt("session", session);
    PlayerPrefsTool::SetInt("sessionToday", sessionToday);
    PlayerPrefsTool::SetInt("dailyRewardLastDay", dailyRewardLastDay);
    // The stored year is the one YearOf gives for the day and year together, not the bare member;
    // lastYearOnline below is treated alike.
    PlayerPrefsTool::SetInt("dailyRewardLastYear", YearOf(dailyRewardLastDay, dailyRewardLastYear));
    PlayerPrefsTool::SetInt("receiveRewardIndex", receiveRewardIndex);
    PlayerPrefsTool::SetInt("lastDayOnline", lastDayOnline);
    PlayerPrefsTool::SetInt("lastYearOnline", YearOf(lastDayOnline, lastYearOnline));
    PlayerPrefsTool::SetInt("totalDayOnline", totalDayOnline);
    PlayerPrefsTool::SetInt("lastLevelUnlock", lastLevelUnlock);
    PlayerPrefsTool::SetInt("numLevelUnlock", numLevelUnlock);
    PlayerPrefsTool::SetInt("dailyRecieveExtra", dailyRecieveExtra);
    PlayerPrefsTool::SetBool("isTutBrakeDone", isTutBrakeDone);
    PlayerPrefsTool::SetBool("isTutBrakeDone2", isTutBrakeDone2);
    PlayerPrefsTool::SetBool("isTutAcclerateDone", isTutAcclerateDone);
    PlayerPrefsTool::SetBool("isRated", isRated);
    PlayerPrefsTool::SetBool("canReceiveExtra", canReceiveExtra);
    PlayerPrefsTool::SetBools("lootboxesShowed", lootboxesShown);
    PlayerPrefsTool::Save();
}

// ---- resets -------------------------------------------------------------------------------------------

void GameData::ResetDifferent() {
    // Clears only the different field; the counters keep their values.
    for (intItemData* counter : Counters()) counter->different = 0;
}

// Each of the three may be unset, and those are passed over. Restart and ResetFactory call this
// just before they load the scene.
void GameData::HideShowroomObjects() {
    for (engine::GameObject* go : {_selectMotorbike.get(), _selectRider.get(), _selectHelmet.get()})
        if (go) go->SetActive(false);
}

void GameData::Restart(bool initializeSkip, bool logout, bool saveAll) {
    UI_Initialize::skip = initializeSkip;
    UI_Lobby::ui_RaceLoad = false;
    if (saveAll) {
        // Settings and player state go into one batch. The inner Save still obeys _load, so a
        // restart before a completed load writes the settings alone.
        PlayerPrefsTool::Save([this] {
            if (GameSetting* options = GameSetting::instance()) options->Save();
            Save();
            return true;
        });
    }
    HideShowroomObjects();
    engine::SceneManager::LoadScene("Initialize");
}

void GameData::ResetFactory() {
    UI_Initialize::skip = false;
    // Comes first because it clears _load: from here until the next Load, a call to Save cannot
    // put the old player back into the emptied store.
    Initialize(false);
    PlayerPrefsTool::DeleteAll();
    PlayerPrefsTool::Save();
    // The tournament progress and the rating prompt's state live in the platform preferences; a
    // fresh player must not inherit them.
    platform::PlayerPrefs::DeleteKey(TournamentGameData::DATA_KEY);
    platform::PlayerPrefs::DeleteKey(VeskManager::RATE_STATE_KEY);
    platform::PlayerPrefs::Save();
    // Has to follow the deletion of its key; loaded earlier, it would take up the old progress
    // again.
    TournamentGameData::Instance()->LoadData();
    // The manager keeps its own copy in memory, which deleting the key does not touch.
    if (VeskManager* manager = VeskManager::Instance.get()) manager->rateState.clear();
    HideShowroomObjects();
    engine::SceneManager::LoadScene("Initialize");
}

// ---- device id ------------------------------------------------------------------------------------------

const std::string& GameData::deviceUniqueID() {
    // Looks in three places in turn: the copy held for this run, the stored value, then
    // SystemTool. An empty text counts as not found at each stage, so an empty answer is asked for
    // again on the next call.
    static engine::PerRun<std::string> run;  // for the run
    std::string& cached = run.get();
    if (!cached.empty()) return cached;
    cached = Vor::PlayerPrefs::GetString(kDeviceIdKey);
    if (cached.empty()) {
        cached = SystemTool::deviceUniqueID();
        // Stored so that later runs get the same id without asking SystemTool again.
        Vor::PlayerPrefs::SetString(kDeviceIdKey, cached);
        PlayerPrefsTool::Save();
    }
    return cached;
}

// ---- language and country -----------------------------------------------------------------------------

std::string GameData::systemLanguage() const {
    // The platform's language counts only if localizeDatas has a record of that name. The fallback
    // "English" is returned without such a check; SetLocalize is where a missing English record is
    // reported.
    const std::string name = platform::Language::Name(platform::Language::systemLanguage());
    for (const auto& l : localizeDatas)
        if (l.language == name) return name;
    return "English";
}

GameData::LocalizeData* GameData::SetLocalize(const std::string& language) {
    // The whole table is searched for the requested language first, and only then for English, so
    // an English record placed earlier cannot win over an exact match.
    for (const std::string& wanted : {language, std::string("English")}) {
        for (auto& l : localizeDatas) {
            if (l.language == wanted) {
                // Points into localizeDatas, so that list must not grow or be reassigned while the
                // pointer is in use. If neither language is found, the earlier choice stays
                // although null is returned.
                localizeData = &l;
                return localizeData;
            }
        }
    }
    engine::Debug::LogErrorFormat("[GameData] error: no language record for \"{}\" nor for English.", language);
    return nullptr;
}

// localizeData is null until SetLocalize has found a record, hence the default.
GameSetting::SpeedUnit GameData::speedUnit() const { return localizeData ? localizeData->speedUnit : defaultSpeedUnit; }

std::string GameData::helpMailURL() const {
    if (localizeData && !localizeData->helpMailURL.empty()) return localizeData->helpMailURL;
    return defaultHelpMailURL;
}

std::string GameData::CountryOfLanguage(int systemLanguage) {
    // The position is the numeric value of the platform language: 10 gives "United-States", and 40
    // or -1 gives "World". Entries must keep their order. With fewer than 40 names the array would
    // end in null pointers, which cannot be turned into a std::string.
    static constexpr std::array<const char*, 40> countries{
        "South-Africa", "Bahrain",   "World",   "Belarus",   "Bulgaria", "Spain",       "China",    "Czech-Republic",
        "Denmark",      "Netherlands", "United-States", "Estonia", "Faroes", "Finland", "France", "Germany",
        "Greece",       "Israel",    "Hungary", "Iceland",   "Indonesia", "Italy",      "Japan",    "South-Korea",
        "Latvia",       "Lithuania", "Norway",  "Poland",    "Portugal", "Romania",     "Russia",   "Croatia",
        "Slovakia",     "Slovenia",  "Spain",   "Sweden",    "Thailand", "Turkey",      "Ukraine",  "Vietnam"};
    if (systemLanguage < 0 || systemLanguage >= static_cast<int>(countries.size())) return "World";
    return countries[static_cast<std::size_t>(systemLanguage)];
}

std::string GameData::systemCountry() {
    return CountryOfLanguage(static_cast<int>(platform::Language::systemLanguage()));
}
