// Power ratings of owned bikes.
#include "data/GameData.h"
#include "vehicle/PowerHelper.h"

#include <gtest/gtest.h>

namespace {

// Checks the power rating of an owned bike against sums worked out by hand. SampleBike supplies
// the record: 2 x 181 + 40 + 416 / 10 + 31.7 = 475.3 without upgrades, the base of the expected
// values. The tests then vary levels, extra levels and the missing record.
MotorbikeData SampleBike() {
    MotorbikeData d;
    d.speed = 181;
    d.torque = 40;
    d.curve = 416;
    d.brake = 31.7f;
    d.upgradeSpeed = 8;
    d.upgradeTorque = 2;
    d.upgradeCurve = 20;
    d.upgradeBrake = 1;
    d.upgradeRequireds.resize(5);
    return d;
}

TEST(PowerHelper, RatesOwnedBikesWithTheirLevelsCappedAtFive) {
    MotorbikeData d = SampleBike();
    GameData::PurchaseMotorbike bike;
    bike.data = &d;
    EXPECT_NEAR(PowerHelper::GetPower(bike), 475.3f, 1e-3);
    EXPECT_NEAR(PowerHelper::GetPowerExtra(bike, 0, 0, 0, 0), PowerHelper::GetPower(bike), 1e-4);

    // Levels outside 0 to 5 are clamped: the row of nines rates like the row of fives, and
    // negative levels add nothing.
    struct Case {
        int speed, torque, curve, brake;
        float expected;
    };
    // Each level adds its step: 2 x 8 per speed level, 2 per torque level, 20/10 per grip level, 1 per brake.
    const Case cases[] = {
        {1, 0, 0, 0, 475.3f + 16},  {0, 1, 1, 1, 475.3f + 2 + 2 + 1}, {5, 5, 5, 5, 475.3f + 80 + 10 + 10 + 5},
        {9, 9, 9, 9, 475.3f + 105}, {-3, -1, -7, -2, 475.3f},
    };
    for (const auto& c : cases) {
        bike.upgradeSpeedLevel = c.speed;
        bike.upgradeTorqueLevel = c.torque;
        bike.upgradeCurveLevel = c.curve;
        bike.upgradeBrakeLevel = c.brake;
        EXPECT_NEAR(PowerHelper::GetPower(bike), c.expected, 1e-3) << c.speed << " " << c.torque;
    }
    bike.upgradeSpeedLevel = bike.upgradeTorqueLevel = bike.upgradeCurveLevel = bike.upgradeBrakeLevel = 3;
    // Extra levels are added to the owned 3 before the cap: speed 5 gives 80, torque 12 becomes 5
    // and gives 10, grip 3 gives 6, brake 4 gives 4.
    EXPECT_NEAR(PowerHelper::GetPowerExtra(bike, 2, 9, 0, 1), 475.3f + 80 + 10 + 6 + 4, 1e-3);
    // The maximum does not depend on the present levels, which are still 3.
    EXPECT_NEAR(PowerHelper::GetMaxPower(bike), 475.3f + 105, 1e-3);
    EXPECT_FALSE(PowerHelper::IsFullyUpgraded(bike));
    bike.upgradeSpeedLevel = bike.upgradeTorqueLevel = bike.upgradeCurveLevel = bike.upgradeBrakeLevel = 5;
    EXPECT_TRUE(PowerHelper::IsFullyUpgraded(bike));
    EXPECT_TRUE(PowerHelper::IsMaxLevel(5));
    EXPECT_FALSE(PowerHelper::IsMaxLevel(4));
}

TEST(PowerHelper, ABikeRecordWithoutItsCatalogueEntryRatesZero) {
    // The record's data pointer is left unset, and the rating must be 0 instead of following it.
    GameData::PurchaseMotorbike bike;
    EXPECT_EQ(PowerHelper::GetPower(bike), 0);
    EXPECT_EQ(PowerHelper::GetMaxPower(bike), 0);
}

}  // namespace
