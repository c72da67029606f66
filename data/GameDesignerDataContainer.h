#pragma once
// The designers' balance tables in parsed form ("Vor/GDData"): bike statistics and prices, upgrade
// prices, campaign AI levels, power requirements and cash rewards, tournament rewards and the four
// power-formula weights. ParseData writes them into the campaign, the bike catalogue, the tournament
// rounds and the power formula; nothing of that is saved.
#include "foundation/DataAsset.h"

#include <vector>

class GameDesignerDataContainer : public DataAsset<GameDesignerDataContainer> {
public:
    class MapData {
    public:
        float aiLevel = 0;
        int powerRecommend = 0;
        int powerMin = 0;
    };
    class BikeStats {
    public:
        int prices = 0;
        int stars = 0;
        int level = 0;
        float topSpeed = 0, torque = 0, curve = 0, brake = 0;
        // The gain of one upgrade level.
        float u_topSpeed = 0, u_torque = 0, u_curve = 0, u_brake = 0;
    };
    class UpgradePrices {
    public:
        std::vector<int> price;  // cash per upgrade level, in order
    };
    class LevelReward {
    public:
        int reward1 = 0, reward2 = 0, reward3 = 0, rewardElse = 0;
        // Places 2, 3 and the rest get 90 %, 80 % and 50 % of the base, rounded up.
        void SetReward(int baseReward);
    };
    class TournamentSetting {
    public:
        static constexpr int REWARD_COUNT = 6;
        int levelToUnLock = 0;
        std::vector<int> rewardItems = std::vector<int>(REWARD_COUNT, 0);
        std::vector<int> rewardNoItems = std::vector<int>(REWARD_COUNT, 0);
        int helmetGID = 0, helmetCID = 0, suitGID = 0, suitCID = 0;
    };

    static constexpr const char* ASSET_PATH = "Vor/GDData";
    // The shipped tables; empty tables (logged) when the asset is missing.
    static GameDesignerDataContainer* instance();

    std::vector<float> powerConfigs;
    BikeStats aiStats;  // kept for the designers; nothing reads it
    std::vector<MapData> mapLevels;
    std::vector<BikeStats> bikeStats;
    std::vector<UpgradePrices> upgradePrices;
    std::vector<LevelReward> levelReward;
    std::vector<TournamentSetting> tournamentRewards;

    // Applies the tables. A table without rows, or too few rows for what it must fill, leaves
    // that part as it is with a log line.
    void ParseData();

    void Deserialize(const engine::Json& json) override;
    engine::Json ToJson() const;

private:
    void ParseCampaign();
    void ParseBikes();
    void ParseTournaments();
    void ParsePower();
};
