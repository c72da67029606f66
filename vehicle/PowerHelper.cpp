/*
 * Rates a bike by turning its speed, torque, curve and brake into one weighted sum. Owned bikes go
 * through Rate, which adds capped upgrades to the catalogue values; the extra-level and maximum
 * ratings differ only in the levels they hand to it. A bike in a race that is not the player's is
 * rated from its live totals, which means changing its balance for a moment and restoring it.
 */
#include "vehicle/PowerHelper.h"

#include "screens/UI_Shop.h"
#include "vehicle/MotorbikeController.h"

#include <algorithm>

// With the default weights and a divisor of 10, speed 100, torque 50, curve 200 and brake 30 give
// 200 + 50 + 20 + 30 = 300.
float PowerHelper::GetPower(float maxSpeed, float speedBoost, float turn, float brake) {
    return SpeedConfig * maxSpeed + AccelConfig * speedBoost + CurveConfig * turn / UI_Shop::SHOW_CURVE_DIV +
           BrakeConfig * brake;
}

float PowerHelper::Rate(const MotorbikeData& d, int speedLevel, int torqueLevel, int curveLevel, int brakeLevel) {
    auto stat = [&](float base, float step, int level) {
        // The cap applies after an extra was added: owned level 4 plus extra 3 is looked up as
        // level 5, not 7.
        return base + d.GetUpgradeValue(step, static_cast<float>(std::min(level, MAX_UPGRADE_LEVEL)), true, true);
    };
    return GetPower(stat(d.speed, d.upgradeSpeed, speedLevel), stat(d.torque, d.upgradeTorque, torqueLevel),
                    stat(d.curve, d.upgradeCurve, curveLevel), stat(d.brake, d.upgradeBrake, brakeLevel));
}

float PowerHelper::GetPower(const GameData::PurchaseMotorbike& bike) {
    if (!bike.data) return 0;
    return Rate(*bike.data, bike.upgradeSpeedLevel, bike.upgradeTorqueLevel, bike.upgradeCurveLevel,
                bike.upgradeBrakeLevel);
}

float PowerHelper::GetPowerExtra(const GameData::PurchaseMotorbike& bike, int extraSpeedLevel, int extraTorqueLevel,
                                 int extraTurnLevel, int extraBrakeLevel) {
    if (!bike.data) return 0;
    return Rate(*bike.data, bike.upgradeSpeedLevel + extraSpeedLevel, bike.upgradeTorqueLevel + extraTorqueLevel,
                bike.upgradeCurveLevel + extraTurnLevel, bike.upgradeBrakeLevel + extraBrakeLevel);
}

float PowerHelper::GetMaxPower(const GameData::PurchaseMotorbike& bike) {
    if (!bike.data) return 0;
    return Rate(*bike.data, MAX_UPGRADE_LEVEL, MAX_UPGRADE_LEVEL, MAX_UPGRADE_LEVEL, MAX_UPGRADE_LEVEL);
}

bool PowerHelper::IsFullyUpgraded(const GameData::PurchaseMotorbike& bike) {
    return IsMaxLevel(bike.upgradeSpeedLevel) && IsMaxLevel(bike.upgradeTorqueLevel) &&
           IsMaxLevel(bike.upgradeCurveLevel) && IsMaxLevel(bike.upgradeBrakeLevel);
}

float PowerHelper::GetPower(MotorbikeController& bike) {
    if (bike.user) {
        // A player's bike without catalogue data or without an owned record rates as 0.
        GameData::PurchaseMotorbike* owned = bike.data ? GameData::instance()->GetPurchaseMotorbike(bike.data->ID) : nullptr;
        return owned ? GetPower(*owned) : 0.0f;
    }
    // The eased balance is rated and then put back, so a rating changes nothing on the bike.
    const float statsModifier = bike.statsModifier, modifier = bike.speed.modifier;
    const float accelExtra = bike.accelExtra, extraSpeed = bike.speed.extraSpeed;
    const float scratch = bike.v ? bike.v->a : 0.0f;
    // The fields must be saved before these two calls and restored only after the totals are read,
    // since the rating is taken from the eased values.
    bike.SetExtraValue(0, false);
    bike.SetModifier(0, false);
    const float power = GetPower(bike.speed.totalTop(), bike.TotalTorque(0), bike.totalCurveResistance(),
                                 bike.TotalBrakeTorque(0));
    bike.statsModifier = statsModifier;
    bike.speed.modifier = modifier;
    bike.accelExtra = accelExtra;
    bike.speed.extraSpeed = extraSpeed;
    if (bike.v) bike.v->a = scratch;
    return power;
}
