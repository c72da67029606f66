#pragma once
// The catalogue record of a bike: its statistics, upgrade gains and upgrade prices.
#include "data/CatalogItemData.h"

#include <vector>

class MotorbikeController;
class MotorbikeCustomizer;

class MotorbikeData : public CatalogItemData {
public:
    enum class MotorbikeType : int { None = 0, Scooter, Touring, Adventure, Cruiser, SuperSport, Sport, DualSport };
    // How the garage sells a bike: for cash, or not at all (given by rewards and events).
    enum class BuyType : int { CASH = 0, NOT_FOR_SALE = 1 };

    // The price of one upgrade step.
    class UpgradeRequired {
    public:
        int piece = 1;
        int coin = 1;
        int Coin() const { return coin; }
        void SetCoin(int c) { coin = c; }
    };

    // Computer riders spread a full upgrade over this many levels.
    static constexpr int AI_UPGRADE_STEPS = 15;

    MotorbikeData();

    bool available = true;
    BuyType buyType = BuyType::CASH;
    MotorbikeController* controller = nullptr;  // the bike model on the template, bound when it is built
    MotorbikeCustomizer* customizer = nullptr;
    MotorbikeType type = MotorbikeType::None;
    int tier = 0;
    std::string engineType, frontTireType, rearTireType;
    int engineSize = 0;
    int defaultEngineOilID = -1, defaultTireID = -1;
    std::vector<int> usableEngineOilIDs, usableTireIDs;
    float speed = 0, torque = 0, curve = 0, brake = 0;
    float upgradeSpeed = 0, upgradeTorque = 0, upgradeCurve = 0, upgradeBrake = 0;
    std::vector<UpgradeRequired> upgradeRequireds;
    float baseSpeedPoint = 0, baseTorquePoint = 0, baseCurvePoint = 0, baseBrakePoint = 0;

    // The gain of a statistic at an upgrade level. For the player (`user`), `value` is the gain per
    // level over the bike's own steps; for computer riders it is the gain of a full upgrade spread
    // over 15 levels. With `limit`, levels at or below 0 give nothing and levels past the last step
    // give `value` itself.
    float GetUpgradeValue(float value, float level, bool limit, bool user) const;

    void Deserialize(const engine::Json& json, const std::string& where) override;
};
