/*
 * Holds the designers' balance tables and copies them over the values of the running game.
 * Deserialize fills the tables from JSON, ToJson writes them back under the same keys, and
 * ParseData hands them to the campaign races, the bikes, the tournaments and the power formula.
 * Rows are matched to their targets by position, so row order matters. ParseData changes only
 * races, bikes and tournaments that already exist, so those have to be set up before it runs.
 * Where a table is missing or too short, a message is logged or the last row is reused, depending
 * on the table.
 */
#include "data/GameDesignerDataContainer.h"

#include "data/DataJsonTool.h"
#include "data/GameData.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "screens/UI_Shop.h"
#include "vehicle/PowerHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
constexpr const char* kWhere = "GDData";

// With three rows, index 1 gives row 1 and index 7 gives row 2. The list must not be empty: size()
// - 1 would wrap to the largest size_t and the index would run past the end. Callers check for
// that first.
template <class T>
const T& RowOrLast(const std::vector<T>& rows, std::size_t i) {
    return rows[std::min(i, rows.size() - 1)];
}

int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

// The shortest text that reads back as the same float, so the asset file shows 39.6, not 39.599998.
double Shortest(float value) {
    // to_chars writes no terminator, but strtod needs one. The shortest form of a float takes
    // about 15 characters, as in -1.1754944e-38, so the buffer has room for it.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // On failure the float is simply widened, which keeps the value but may show the long digits.
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(text, nullptr);
}

std::vector<double> Shortest(const std::vector<float>& values) {
    std::vector<double> out;
    for (float v : values) out.push_back(Shortest(v));
    return out;
}
}  // namespace

GameDesignerDataContainer* GameDesignerDataContainer::instance() {
    // If the asset is missing, an empty container is registered under the same path, so the second
    // LoadAsset and later calls have something to find. With its empty tables, the Parse functions
    // leave the game's values alone.
    if (auto* d = LoadAsset(ASSET_PATH)) return d;
    engine::Debug::LogWarningFormat("[GDData] no asset at \"{}\"; the designer tables are empty.", ASSET_PATH);
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameDesignerDataContainer>());
    return LoadAsset(ASSET_PATH);
}

// Shares are rounded up to whole coins: a base of 15 gives 15, 14 (from 13.5), 12 and 8 (from
// 7.5).
void GameDesignerDataContainer::LevelReward::SetReward(int baseReward) {
    const float base = static_cast<float>(baseReward);
    reward1 = baseReward;
    reward2 = CeilToInt(base * 0.9f);
    reward3 = CeilToInt(base * 0.8f);
    rewardElse = CeilToInt(base * 0.5f);
}

// ---- applying ---------------------------------------------------------------------------------------

void GameDesignerDataContainer::ParseData() {
    // The four steps write to separate targets, and one that gives up early does not hold back the
    // others.
    ParseCampaign();
    ParseBikes();
    ParseTournaments();
    ParsePower();
}

void GameDesignerDataContainer::ParseCampaign() {
    VeskManager* manager = VeskManager::Instance.get();
    if (!manager) {
        engine::Debug::LogWarning("[GDData] no game manager: the campaign levels keep their values.");
        return;
    }
    // Both tables are needed, because RowOrLast below cannot take an empty list.
    if (mapLevels.empty() || levelReward.empty()) {
        engine::Debug::LogError("[GDData] error: the AI Map Level or Level Reward table has no rows; the campaign "
                                "levels keep their values.");
        return;
    }
    for (int id = 0; id < manager->RaceDataCount(); ++id) {
        GameData::CampaignData* race = manager->GetRaceData(id);
        if (!race) continue;
        // Races beyond the end of a table share its last row: with 50 rows, races 50 and up all
        // use row 49. The two tables may differ in length, as each is clamped on its own.
        const MapData& m = RowOrLast(mapLevels, static_cast<std::size_t>(id));
        const LevelReward& w = RowOrLast(levelReward, static_cast<std::size_t>(id));
        race->AILevel = m.aiLevel;
        race->power = m.powerRecommend;
        race->powerMin = m.powerMin;
        race->reward1PositionCoin = w.reward1;
        race->reward2PositionCoin = w.reward2;
        race->reward3PositionCoin = w.reward3;
        race->rewardElsePositionCoin = w.rewardElse;
    }
}

void GameDesignerDataContainer::ParseBikes() {
    auto& bikes = GameData::instance()->motorbikeDatas;
    if (bikeStats.empty())
        engine::Debug::LogError("[GDData] error: the Bike Stats table has no rows; the bikes keep their values.");
    else if (upgradePrices.empty())
        engine::Debug::LogError("[GDData] error: the Upgrade Price table has no rows; the bikes keep their upgrade prices.");
    // Unlike the campaign levels, bikes past the last stats row do not reuse it; they keep their
    // values. With no stats rows the count is 0 and the loop does not run.
    const std::size_t count = std::min(bikes.size(), bikeStats.size());
    for (std::size_t i = 0; i < count; ++i) {
        MotorbikeData& bike = bikes[i];
        const BikeStats& s = bikeStats[i];
        bike.speed = s.topSpeed;
        bike.torque = s.torque;
        // The table's curve figures are scaled by the shop's factor, here and for the upgrade
        // below, while the other stats are copied unchanged. Both curve values need the same
        // factor to stay in one unit.
        bike.curve = s.curve * UI_Shop::SHOW_CURVE_DIV;
        bike.brake = s.brake;
        bike.upgradeSpeed = s.u_topSpeed;
        bike.upgradeTorque = s.u_torque;
        bike.upgradeCurve = s.u_curve * UI_Shop::SHOW_CURVE_DIV;
        bike.upgradeBrake = s.u_brake;
        bike.coin = s.prices;
        bike.tier = s.stars;
        // Tested after the stats are set, so a missing price table costs a bike only its new
        // upgrade prices.
        if (upgradePrices.empty()) continue;
        // Emptied first, so that applying the tables again does not append a second set. Each
        // price becomes one upgrade step, in table order, that costs coins and no pieces.
        bike.upgradeRequireds.clear();
        for (int price : RowOrLast(upgradePrices, i).price) {
            MotorbikeData::UpgradeRequired required;
            required.piece = 0;
            required.coin = price;
            bike.upgradeRequireds.push_back(required);
        }
    }
}

void GameDesignerDataContainer::ParseTournaments() {
    auto& groups = TournamentGameData::Instance()->tournamentGroups;
    if (tournamentRewards.size() < groups.size())
        engine::Debug::LogErrorFormat("[GDData] error: {} tournament reward rows for {} tournaments; the others keep "
                                      "their values.",
                                      tournamentRewards.size(), groups.size());
    // Tournaments without a row of their own keep their values, as the message above says.
    const std::size_t count = std::min(groups.size(), tournamentRewards.size());
    for (std::size_t i = 0; i < count; ++i) {
        TournamentData& group = groups[i];
        const TournamentSetting& t = tournamentRewards[i];
        // Set before the rounds are looked at, so it applies even to a tournament that has none.
        group.minLevelRequired = t.levelToUnLock;
        if (group.rounds.size() < 2)
            engine::Debug::LogErrorFormat("[GDData] error: tournament {} has {} rounds; its rewards are set only for "
                                          "the rounds it has.",
                                          i, group.rounds.size());
        if (group.rounds.empty()) continue;
        // The first round gives the helmet and takes both coin lists straight from the table. The
        // second gives the suit and derives its coins from the same lists. Later rounds are not
        // touched.
        TournamentRoundData& first = group.rounds[0];
        first.extraReward = {TournamentRoundData::RewardType::Helmet, t.helmetGID, t.helmetCID};
        first.hasExtraReward = true;
        first.rewardCoinPosition = t.rewardItems;
        first.rewardCoinPositionNoExtra = t.rewardNoItems;
        if (group.rounds.size() < 2) continue;
        TournamentRoundData& second = group.rounds[1];
        second.extraReward = {TournamentRoundData::RewardType::Suit, t.suitGID, t.suitCID};
        second.hasExtraReward = true;
        // Both lists are cleared because they are filled by appending; otherwise a repeated call
        // would make them longer each time.
        second.rewardCoinPosition.clear();
        // With the extra reward the second round pays double, so 100 becomes 200. Without it, the
        // loop below pays five twelfths rounded up: 120 gives 50, and 100 gives 42 (from 41.67).
        for (int amount : t.rewardItems) second.rewardCoinPosition.push_back(amount * 2);
        second.rewardCoinPositionNoExtra.clear();
        for (int amount : t.rewardNoItems)
            second.rewardCoinPositionNoExtra.push_back(CeilToInt(static_cast<float>(5 * amount) / 12.0f));
    }
}

void GameDesignerDataContainer::ParsePower() {
    // The weights are told apart only by position: speed, acceleration, curve, brake. Deserialize
    // leaves out entries that are not numbers, which shifts the ones behind them, so a list of any
    // other length is refused as a whole.
    if (powerConfigs.size() != 4) {
        engine::Debug::LogWarningFormat("[GDData] {} power weights instead of 4; the power formula keeps its weights.",
                                        powerConfigs.size());
        return;
    }
    PowerHelper::SpeedConfig = powerConfigs[0];
    PowerHelper::AccelConfig = powerConfigs[1];
    PowerHelper::CurveConfig = powerConfigs[2];
    PowerHelper::BrakeConfig = powerConfigs[3];
}

// ---- the asset file ---------------------------------------------------------------------------------

namespace {
using T = DataJsonTool;

// Serves both the single aiStats object and each row of bikeStats. The keys have to stay the same
// as in StatsJson.
void ReadStats(const engine::Json& o, GameDesignerDataContainer::BikeStats& s, const std::string& at) {
    T::Read(o, "prices", s.prices, at);
    T::Read(o, "stars", s.stars, at);
    T::Read(o, "level", s.level, at);
    T::Read(o, "topSpeed", s.topSpeed, at);
    T::Read(o, "torque", s.torque, at);
    T::Read(o, "curve", s.curve, at);
    T::Read(o, "brake", s.brake, at);
    T::Read(o, "u_topSpeed", s.u_topSpeed, at);
    T::Read(o, "u_torque", s.u_torque, at);
    T::Read(o, "u_curve", s.u_curve, at);
    T::Read(o, "u_brake", s.u_brake, at);
}

// Only the float fields go through Shortest; prices, stars and level are written as they are.
engine::Json StatsJson(const GameDesignerDataContainer::BikeStats& s) {
    return {{"prices", s.prices},
            {"stars", s.stars},
            {"level", s.level},
            {"topSpeed", Shortest(s.topSpeed)},
            {"torque", Shortest(s.torque)},
            {"curve", Shortest(s.curve)},
            {"brake", Shortest(s.brake)},
            {"u_topSpeed", Shortest(s.u_topSpeed)},
            {"u_torque", Shortest(s.u_torque)},
            {"u_curve", Shortest(s.u_curve)},
            {"u_brake", Shortest(s.u_brake)}};
}
}  // namespace

void GameDesignerDataContainer::Deserialize(const engine::Json& j) {
    // Without such an array the weights already held stay. With one they are replaced, even by an
    // empty list, which ParsePower then turns down.
    if (const auto it = j.find("powerConfigs"); it != j.end() && it->is_array()) {
        powerConfigs.clear();
        for (const auto& v : *it) {
            if (v.is_number()) powerConfigs.push_back(v.get<float>());
            else T::Complain(std::string(kWhere) + ".powerConfigs", "holds a value that is not a number; it is left out");
        }
    }
    T::ReadObject(j, "aiStats", kWhere, [this](const engine::Json& o, const std::string& at) { ReadStats(o, aiStats, at); });
    T::ReadArray(j, "mapLevels", mapLevels, kWhere, [](const engine::Json& o, MapData& m, const std::string& at) {
        T::Read(o, "aiLevel", m.aiLevel, at);
        T::Read(o, "powerRecommend", m.powerRecommend, at);
        T::Read(o, "powerMin", m.powerMin, at);
    });
    // ReadStats already has the parameters a row reader needs, so it is passed without a lambda.
    T::ReadArray(j, "bikeStats", bikeStats, kWhere, ReadStats);
    T::ReadArray(j, "upgradePrices", upgradePrices, kWhere,
                 [](const engine::Json& o, UpgradePrices& p, const std::string& at) { T::Read(o, "price", p.price, at); });
    T::ReadArray(j, "levelReward", levelReward, kWhere, [](const engine::Json& o, LevelReward& w, const std::string& at) {
        T::Read(o, "reward1", w.reward1, at);
        T::Read(o, "reward2", w.reward2, at);
        T::Read(o, "reward3", w.reward3, at);
        T::Read(o, "rewardElse", w.rewardElse, at);
    });
    T::ReadArray(j, "tournamentRewards", tournamentRewards, kWhere,
                 [](const engine::Json& o, TournamentSetting& t, const std::string& at) {
                     T::Read(o, "levelToUnLock", t.levelToUnLock, at);
                     T::Read(o, "rewardItems", t.rewardItems, at);
                     T::Read(o, "rewardNoItems", t.rewardNoItems, at);
                     T::Read(o, "helmetGID", t.helmetGID, at);
                     T::Read(o, "helmetCID", t.helmetCID, at);
                     T::Read(o, "suitGID", t.suitGID, at);
                     T::Read(o, "suitCID", t.suitCID, at);
                 });
}

// Writes every key that Deserialize reads, so the output can be loaded again. A new field has to
// be added in both places.
engine::Json GameDesignerDataContainer::ToJson() const {
    engine::Json j;
    j["powerConfigs"] = Shortest(powerConfigs);
    j["aiStats"] = StatsJson(aiStats);
    // Started as an explicit array so that an empty table appears as []; with push_back alone its
    // key would be missing from the file. The tables below do the same.
    j["mapLevels"] = engine::Json::array();
    for (const auto& m : mapLevels)
        j["mapLevels"].push_back({{"aiLevel", Shortest(m.aiLevel)}, {"powerRecommend", m.powerRecommend}, {"powerMin", m.powerMin}});
    j["bikeStats"] = engine::Json::array();
    for (const auto& s : bikeStats) j["bikeStats"].push_back(StatsJson(s));
    j["upgradePrices"] = engine::Json::array();
    for (const auto& p : upgradePrices) j["upgradePrices"].push_back({{"price", p.price}});
    j["levelReward"] = engine::Json::array();
    // All four amounts are written, not just the base, so a row whose shares were set by hand
    // keeps them and is not recalculated by SetReward.
    for (const auto& w : levelReward)
        j["levelReward"].push_back(
            {{"reward1", w.reward1}, {"reward2", w.reward2}, {"reward3", w.reward3}, {"rewardElse", w.rewardElse}});
    j["tournamentRewards"] = engine::Json::array();
    for (const auto& t : tournamentRewards)
        j["tournamentRewards"].push_back({{"levelToUnLock", t.levelToUnLock},
                                          {"rewardItems", t.rewardItems},
                                          {"rewardNoItems", t.rewardNoItems},
                                          {"helmetGID", t.helmetGID},
                                          {"helmetCID", t.helmetCID},
                                          {"suitGID", t.suitGID},
                                          {"suitCID", t.suitCID}});
    return j;
}
