#pragma once
// The player's state and the authored catalogue in one data asset ("Prefab/Manager/GameData"), one
// instance for the run. This header declares the class with its nested records; the work is split
// by concern over GameData*.cpp (records, balance, catalogue, asset reading, ...).
#include "data/CatalogItemData.h"
#include "data/GameSetting.h"
#include "data/MotorbikeData.h"
#include "data/TimeItemData.h"
#include "data/intItemData.h"
#include "engine/math/Color.h"
#include "foundation/DataAsset.h"
#include "foundation/floatMinMax.h"
#include "race/AIController.h"
#include "race/ResultBoard.h"
#include "services/LeaderboardHelper.h"

#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

class GameData : public DataAsset<GameData> {
public:
    // ---- enumerations ------------------------------------------------------------------------
    enum class RaceType : int { Campaign = 0, Tournament = 1, WorldRecord = 2, Practice = 3 };
    enum class RaceRule : int { Free = 0, NPC = 1, TimeAttack = 2 };
    enum class RaceMode : int { CLASSIC = 0, KNOCKOUT = 1 };
    enum class MapType : std::uint8_t { Normal = 0, City, Jungle, Sand, Tokyo, Hawaii, Bali, Monza };
    enum class EventCategory : int { All = 0, Purchase = 1, Upgrade = 2, Campaign = 3, Mileage = 4, Level = 5 };
    enum class EventState : int { None = 0, Reward = 1, Achieve = 2 };
    enum class EventTitleFormat : int { None = 0, ClassValue, ValueClass };
    enum class EventCheck : int {
        None = 0, CampaignStar, CampaignAmateurClear, CampaignProClear, CampaignChampionshipClear, Mileage, Level
    };

    // Value names as the scene names, keys and logs write them.
    static const char* RaceTypeName(RaceType type);
    static const char* RaceModeName(RaceMode mode);
    static const char* MapTypeName(MapType type);

    // ---- constants ---------------------------------------------------------------------------
    static constexpr const char* ASSET_PATH = "Prefab/Manager/GameData";
    static constexpr const char* PLAYER_PREFS_CATEGORY = "GameData";
    static constexpr int LAP_TIME_MAX_COUNT = 10;
    static constexpr int PLAYER_MAX_COUNT = 10;
    static constexpr int BASE_CURVE_POINT_DIV = 10;
    static constexpr int MAP_COUNT = 19;
    // The track list, one name per line; a race's mapID is its 1-based line.
    static const std::string MAP_NAMES;
    static const std::vector<std::string>& MAP_NAMES_ARR();

    // ---- race records ------------------------------------------------------------------------
    class RaceData {
    public:
        virtual ~RaceData() = default;

        std::string title;
        int level = 0;
        std::string class_;
        int helmet = 1;
        int star = 0;  // -1 locked, 0 open, 1..3 best result
        int power = 0;
        int powerMin = 0;
        std::string mapName;
        std::string mapNameBanner;
        int mapID = 0;  // 1-based into MAP_NAMES_ARR
        MapType mapType = MapType::Normal;
        RaceMode raceMode = RaceMode::CLASSIC;
        RaceRule raceRule = RaceRule::NPC;
        int lapCount = 2;
        int playerCount = PLAYER_MAX_COUNT;
        std::string AIClass;
        float AILevel = -1;
        bool postfixForIOS = false;

        // Copies the race fields of `source` (not the banner name, the iOS flag or a kind's fields).
        void Copy(const RaceData& source);
        // The banner picture named "{mapID}-{mapType}", else the first banner; null when none.
        const std::string* GetMapBanner() const;

        virtual void Deserialize(const engine::Json& json, const std::string& where);
    };

    class CampaignData : public RaceData {
    public:
        int rewardExperience = 0;
        int reward1PositionCoin = 0, reward2PositionCoin = 0, reward3PositionCoin = 0;
        int rewardElsePositionCoin = 0;
        int rewardClearCoin = 0;
        void Deserialize(const engine::Json& json, const std::string& where) override;
    };

    class PracticeData : public RaceData {
    public:
        bool newProduct = false;
        void Deserialize(const engine::Json& json, const std::string& where) override;
    };

    class WorldRecordData : public RaceData {
    public:
        bool newProduct = false;
        std::string googlePlayGamesID;
        std::string appleGameCenterID;
        std::shared_ptr<LeaderboardHelper::Leaderboard> leaderboard;  // set by the game service
        const std::string& gameServiceID() const { return googlePlayGamesID; }
        void Deserialize(const engine::Json& json, const std::string& where) override;
    };

    // One block of the campaign, in three leagues played in order.
    class CampaignGroupData {
    public:
        std::vector<CampaignData> amateurs, pros, championships;
        // Derived by the campaign's research pass; never saved.
        bool isEnable = false;
        int starCount = 0, completeCount = 0;
        bool isAmateurEnable = false;
        int amateurStarCount = 0, amateurCompleteCount = 0;
        bool isProEnable = false;
        int proStarCount = 0, proCompleteCount = 0;
        bool isChampionshipEnable = false;
        int championshipStarCount = 0, championshipCompleteCount = 0;

        // Recomputes every counter from the stars.
        void Research();
        // Sets isEnable to whether any race is open, and returns it; nothing else changes.
        bool ResearchOnlyEnable();
        // Sets isEnable and the enable flag of each league holding an open race (league flags are
        // only ever set here); returns whether any race is open.
        bool ResearchEnable();
    };

    // Best times of one track and race kind, both lists ascending, at most LAP_TIME_MAX_COUNT.
    class LapTimeData {
    public:
        std::vector<ResultBoard::LapTime> totalLapTimes;
        std::vector<ResultBoard::LapTime> bestLapTimes;

        // Insert a copy in order; the 0-based place, or -1 when the time does not make the table.
        int PutTotalTime(const ResultBoard::LapTime& lapTime);
        int PutBestTime(const ResultBoard::LapTime& lapTime);

        // "61.25 63.5&30.125 30.9": race times, "&", best laps, seconds in invariant text.
        std::string ToSaveString() const;
        // Reads that text; anything that does not parse leaves both lists empty.
        void ParseSaveString(const std::string& text);
    };

    // Per-track tuning of the computer riders.
    class MapAIBalanceData {
    public:
        std::string mapName;
        float cornerTopSpeedOffset = 0, topSpeedOffset = 0, torqueOffset = 0;
        float curveResistanceOffset = 0, brakeTorqueOffset = 0;
        bool customAIFollowData = false;
        // The rubber band of this track's computer riders, used when customAIFollowData is set.
        AIController::FollowData AIFollowFrontData, AIFollowBackwardData;
    };

    // The upgrade range given to the computer rider on one grid position.
    class MapAIPositionBalanceData {
    public:
        std::string name;
        floatMinMax upgrade;
    };

    class GameSpeedData {
    public:
        floatMinMax torqueRange;
        float maxTimeScale = 1;
    };

    class MotorbikeUpgradeSetupData {
    public:
        std::string class_;
        float beginSpeed = 0, endSpeed = 0, beginTorque = 0, endTorque = 0;
        float beginCurve = 0, endCurve = 0, beginBrake = 0, endBrake = 0;
    };

    class LocalizeData {
    public:
        std::string language;
        std::string showText;
        GameSetting::SpeedUnit speedUnit = GameSetting::SpeedUnit::KPH;
        std::string helpMailURL;  // empty = the default
    };

    // Decal prices and pictures of one bike.
    class DecalStoreData {
    public:
        class DecalData {
        public:
            std::string storeIcon;
            std::string rewardBanner;
            int coin = 0;
        };
        int bikeID = -1;
        std::vector<DecalData> storeDatas;

        // The number of decals on sale, decal 0 included.
        int StoreSize() const { return static_cast<int>(storeDatas.size()); }
        // (price, store icon) of a decal; (0, "") for an id the store does not sell (logged).
        std::pair<int, std::string> GetData(int decalID) const;
        int GetCoin(int decalID) const;
        std::string GetIcon(int decalID) const;
        std::string GetRewardBanner(int decalID) const;
    };

    // ---- owned items -------------------------------------------------------------------------
    // One owned bike: its catalogue id, upgrade levels and decals.
    class PurchaseMotorbike {
    public:
        PurchaseMotorbike() = default;
        // A record for catalogue id `ID` of the game's catalogue.
        explicit PurchaseMotorbike(int ID);

        int ID = -1;
        int dataIndex = -1;             // index of ID in motorbikeDatas; -1 when not found
        MotorbikeData* data = nullptr;  // the catalogue record at dataIndex
        int selectedDecalId = 0;
        std::vector<int> decals{0};     // owned decals; 0 (no decal) always
        int upgradeSpeedLevel = 0, upgradeTorqueLevel = 0, upgradeCurveLevel = 0, upgradeBrakeLevel = 0;
        // Runs after this bike's keys are written by SavePurchaseMotorbikes.
        std::function<void()> onUpgrade;

        bool ContainsDecal(int decal) const;
        // Re-points the record at another catalogue bike and resets its four levels (the garage
        // previews bikes that are not owned with a spare record).
        void UpdateID(int ID);

        // Selects a decal on the selected bike and shows it on the showroom bike (not saved).
        static void SelectDecal(int id);
        // Shows a decal on the showroom bike without selecting it.
        static void DemoDecal(int id);
        // Shows the selected bike's selected decal again.
        static void ResetDecal();
    };
    class PurchaseRider {
    public:
        int ID = -1;
        int dataIndex = -1;
    };
    class PurchaseSuit {
    public:
        int ID = -1;
        int dataIndex = -1;
    };
    class PurchaseHelmet {
    public:
        int ID = -1;
        int dataIndex = -1;
    };

    // Authored records that nothing reads, kept so the asset's layout is complete.
    class PracticeRewardData {
    public:
        int experience = 0, coin = 0;
        intMinMax upgradePiece;
        int newRecordExperience = 0, newRecordCoin = 0;
        intMinMax newRecordUpgradePiece;
    };
    class WorldRecordRewardData {
    public:
        std::string name;
        intMinMax rank;
        int oil = 0;
    };
    class UpgradePieceData {
    public:
        std::string name, preshotSpriteName;
        engine::Color preshotSpriteColor = engine::Color::white();
        std::string contents;
        intMinMax upgradePiece;
        bool advertise = false;
        int coin = 1;
        int oil = 1;
    };
    class CampaignETCRewardData {
    public:
        CampaignETCRewardData();
        intMinMax oil{1, 5};
        std::vector<int> oils;  // 100 entries
        int randomOil() const;
    };
    class EventData {
    public:
        std::string name;
        int index = 0;
        EventCategory category = EventCategory::All;
        EventState state = EventState::None;
        std::string title;
        EventTitleFormat titleFormat = EventTitleFormat::None;
        EventCheck check = EventCheck::None;
        std::string class_;
        int value = 0;
        int rewardCoin = 0, rewardOil = 0;
        std::string googlePlayGamesID, appleGameCenterID;
        bool complete = false;
    };
    // Orders achievements: state Reward, then None, then Achieve; then complete first; then by index.
    static int SortEventDatas(const EventData& data1, const EventData& data2);
    // Achievements are authored but not played in this game: these operations do nothing.
    void InitializeEvent() {}
    void LoadEvent() {}
    void SaveEvent() {}
    void ResearchEvent() {}

    // ---- the instance ------------------------------------------------------------------------
    // The asset of the run, loaded from ASSET_PATH on first use. Without an authored asset the
    // defaults stand in (logged), so the game never sees none.
    static GameData* instance();
    static void AllocInstance(GameData* asset);

    // ---- authored tables ---------------------------------------------------------------------
    std::vector<int> levelExperienceDatas;
    std::vector<CampaignGroupData> campaignGroupDatas;
    std::vector<CampaignGroupData> campaignGroupDatasV2;
    std::vector<MotorbikeData> motorbikeDatas;
    std::vector<RiderData> riderDatas;
    std::vector<SuitData> suitDatas;
    std::vector<HelmetData> helmetDatas;
    std::vector<std::string> motorbikeIcons, motorCards, helmetIcons, suitIcons;  // picture names
    int defaultMotorID = 0;
    int DEFAULT_RIDER_ID = 0;
    int defaultSuitID = 0;
    int defaultHelmetID = 0;
    int defaultOilID = -1;
    int defaultTireID = -1;
    std::vector<DecalStoreData> _decalStoreDatas;
    std::vector<MotorbikeUpgradeSetupData> motorbikeUpgradeSetupDatas;
    GameSpeedData gameSpeedData;
    std::vector<MapAIBalanceData> mapAIBalanceDatas;
    std::vector<MapAIPositionBalanceData> mapAIPositionBalanceDatas;
    std::vector<PracticeData> practiceDatas;
    std::vector<WorldRecordData> worldRecordDatas;
    std::vector<LocalizeData> localizeDatas;
    std::vector<std::string> countrys;
    std::vector<std::string> sponsorSprites;
    std::vector<std::string> miniMaps;
    std::vector<std::string> mapBanners;
    std::string androidMarketURL, defaultHelpMailURL, defaultPrivacyPolicyURL, defaultFacebookURL;
    GameSetting::SpeedUnit defaultSpeedUnit = GameSetting::SpeedUnit::KPH;
    std::vector<PracticeRewardData> practiceRewardDatas;
    std::vector<WorldRecordRewardData> worldRecordRewardDatas;
    std::vector<UpgradePieceData> upgradePieceDatas;
    CampaignETCRewardData campaignETCRewardData;
    std::vector<EventData> eventDatas;

    // The saved counters, with their authored key stems, starting values and bounds.
    intItemData level{"level", 1, -1};
    intItemData experience{"experience", 0, -1};
    intItemData coin{"coin", 0, -1};
    intItemData oil{"oil", 0, -1};
    TimeItemData helmet{"helmet", 0, -1, 0, 0, -1};
    intItemData mileage{"mileage", 0, -1};
    intItemData upgradeSpeedPiece{"upgradeSpeedPiece", 0, -1};
    intItemData upgradeTorquePiece{"upgradeTorquePiece", 0, -1};
    intItemData upgradeCurvePiece{"upgradeCurvePiece", 0, -1};
    intItemData upgradeBrakePiece{"upgradeBrakePiece", 0, -1};

    // ---- player state -------------------------------------------------------------------------
    // Owned items, each list kept in catalogue order.
    std::vector<PurchaseMotorbike> _purchaseMotorbikes;
    std::vector<PurchaseRider> _purchaseRiders;
    std::vector<PurchaseSuit> _purchaseSuits;
    std::vector<PurchaseHelmet> _purchaseHelmets;

    // Stat overrides of the creative build: per catalogue bike index, top speed, torque, curve
    // resistance and brake torque.
    std::vector<std::vector<float>> listMotoDatas;

    LocalizeData* localizeData = nullptr;  // the current language record, none until SetLocalize
    bool isUnlockAllCampaign = false;

    // Daily rewards, days and sessions. Days are days of the year (1..366); the year of each saved
    // day is kept beside it (0 = not known, as in stores written before it was kept).
    int receiveRewardIndex = -1;   // the last daily reward claimed; -1 before the first claim
    int dailyRewardLastDay = -1;   // day of the year of the last claim
    int dailyRewardLastYear = 0;
    int todayDayOfYear = 0;        // refreshed from the clock whenever a day rule asks for it
    bool canReceiveExtra = false;  // a rewarded advertisement granted an extra claim today
    int dailyRecieveExtra = 0;     // extra claims requested today
    int lastDayOnline = 0;         // day of the year of the last start
    int lastYearOnline = 0;
    int totalDayOnline = 0;
    int session = 0;
    int sessionToday = 0;          // starts on the current day after the first
    static constexpr int LOOTBOX_COUNT = 100;
    std::vector<bool> lootboxesShown = std::vector<bool>(LOOTBOX_COUNT, false);
    bool isTutBrakeDone = false, isTutBrakeDone2 = false, isTutAcclerateDone = false;
    bool isRated = false;

    int numLevelUnlock = 1;   // opened campaign levels, counted by the game manager
    int lastLevelUnlock = 2;

    // ---- identity, load and save ---------------------------------------------------------------
    // The account id put into the store category; setting it rebuilds the category.
    static const std::string& ID();
    static void ID(std::string id);
    // "[" + ID + ".GameData] ", or "[GameData] " with an empty ID.
    static const std::string& playerPrefsCategory();

    bool loaded() const { return _load; }
    // Resets the player state to a new player's; with `destroy` the selections are cleared too.
    void Initialize(bool destroy);
    // Resets, then reads every saved value.
    void Load();
    // Once loaded: writes the whole player state in one batch (the file is written once).
    void Save();

    void SavePurchaseMotorbikes();
    void SavePurchaseRiders();
    void SavePurchaseSuits();
    void SavePurchaseHelmets();
    void SaveSelectPurchaseMotorbikeIndex();
    void SaveSelectPurchaseRiderIndex();
    void SaveSelectPurchaseSuitIndex();
    void SaveSelectPurchaseHelmetIndex();
    void SaveLapTime();
    void SaveUnlockAllCampaign();
    // The day, session, tutorial, rating, unlock and loot-box values.
    void SaveData();

    // Sets the last change of every counter to 0.
    void ResetDifferent();
    // Back to the start screen, optionally saving everything first. `logout` has no effect.
    void Restart(bool initializeSkip, bool logout, bool saveAll);
    // A new player: resets, empties the store, saves it and starts again from the start screen.
    void ResetFactory();

    // The stored device id, generated and stored on first use.
    static const std::string& deviceUniqueID();

    // ---- language and country ------------------------------------------------------------------
    // The device's language name when a language record has it, else "English".
    std::string systemLanguage() const;
    // Makes the record of `language` (else "English") current and returns it; none leaves the
    // current one.
    LocalizeData* SetLocalize(const std::string& language);
    GameSetting::SpeedUnit speedUnit() const;
    std::string helpMailURL() const;
    const std::string& marketURL() const { return androidMarketURL; }
    const std::string& privacyPolicyURL() const { return defaultPrivacyPolicyURL; }
    const std::string& facebookURL() const { return defaultFacebookURL; }
    // The default country for the device's language; "World" outside the table.
    static std::string systemCountry();
    static std::string CountryOfLanguage(int systemLanguage);

    // ---- campaign ------------------------------------------------------------------------------
    void InitializeCampaign();
    void LoadCampaign();
    void SaveCampaign();
    // One character per race in save order: "-" locked, else the star digit.
    std::string CampaignSaveString() const;
    void ResearchCampaign();
    // The highest index whose star is not -1, else -1.
    static int GetLastOpenCampaignIndex(const std::vector<CampaignData>& campaignDatas);
    // Opens every race (star 0); not saved here.
    void UnlockCampaign();
    // Chapters of seven levels, on numLevelUnlock.
    bool IsCurrentChapter(int chapter) const;
    bool IsChapterAvailable(int chapter) const;
    float ChapterProgress(int chapter) const;
    // Developer read-outs (one log line each) and the fixed power list of the first four blocks.
    void ReadPower();
    void ReadMapAILevel();
    void ReadBikesPrice();
    void ReadBikesUpgradePrice();
    void ReadBikesStats();
    void ReadAIBalance();

    // ---- owned items and selections ------------------------------------------------------------
    int selectPurchaseMotorbikeIndex() const { return _selectPurchaseMotorbikeIndex; }
    int selectPurchaseRiderIndex() const { return _selectPurchaseRiderIndex; }
    int selectPurchaseSuitIndex() const { return _selectPurchaseSuitIndex; }
    int selectPurchaseHelmetIndex() const { return _selectPurchaseHelmetIndex; }
    // Setting a selection makes (or removes) its showroom object; the same index does nothing.
    void selectPurchaseMotorbikeIndex(int i);
    void selectPurchaseRiderIndex(int i);
    void selectPurchaseSuitIndex(int i);
    void selectPurchaseHelmetIndex(int i);
    // The selected records; none when nothing is selected.
    PurchaseMotorbike* selectPurchaseMotorbike();
    PurchaseRider* selectPurchaseRider();
    PurchaseSuit* selectPurchaseSuit();
    PurchaseHelmet* selectPurchaseHelmet();
    // The showroom objects: the selected bike and rider, the selected suit's template and the
    // selected helmet.
    engine::GameObject* selectMotorbike() const { return _selectMotorbike.get(); }
    engine::GameObject* selectRider() const { return _selectRider.get(); }
    const engine::Template* selectSuit() const { return _selectSuit; }
    engine::GameObject* selectHelmet() const { return _selectHelmet.get(); }

    // Puts the suit's material on the rider's suit part and the helmet under its helmet anchor.
    static void SetSuitToRider(engine::GameObject* rider, const engine::Template* suit);
    static void SetHelmetToRider(engine::GameObject* rider, engine::GameObject* helmet);

    // Selects every owned element with that ID and saves the selection.
    void SavePurchaseMotorbikeByID(int ID);
    void SavePurchaseSuitByID(int ID);
    void SavePurchaseHelmetByID(int ID);

    bool ContainsPurchaseMotorbike(int ID) const;
    bool ContainsPurchaseRider(int ID) const;
    bool ContainsPurchaseSuit(int ID) const;
    bool ContainsPurchaseHelmet(int ID) const;
    // Add an owned item in catalogue order and return its index; the selection follows its
    // record. Nothing is saved and nothing stops a second copy: callers check Contains first.
    int AddPurchaseMotorbike(int ID, int engineOilID = -1, int tireID = -1);
    int AddPurchaseMotorbike(const PurchaseMotorbike& data);
    int AddPurchaseRider(int ID);
    int AddPurchaseSuit(int ID);
    int AddPurchaseHelmet(int ID);
    PurchaseMotorbike* GetPurchaseMotorbike(int ID);
    int GetPurchaseMotorbikeID(int ID) const;
    PurchaseMotorbike* GetBestPurchaseMotorbike();
    int GetTheBestMotorbikeID() const;
    // A cash purchase in one store write: when the coins cover `price`, charges it and runs `grant`
    // (which adds the item and writes its list and selection) in one save batch, so a stop at any
    // moment leaves the store with both the charge and the item or with neither. False, with
    // nothing charged or written, when the coins fall short or the price is negative.
    bool PayAndGrant(int price, const std::function<void()>& grant);
    // Owns every catalogue bike, helmet, rider and suit (developer cheat).
    void UnlockAll();

    // Upgrades of the selected bike, kept within 0..its number of steps; saved and reported.
    void AddUpgradeSpeedLevel(int value);
    void AddUpgradeTorqueLevel(int value);
    void AddUpgradeCurveLevel(int value);
    void AddUpgradeBrakeLevel(int value);

    // ---- decals ----------------------------------------------------------------------------------
    DecalStoreData* GetDecalStoreData(int bikeID);
    bool ContainsMotorbikeDecal(int bikeID, int decalID) const;
    bool IsOwnAllDecalOfBike(const PurchaseMotorbike& purchaseMotorbike);
    // Gives a decal to a bike and selects it, then saves the bike list.
    void AddDecal(PurchaseMotorbike& purchaseMotorbike, int decal);
    void AddDecal(int purchaseMotorbikeID, int decal);
    // The decals a bike can show (its customiser's slots, else the decals its store sells).
    int DecalCountOf(const PurchaseMotorbike& purchaseMotorbike) const;
    // How many decal ids a bike can own: its shop table's size (else its customiser's count), at least 1.
    int DecalLimitOf(const PurchaseMotorbike& bike) const;

    // ---- race and showroom objects -------------------------------------------------------------
    // New objects from the catalogue templates (template names kept); none when there is none.
    engine::GameObject* CreateMotorbike(int ID);
    engine::GameObject* CreateMotorbike(int ID, int tireID);
    engine::GameObject* CreateRider(int ID);
    // The suit's template itself (suits are applied, not placed).
    const engine::Template* CreateSuit(int ID);
    engine::GameObject* CreateHelmet(int ID);
    engine::GameObject* CreateRider(int riderID, int suitID, int helmetID);
    engine::GameObject* CreateRandomRider();
    const engine::Template* CreateRandomSuit();
    // Any helmet but a "Droid" one (any helmet at all when every one is a "Droid").
    engine::GameObject* CreateRandomHelmet();
    engine::GameObject* CreateRandomRiderSuitHelmet();
    // A bike for a computer rider, of `class_` when given (any class when none has it).
    engine::GameObject* CreateRandomMotorbike(const std::string& class_ = {});
    engine::GameObject* CreateTire(int) { return nullptr; }
    engine::GameObject* CreateRandomTire() { return nullptr; }
    void SetTireToMotorbike(engine::GameObject*, engine::GameObject*) {}

    // ---- stat overrides --------------------------------------------------------------------------
    void LoadMotoStatData();
    void SaveMotoStatData(int motoID, float speed, float torque, float curveResistance, float brakeTorque);

    // ---- counters and daily state ----------------------------------------------------------------
    // Adds experience and raises the level past every threshold reached; one store write.
    void AddExperience(int value);
    void AddMileage(float value, bool penalty) {}
    bool IsDailyRewardAvailable();
    void OnReceiveDailyReward();
    void OnRequestReceivedMore();
    bool IsExtraDailyAvailable() const { return dailyRecieveExtra < 2; }
    // Ids outside 0..99 count as shown.
    bool IsLootboxHasBeenShown(int id) const;
    // Marks a loot box as shown and saves the whole player state.
    void Show(int id);
    // Refreshes todayDayOfYear (and its year) from the local clock.
    void RefreshToday();
    int todayYear() const { return _todayYear; }

    // ---- best laps -----------------------------------------------------------------------------
    // Created empty and added when absent; kept in insertion order.
    LapTimeData& GetLapTimeData(const std::string& name);
    LapTimeData& GetLapTimeData(RaceType raceType, const std::string& mapName);
    static std::string LapTimeKey(RaceType raceType, const std::string& mapName);
    const std::vector<std::pair<std::string, LapTimeData>>& lapTimeDatas() const { return _lapTimeDatas; }
    void ClearLapTimeDatas() { _lapTimeDatas.clear(); }

    // ---- pictures ------------------------------------------------------------------------------
    const std::string* GetMapBanner(int level) const;
    const std::string* GetMinimapByID(int mapID) const;

    // ---- balance -------------------------------------------------------------------------------
    MapAIBalanceData* GetMapAIBalanceData(const std::string& mapName);
    MapAIPositionBalanceData* GetMapAIPositionBalanceData(int position);
    MotorbikeUpgradeSetupData* GetMotorbikeUpgradeSetupData(const std::string& class_);
    // The race's time scale for the player's torque: maxTimeScale at the bottom of the torque
    // span, 1 at the top and above.
    float GetTimeScale(float torque) const;
    // Re-reads everything that comes from remote configuration.
    void ParseData();
    // Applies the remote AI grid ranges ("min|max" pairs joined by two blanks) to the grid records.
    void ParseAIMapPositions();
    void ParseAIMapPositions(const std::string& text);

    // ---- bike classes ----------------------------------------------------------------------------
    static int ClassToInt(std::string_view class_);
    static std::string IntToClass(int n);
    static int ClassCompareTo(std::string_view class1, std::string_view class2);

    // ---- catalogue -------------------------------------------------------------------------------
    MotorbikeData* GetMotorDataWithID(int id);
    MotorbikeData* GetMotorbikeData(int ID);
    SuitData* GetSuitDataWithID(int id);
    HelmetData* GetHelmetDataWithID(int id);
    RiderData* GetRiderDataWithID(int id);
    int GetMotorbikeDataIndex(int ID) const;
    int GetRiderDataIndex(int ID) const;
    int GetSuitDataIndex(int ID) const;
    int GetHelmetDataIndex(int ID) const;
    int GetBikeIDByGIDAndCID(int gid, int cid) const;
    int GetSuitIDByGIDAndCID(int gid, int cid) const;
    int GetHelmetIDByGIDAndCID(int gid, int cid) const;
    static int GetTireSubDataIndex(const MotorbikeData& motorbikeData, int ID);
    int newMotorbikeID() const;
    bool isNewMotorbikeProduct() const;
    void BuildPlatformHelmetDatas() {}

    std::vector<MotorbikeData>& GameMotorbikeData() { return motorbikeDatas; }
    std::vector<SuitData>& GameSuitData() { return suitDatas; }
    std::vector<HelmetData>& GameHelmetData() { return helmetDatas; }
    const std::vector<std::string>& MotorbikeIcons() const { return motorbikeIcons; }
    const std::vector<std::string>& MotorCards() const { return motorCards; }
    const std::vector<std::string>& HelmetIcons() const { return helmetIcons; }
    const std::vector<std::string>& SuitIcons() const { return suitIcons; }
    std::vector<CampaignGroupData>& CampaignGroupDatas() { return campaignGroupDatas; }
    std::vector<CampaignGroupData>& CampaignGroupDatasV2() { return campaignGroupDatasV2; }
    std::vector<DecalStoreData>& DecalStoreDatas() { return _decalStoreDatas; }
    int DEFAULT_MOTORBIKE_ID() const { return defaultMotorID; }
    int DEFAULT_ENGINE_OIL_ID() const { return defaultOilID; }
    int DEFAULT_TIRE_ID() const { return defaultTireID; }
    int DEFAULT_SUIT_ID() const { return defaultSuitID; }
    int DEFAULT_HELMET_ID() const { return defaultHelmetID; }

    // Checks the authored catalogue and campaign and logs every problem that would hurt a run
    // (unknown default ids, duplicate ids, a bike class without bikes, a level without a valid
    // track or class). Returns the number of problems.
    int Validate() const;

    // ---- asset -----------------------------------------------------------------------------------
    void Deserialize(const engine::Json& json) override;

private:
    // The ten saved counters in their load and save order.
    std::array<intItemData*, 10> Counters();
    template <class Record>
    void BindRecord(Record& record, int ID) const;
    void BindMotorbike(PurchaseMotorbike& record, int ID);
    template <class Record>
    int AddSorted(std::vector<Record>& list, Record record, int& selectIndex);
    template <class Record>
    void LoadOwned(const char* key, std::vector<Record>& list, int defaultID, const char* what);
    void LoadPurchaseMotorbikes();
    void ApplyNewDayRules();
    // The year of a saved day: `year` when known, else this year unless the day is after today,
    // then last year.
    int YearOf(int day, int year) const;
    void LoadLapTimes();
    void RemoveShowroom(engine::Ref<engine::GameObject>& object);
    void HideShowroomObjects();
    void AddUpgradeLevel(int PurchaseMotorbike::*level, int value, const char* suffix);
    void ShowDecalOnShowroom(int decal);
    // Walks every campaign race in save order.
    template <class F>
    void ForEachCampaignRace(F&& f);

    std::vector<std::pair<std::string, LapTimeData>> _lapTimeDatas;
    std::string _lastLapTimeText;  // the text the lap-time writer built last in this run
    bool _load = false;
    int _todayYear = 0;
    int _selectPurchaseMotorbikeIndex = -1;
    int _selectPurchaseRiderIndex = -1;
    int _selectPurchaseSuitIndex = -1;
    int _selectPurchaseHelmetIndex = -1;
    engine::Ref<engine::GameObject> _selectMotorbike;
    engine::Ref<engine::GameObject> _selectRider;
    const engine::Template* _selectSuit = nullptr;
    engine::Ref<engine::GameObject> _selectHelmet;
};
