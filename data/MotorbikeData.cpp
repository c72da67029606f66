/*
 * Fills a bike's catalogue record from JSON and works out what an upgrade level adds to a
 * statistic. Deserialize lets CatalogItemData take its share of the object first, then reads the
 * bike's own keys, with `where` handed on to the readers as the place of the record. The length of
 * upgradeRequireds is both the price list and the player's step count in GetUpgradeValue, so
 * changing the list also moves the limit there.
 */
#include "data/MotorbikeData.h"

#include "data/DataJsonTool.h"

#include <array>

// Fifteen default entries of one piece and one coin each, so a bike that was never deserialized
// still has 15 player steps.
MotorbikeData::MotorbikeData() : upgradeRequireds(15) {}

float MotorbikeData::GetUpgradeValue(float value, float level, bool limit, bool user) const {
    const int steps = user ? static_cast<int>(upgradeRequireds.size()) : AI_UPGRADE_STEPS;
    if (limit) {
        if (level <= 0) return 0;
        if (static_cast<int>(level) > steps) return value;
    }
    if (user) return value * level;
    // A full gain of 30 at level 5 gives 30 / 15 * 5 = 10; for the player a gain of 2 per level
    // gives the same 10 at level 5.
    return (value / static_cast<float>(AI_UPGRADE_STEPS)) * level;
}

void MotorbikeData::Deserialize(const engine::Json& j, const std::string& where) {
    using T = DataJsonTool;
    CatalogItemData::Deserialize(j, where);
    // Listed in the order of MotorbikeType's values: "Scooter" stands at index 1, as Scooter is 1.
    static const std::array<const char*, 8> typeNames{"None",    "Scooter",    "Touring", "Adventure",
                                                      "Cruiser", "SuperSport", "Sport",   "DualSport"};
    T::Read(j, "available", available, where);
    T::ReadEnum(j, "type", type, typeNames, where);
    static const std::array<const char*, 2> buyTypeNames{"CASH", "NOT_FOR_SALE"};
    T::ReadEnum(j, "buyType", buyType, buyTypeNames, where);
    T::Read(j, "tier", tier, where);
    T::Read(j, "engineType", engineType, where);
    T::Read(j, "frontTireType", frontTireType, where);
    T::Read(j, "rearTireType", rearTireType, where);
    T::Read(j, "engineSize", engineSize, where);
    T::Read(j, "defaultEngineOilID", defaultEngineOilID, where);
    T::Read(j, "defaultTireID", defaultTireID, where);
    T::Read(j, "usableEngineOilIDs", usableEngineOilIDs, where);
    T::Read(j, "usableTireIDs", usableTireIDs, where);
    T::Read(j, "speed", speed, where);
    T::Read(j, "torque", torque, where);
    T::Read(j, "curve", curve, where);
    T::Read(j, "brake", brake, where);
    T::Read(j, "upgradeSpeed", upgradeSpeed, where);
    T::Read(j, "upgradeTorque", upgradeTorque, where);
    T::Read(j, "upgradeCurve", upgradeCurve, where);
    T::Read(j, "upgradeBrake", upgradeBrake, where);
    T::ReadArray(j, "upgradeRequireds", upgradeRequireds, where,
                 [](const engine::Json& e, UpgradeRequired& r, const std::string& at) {
                     T::Read(e, "piece", r.piece, at);
                     T::Read(e, "coin", r.coin, at);
                 });
    T::Read(j, "baseSpeedPoint", baseSpeedPoint, where);
    T::Read(j, "baseTorquePoint", baseTorquePoint, where);
    T::Read(j, "baseCurvePoint", baseCurvePoint, where);
    T::Read(j, "baseBrakePoint", baseBrakePoint, where);
}
