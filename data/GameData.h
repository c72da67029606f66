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
#include "race/ResultBoard.h"
#include "services/LeaderboardHelper.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        LeaderboardHelper::Leaderboard* leaderboard = nullptr;  // set by the game service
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

    // ---- player state used by these records --------------------------------------------------
    int numLevelUnlock = 1;
    int lastLevelUnlock = 2;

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
    std::vector<std::pair<std::string, LapTimeData>> _lapTimeDatas;
};
