// Power ratings of the catalogue's bikes and of bikes in a race.
#include "BikeRig.h"

#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Time.h"
#include "vehicle/PowerHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Checks ratings on real data: the catalogue's bikes at each upgrade level, a computer bike in a
// race and the player's bike. The first test walks the catalogue and compares the tiers' means.
// The other two set up a racer and show that the source differs: a computer bike is rated from its
// live, balanced stats, the player's from the owned record.
TEST(PowerRating, TheCataloguesBikesRateHigherByTierAndWithEveryUpgrade) {
    engine::testing::TestWorld tw;
    std::map<int, std::pair<float, int>> byTier;  // sum and count of the unupgraded ratings
    int rated = 0;
    // Taken by reference because the owned record keeps a pointer to the entry.
    for (MotorbikeData& d : GameData::instance()->motorbikeDatas) {
        GameData::PurchaseMotorbike bike;
        bike.data = &d;
        float last = PowerHelper::GetPower(bike);
        const float base = last;
        for (int level = 1; level <= 5; ++level) {
            bike.upgradeSpeedLevel = bike.upgradeTorqueLevel = bike.upgradeCurveLevel = bike.upgradeBrakeLevel = level;
            const float power = PowerHelper::GetPower(bike);
            EXPECT_GT(power, last) << d.name << " level " << level;
            last = power;
        }
        EXPECT_FLOAT_EQ(last, PowerHelper::GetMaxPower(bike)) << d.name;
        EXPECT_TRUE(PowerHelper::IsFullyUpgraded(bike));
        // A tier seen for the first time starts at a sum and count of 0, and the references write
        // straight into the map.
        auto& [sum, count] = byTier[d.tier];
        sum += base;
        ++count;
        ++rated;
    }
    // Without these minimums an empty catalogue or a single tier would pass with nothing compared.
    ASSERT_GE(rated, 10);
    ASSERT_GE(byTier.size(), 2u);
    float previous = 0;
    // The map is ordered by tier, so each mean is compared with the next lower tier's. Means are
    // used because tiers may hold different numbers of bikes.
    for (const auto& [tier, total] : byTier) {
        const float mean = total.first / static_cast<float>(total.second);
        EXPECT_GT(mean, previous) << "tier " << tier;
        previous = mean;
    }
}

TEST(PowerRating, AComputerBikeIsRatedFromItsLiveStatsWithItsBalanceEasedAndIsLeftAsItWas) {
    engine::testing::TestWorld tw{1.0f / 60.0f};
    bikerig::FlatRoad();
    bikerig::Racer racer;
    racer.SetUp("Street300", false);
    tw.Step();
    MotorbikeController* b = racer.bike;
    // At 1/60 this is about 0.033, the share by which the rating moves each balance value toward
    // 0.
    const float a = std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    ASSERT_GT(a, 0.0f);
    // 2 x top + torque + grip / 10 + brake of the computer bike's 181, 40, 416 and 31.7, with the
    // balance one step nearer 0.
    auto expected = [a](float k0, float m0, float extra0, float extraSpeed0, float torqueOffset) {
        const float k = k0 - k0 * a, m = m0 - m0 * a, extra = extra0 - extra0 * a, extraSpeed = extraSpeed0 - extraSpeed0 * a;
        // Above 1 the grip factor grows as 2 x k squared: 1.2 eases to 1.16 and gives about 2.69.
        // Grip is then held at 400 or more, so it adds at least 40 to the rating.
        const float curveK = k > 1 ? 2 * k * k : k;
        return 2 * (181 + extraSpeed) * m + k * (40 + torqueOffset + extra) +
               std::max(curveK * (416 + 10 * extra), 400.0f) / 10 + k * (31.7f + extra);
    };
    // With neutral balance both factors ease from 1 to 0.967, giving about 459.5 instead of the
    // 475.3 of the plain stats.
    EXPECT_NEAR(PowerHelper::GetPower(*b), expected(1, 1, 0, 0, 0), 1e-2f);

    // Each value differs from the others, so mixing up two of them would change the sum. The
    // torque offset alone is not eased.
    b->statsModifier = 1.2f;
    b->speed.modifier = 1.1f;
    b->accelExtra = 3;
    b->speed.extraSpeed = 5;
    b->torqueOffset1 = 10;
    EXPECT_NEAR(PowerHelper::GetPower(*b), expected(1.2f, 1.1f, 3, 5, 10), 1e-2f);
    // Reading the rating changes nothing on the bike.
    EXPECT_FLOAT_EQ(b->statsModifier, 1.2f);
    EXPECT_FLOAT_EQ(b->speed.modifier, 1.1f);
    EXPECT_FLOAT_EQ(b->accelExtra, 3.0f);
    EXPECT_FLOAT_EQ(b->speed.extraSpeed, 5.0f);
    EXPECT_FLOAT_EQ(PowerHelper::GetPower(*b), PowerHelper::GetPower(*b)) << "the same every time";
}

TEST(PowerRating, ThePlayersBikeIsRatedFromItsOwnedRecord) {
    engine::testing::TestWorld tw{1.0f / 60.0f};
    bikerig::FlatRoad();
    bikerig::Racer racer;
    racer.SetUp("Street300", true);
    MotorbikeController* b = racer.bike;
    GameData* game = GameData::instance();
    // The game data is shared, so the bike is added only if it is not owned yet.
    if (!game->ContainsPurchaseMotorbike(b->data->ID)) game->AddPurchaseMotorbike(b->data->ID);
    GameData::PurchaseMotorbike* owned = game->GetPurchaseMotorbike(b->data->ID);
    ASSERT_NE(owned, nullptr);
    owned->upgradeSpeedLevel = 3;
    b->statsModifier = 3;  // balance never touches the player's rating
    EXPECT_FLOAT_EQ(PowerHelper::GetPower(*b), PowerHelper::GetPower(*owned));
    // Two ratings of 0 would also be equal, so the value itself is checked too.
    EXPECT_GT(PowerHelper::GetPower(*b), 0.0f);
}

}  // namespace
