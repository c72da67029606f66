#pragma once
// A bike's four statistics condensed into one "power" number, as the garage, the upgrade panel,
// the lobby and the analytics show or report it.
#include "data/GameData.h"

class MotorbikeController;

class PowerHelper {
public:
    static inline float SpeedConfig = 2;
    static inline float AccelConfig = 1;
    static inline float CurveConfig = 1;
    static inline float BrakeConfig = 1;
    static constexpr int MAX_UPGRADE_LEVEL = 5;

    // SpeedConfig x speed + AccelConfig x torque + CurveConfig x grip / 10 + BrakeConfig x brake.
    static float GetPower(float maxSpeed, float speedBoost, float turn, float brake);
    // An owned bike: each statistic its catalogue base plus its upgrade at the owned level (at most 5).
    static float GetPower(const GameData::PurchaseMotorbike& bike);
    // As GetPower with each level raised by its extra, still at most 5.
    static float GetPowerExtra(const GameData::PurchaseMotorbike& bike, int extraSpeedLevel, int extraTorqueLevel,
                               int extraTurnLevel, int extraBrakeLevel);
    // A bike in a race: the player's from its owned record, any other from its live statistics
    // with its balance eased one step toward 0. Reading the rating leaves the bike as it was.
    static float GetPower(MotorbikeController& controller);
    // Every level at 5.
    static float GetMaxPower(const GameData::PurchaseMotorbike& bike);

    static bool IsMaxLevel(int level) { return level >= MAX_UPGRADE_LEVEL; }
    static bool IsFullyUpgraded(const GameData::PurchaseMotorbike& bike);

private:
    static float Rate(const MotorbikeData& data, int speedLevel, int torqueLevel, int curveLevel, int brakeLevel);
};
