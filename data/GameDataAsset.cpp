// GameData: the instance of the run and reading the authored asset.
#include "data/GameData.h"

#include "data/DataJsonTool.h"
#include "engine/core/Debug.h"

#include <array>

namespace {
// Fills the GameData catalogue from JSON and hands out the one instance that the run shares. The
// reference held here is the shared state: instance() loads the asset only while it is empty, and
// AllocInstance() overwrites it. GameData::Deserialize walks the top-level object, passing ranges,
// counters and lists to the small helpers and each race to its own Deserialize. A where text
// travels down beside the JSON, so a read deep in the tree still knows which entry it belongs to.
// Once the fields are in, RefreshToday runs, and Validate counts the problems last.
engine::Ref<GameData>& registered() {
    static engine::Ref<GameData> instance;
    return instance;
}

using T = DataJsonTool;
using Json = engine::Json;

// ReadEnum gets only the field and this table, so a name's position is what ties it to a value:
// "Normal" is index 0, "Jungle" index 2. Reordering or inserting in the middle would shift the
// meaning of the later names. The size is written out by hand; raising it without adding a name
// leaves a null pointer at the end.
const std::array<const char*, 8> kMapTypeNames{"Normal", "City", "Jungle", "Sand", "Tokyo", "Hawaii", "Bali", "Monza"};
// The spelling in these tables is the spelling the asset has to use, and the letter case differs
// from table to table: modes are upper case, rules are mixed.
const std::array<const char*, 2> kRaceModeNames{"CLASSIC", "KNOCKOUT"};
const std::array<const char*, 3> kRaceRuleNames{"Free", "NPC", "TimeAttack"};
const std::array<const char*, 2> kSpeedUnitNames{"KPH", "MPH"};

// A template because the min/max pairs in the catalogue need not share one type; anything with
// readable min and max members fits. Both ends are stored as authored, without being compared
// here.
template <class Range>
void readRange(const Json& j, const char* key, Range& out, const std::string& where) {
    T::ReadObject(j, key, where, [&out](const Json& o, const std::string& at) {
        T::Read(o, "min", out.min, at);
        T::Read(o, "max", out.max, at);
    });
}

// Works in two passes over the same object: the first reads each known field into a throwaway
// variable just for the type check, the second copies the well-typed fields into a new object. The
// counter's own Deserialize then sees only that filtered copy.
void readCounter(const Json& j, const char* key, intItemData& out, const std::string& where) {
    T::ReadObject(j, key, where, [&out](const Json& o, const std::string& at) {
        // The counter reads its own authored fields; the kinds are checked here so a wrong one is named.
        std::string text;
        // Overwritten by each numeric field in turn and never used afterwards; only the check made
        // while reading matters.
        int number = 0;
        T::Read(o, "key", text, at);
        for (const char* field : {"default_", "max", "dayMaxTry", "chargeTime", "maxCharge"}) T::Read(o, field, number, at);
        Json clean = Json::object();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // "key" must be a string and every other field an integer, including names not in the
            // list above. For {"key": "coin", "max": "99", "chargeTime": 60} the copy keeps key
            // and chargeTime and drops max, because "99" is text. A fraction such as 1.5 is
            // dropped too.
            const bool good = it.key() == "key" ? it->is_string() : it->is_number_integer();
            if (good) clean[it.key()] = *it;
        }
        // Clean starts as an empty object, so the counter still receives a valid object when all
        // of its fields were rejected.
        out.Deserialize(clean);
    });
}

// Each group holds three race lists of the same type, so one loop pairs each JSON key with the
// address of its vector. Writing through the pointer fills the group itself; storing the vectors
// by value in the pairs would fill copies. A further list needs its pair here.
void readGroups(const Json& j, const char* key, std::vector<GameData::CampaignGroupData>& out, const std::string& where) {
    T::ReadArray(j, key, out, where, [](const Json& e, GameData::CampaignGroupData& g, const std::string& at) {
        for (auto [name, races] : {std::pair{"amateurs", &g.amateurs}, std::pair{"pros", &g.pros},
                                   std::pair{"championships", &g.championships}}) {
            T::ReadArray(e, name, *races, at,
                         [](const Json& r, GameData::CampaignData& race, const std::string& w) { race.Deserialize(r, w); });
        }
    });
}

// For item types that know how to read themselves: Item needs a Deserialize taking the JSON and
// the where text. Races and catalogue items both go through it.
template <class Item>
void readItems(const Json& j, const char* key, std::vector<Item>& out, const std::string& where) {
    T::ReadArray(j, key, out, where, [](const Json& e, Item& item, const std::string& at) { item.Deserialize(e, at); });
}
}  // namespace

// Loads on first use and keeps the result, so later calls return at once. The reference is set
// only after loading ends, so code that runs during the load must not call instance(): it would
// find the reference still empty and start another load.
GameData* GameData::instance() {
    auto& ref = registered();
    if (ref) return ref.get();
    GameData* asset = LoadAsset(ASSET_PATH);
    if (!asset) {
        engine::Debug::LogErrorFormat("[GameData] error: no asset at \"{}\"; an empty catalogue and campaign are used.",
                                      ASSET_PATH);
        // Ownership of the empty catalogue moves to Resources here, so the pointer has to be
        // fetched again through LoadAsset. Registering under the same path also lets other loads
        // of that path find the stand-by catalogue.
        engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameData>());
        asset = LoadAsset(ASSET_PATH);
    }
    ref = asset;
    return asset;
}

// Replaces whatever instance was set before. Passing null empties the reference, so the next
// instance() call goes back to loading the asset.
void GameData::AllocInstance(GameData* asset) { registered() = asset; }

void GameData::RaceData::Deserialize(const Json& j, const std::string& where) {
    T::Read(j, "title", title, where);
    T::Read(j, "level", level, where);
    // The member has a trailing underscore because class is a C++ keyword; the JSON key keeps the
    // plain word.
    T::Read(j, "class", class_, where);
    T::Read(j, "helmet", helmet, where);
    T::Read(j, "star", star, where);
    T::Read(j, "power", power, where);
    T::Read(j, "powerMin", powerMin, where);
    T::Read(j, "mapName", mapName, where);
    T::Read(j, "mapNameBanner", mapNameBanner, where);
    T::Read(j, "mapID", mapID, where);
    T::ReadEnum(j, "mapType", mapType, kMapTypeNames, where);
    T::ReadEnum(j, "raceMode", raceMode, kRaceModeNames, where);
    T::ReadEnum(j, "raceRule", raceRule, kRaceRuleNames, where);
    T::Read(j, "lapCount", lapCount, where);
    T::Read(j, "playerCount", playerCount, where);
    T::Read(j, "AIClass", AIClass, where);
    T::Read(j, "AILevel", AILevel, where);
    T::Read(j, "postfixForIOS", postfixForIOS, where);
}

void GameData::CampaignData::Deserialize(const Json& j, const std::string& where) {
    // The shared race fields sit flat in the same JSON object as the campaign ones, hence the same
    // j and where. The RaceData:: qualifier is required: without it the call would resolve to this
    // method and recurse without end.
    RaceData::Deserialize(j, where);
    T::Read(j, "rewardExperience", rewardExperience, where);
    T::Read(j, "reward1PositionCoin", reward1PositionCoin, where);
    T::Read(j, "reward2PositionCoin", reward2PositionCoin, where);
    T::Read(j, "reward3PositionCoin", reward3PositionCoin, where);
    T::Read(j, "rewardElsePositionCoin", rewardElsePositionCoin, where);
    T::Read(j, "rewardClearCoin", rewardClearCoin, where);
}

void GameData::PracticeData::Deserialize(const Json& j, const std::string& where) {
    RaceData::Deserialize(j, where);
    T::Read(j, "newProduct", newProduct, where);
}

void GameData::WorldRecordData::Deserialize(const Json& j, const std::string& where) {
    RaceData::Deserialize(j, where);
    T::Read(j, "newProduct", newProduct, where);
    T::Read(j, "googlePlayGamesID", googlePlayGamesID, where);
    T::Read(j, "appleGameCenterID", appleGameCenterID, where);
}

// Key names are part of the asset format and must match it exactly, including irregular ones such
// as "countrys" and "DEFAULT_RIDER_ID". A new field needs its own read here or it keeps its
// initial value.
void GameData::Deserialize(const Json& j) {
    const std::string where = "GameData";
    T::Read(j, "levelExperienceDatas", levelExperienceDatas, where);
    readGroups(j, "campaignGroupDatas", campaignGroupDatas, where);
    // Both generations of campaign groups share one layout and are kept in separate lists; neither
    // replaces the other here.
    readGroups(j, "campaignGroupDatasV2", campaignGroupDatasV2, where);
    readItems(j, "motorbikeDatas", motorbikeDatas, where);
    readItems(j, "riderDatas", riderDatas, where);
    readItems(j, "suitDatas", suitDatas, where);
    readItems(j, "helmetDatas", helmetDatas, where);
    T::Read(j, "motorbikeIcons", motorbikeIcons, where);
    T::Read(j, "motorCards", motorCards, where);
    T::Read(j, "helmetIcons", helmetIcons, where);
    T::Read(j, "suitIcons", suitIcons, where);
    T::Read(j, "defaultMotorID", defaultMotorID, where);
    T::Read(j, "DEFAULT_RIDER_ID", DEFAULT_RIDER_ID, where);
    T::Read(j, "defaultSuitID", defaultSuitID, where);
    T::Read(j, "defaultHelmetID", defaultHelmetID, where);
    T::Read(j, "defaultOilID", defaultOilID, where);
    T::Read(j, "defaultTireID", defaultTireID, where);
    // Two levels of arrays: each entry names a bike and carries its own list of decals. The inner
    // read gets the outer entry's at, so its where text continues from that entry.
    T::ReadArray(j, "decalStoreDatas", _decalStoreDatas, where,
                 [](const Json& e, DecalStoreData& d, const std::string& at) {
                     T::Read(e, "bikeID", d.bikeID, at);
                     T::ReadArray(e, "storeDatas", d.storeDatas, at,
                                  [](const Json& s, DecalStoreData::DecalData& decal, const std::string& w) {
                                      T::Read(s, "storeIcon", decal.storeIcon, w);
                                      T::Read(s, "rewardBanner", decal.rewardBanner, w);
                                      T::Read(s, "coin", decal.coin, w);
                                  });
                 });
    T::ReadArray(j, "motorbikeUpgradeSetupDatas", motorbikeUpgradeSetupDatas, where,
                 [](const Json& e, MotorbikeUpgradeSetupData& d, const std::string& at) {
                     T::Read(e, "class", d.class_, at);
                     T::Read(e, "beginSpeed", d.beginSpeed, at);
                     T::Read(e, "endSpeed", d.endSpeed, at);
                     T::Read(e, "beginTorque", d.beginTorque, at);
                     T::Read(e, "endTorque", d.endTorque, at);
                     T::Read(e, "beginCurve", d.beginCurve, at);
                     T::Read(e, "endCurve", d.endCurve, at);
                     T::Read(e, "beginBrake", d.beginBrake, at);
                     T::Read(e, "endBrake", d.endBrake, at);
                 });
    // A single object rather than a list, so no element is handed to the callback and it captures
    // this to reach the member.
    T::ReadObject(j, "gameSpeedData", where, [this](const Json& o, const std::string& at) {
        readRange(o, "torqueRange", gameSpeedData.torqueRange, at);
        T::Read(o, "maxTimeScale", gameSpeedData.maxTimeScale, at);
    });
    T::ReadArray(j, "mapAIBalanceDatas", mapAIBalanceDatas, where,
                 [](const Json& e, MapAIBalanceData& d, const std::string& at) {
                     T::Read(e, "mapName", d.mapName, at);
                     T::Read(e, "cornerTopSpeedOffset", d.cornerTopSpeedOffset, at);
                     T::Read(e, "topSpeedOffset", d.topSpeedOffset, at);
                     T::Read(e, "torqueOffset", d.torqueOffset, at);
                     T::Read(e, "curveResistanceOffset", d.curveResistanceOffset, at);
                     T::Read(e, "brakeTorqueOffset", d.brakeTorqueOffset, at);
                     T::Read(e, "customAIFollowData", d.customAIFollowData, at);
                 });
    T::ReadArray(j, "mapAIPositionBalanceDatas", mapAIPositionBalanceDatas, where,
                 [](const Json& e, MapAIPositionBalanceData& d, const std::string& at) {
                     T::Read(e, "name", d.name, at);
                     readRange(e, "upgrade", d.upgrade, at);
                 });
    readItems(j, "practiceDatas", practiceDatas, where);
    readItems(j, "worldRecordDatas", worldRecordDatas, where);
    T::ReadArray(j, "localizeDatas", localizeDatas, where, [](const Json& e, LocalizeData& d, const std::string& at) {
        T::Read(e, "language", d.language, at);
        T::Read(e, "showText", d.showText, at);
        T::ReadEnum(e, "speedUnit", d.speedUnit, kSpeedUnitNames, at);
        T::Read(e, "helpMailURL", d.helpMailURL, at);
    });
    T::Read(j, "countrys", countrys, where);
    T::Read(j, "sponsorSprites", sponsorSprites, where);
    T::Read(j, "miniMaps", miniMaps, where);
    T::Read(j, "mapBanners", mapBanners, where);
    T::Read(j, "androidMarketURL", androidMarketURL, where);
    T::Read(j, "defaultHelpMailURL", defaultHelpMailURL, where);
    T::Read(j, "defaultPrivacyPolicyURL", defaultPrivacyPolicyURL, where);
    T::Read(j, "defaultFacebookURL", defaultFacebookURL, where);
    T::ReadEnum(j, "defaultSpeedUnit", defaultSpeedUnit, kSpeedUnitNames, where);
    T::ReadArray(j, "practiceRewardDatas", practiceRewardDatas, where,
                 [](const Json& e, PracticeRewardData& d, const std::string& at) {
                     T::Read(e, "experience", d.experience, at);
                     T::Read(e, "coin", d.coin, at);
                     readRange(e, "upgradePiece", d.upgradePiece, at);
                     T::Read(e, "newRecordExperience", d.newRecordExperience, at);
                     T::Read(e, "newRecordCoin", d.newRecordCoin, at);
                     readRange(e, "newRecordUpgradePiece", d.newRecordUpgradePiece, at);
                 });
    T::ReadArray(j, "worldRecordRewardDatas", worldRecordRewardDatas, where,
                 [](const Json& e, WorldRecordRewardData& d, const std::string& at) {
                     T::Read(e, "name", d.name, at);
                     // The rank is a min/max range, so one reward entry can cover several ranks,
                     // for example min 2 and max 10.
                     readRange(e, "rank", d.rank, at);
                     T::Read(e, "oil", d.oil, at);
                 });
    T::ReadArray(j, "upgradePieceDatas", upgradePieceDatas, where,
                 [](const Json& e, UpgradePieceData& d, const std::string& at) {
                     T::Read(e, "name", d.name, at);
                     T::Read(e, "preshotSpriteName", d.preshotSpriteName, at);
                     T::Read(e, "preshotSpriteColor", d.preshotSpriteColor, at);
                     T::Read(e, "contents", d.contents, at);
                     readRange(e, "upgradePiece", d.upgradePiece, at);
                     T::Read(e, "advertise", d.advertise, at);
                     T::Read(e, "coin", d.coin, at);
                     T::Read(e, "oil", d.oil, at);
                 });
    T::ReadObject(j, "campaignETCRewardData", where, [this](const Json& o, const std::string& at) {
        // Here "oil" is a range, while the reward lists read it as a plain value and the top level
        // reads it as a counter object. The enclosing object decides which shape is expected.
        readRange(o, "oil", campaignETCRewardData.oil, at);
        T::Read(o, "oils", campaignETCRewardData.oils, at);
    });

    // At the top level "level", "coin" and "helmet" are counter objects with key and limits; the
    // same names inside races or rewards are plain fields.
    readCounter(j, "level", level, where);
    readCounter(j, "experience", experience, where);
    readCounter(j, "coin", coin, where);
    readCounter(j, "oil", oil, where);
    readCounter(j, "helmet", helmet, where);
    readCounter(j, "mileage", mileage, where);
    readCounter(j, "upgradeSpeedPiece", upgradeSpeedPiece, where);
    readCounter(j, "upgradeTorquePiece", upgradeTorquePiece, where);
    readCounter(j, "upgradeCurvePiece", upgradeCurvePiece, where);
    readCounter(j, "upgradeBrakePiece", upgradeBrakePiece, where);

    // Kept after the counter reads, so it works on the authored counters rather than on their
    // initial state.
    RefreshToday();

    // Comes last so that it checks the complete catalogue. A positive count is only logged: the
    // data read so far stays in place and loading carries on.
    const int problems = Validate();
    if (problems > 0)
        engine::Debug::LogErrorFormat("[GameData] the authored asset has {} problem(s); see the lines above.", problems);
}
