// The balance asset and the balancer's phases, lead and gap factors.
#include "race/AIData.h"
#include "race/AISystemUpdater.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

namespace {

// Checks the balance asset and the arithmetic that turns it into speed factors. AIData supplies
// distance factors and a modifier per grid slot; AISystemUpdater moves between a modifier's
// minimum and maximum over time. Some tests read the shared asset, others build their own AIData
// or modifier to get exact numbers. Changes to the game singletons outlive the fixture's world.
class Balance : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use `data`
    // without checking it again.
    void SetUp() override {
        world = std::make_unique<engine::testing::TestWorld>();
        data = AIData::Instance();
        ASSERT_NE(data, nullptr);
    }
    std::unique_ptr<engine::testing::TestWorld> world;
    // Borrowed from AIData::Instance(); the fixture never deletes it.
    AIData* data = nullptr;
};

TEST_F(Balance, TheAuthoredAssetHoldsEverySlotLevelAndKnockoutValue) {
    EXPECT_GE(data->modifiers.size(), 9u);
    EXPECT_EQ(data->ai_player_map.size(), 50u);
    EXPECT_EQ(data->knockout_acbd.size(), 4u);
    EXPECT_EQ(data->knockout_xyz.size(), 3u);
    for (const auto& m : data->modifiers) {
        // The ranges may touch but not overlap, so whichever values are drawn, the minimum speed
        // factor cannot exceed the maximum.
        EXPECT_LE(m.spd_min_1_2.max, m.spd_max_1_2.min);
        EXPECT_GT(m.time_change_1_2.min, 0);
    }
}

TEST_F(Balance, AheadAndFollowFactorsRampOverTheirDistances) {
    // The default ranges: 300..450 order-key units, ahead 1 -> 0.1, behind 1 -> 2.1.
    const std::pair<float, std::pair<float, float>> cases[] = {
        {0, {1, 1}}, {300, {1, 1}}, {375, {0.55f, 1.55f}}, {450, {0.1f, 2.1f}}, {5000, {0.1f, 2.1f}}};
    // At 375 the ramp is (375 - 300) / 150 = 0.5 done: ahead gives 1 - 0.5 * 0.9 = 0.55 and behind
    // 1 + 0.5 * 1.1 = 1.55. Outside 300..450 the end values hold.
    for (const auto& [d, f] : cases) {
        EXPECT_NEAR(data->GetAheadModifier(d), f.first, 1e-5) << d;
        EXPECT_NEAR(data->GetFollowModifier(d), f.second, 1e-5) << d;
    }
    AIData same;
    // Equal limits leave a ramp of zero width, where interpolating would divide by zero; a
    // distance beyond it must give the end value.
    same.ahead_distance_min = same.ahead_distance_max = 300;
    EXPECT_FLOAT_EQ(same.GetAheadModifier(1000), same.ahead_stats.max);
}

TEST_F(Balance, LevelsPastTheMapUseTheLastEntryAndTournamentsTheFirst) {
    const int last = data->ai_player_map.back().map_level;
    EXPECT_EQ(data->GetAIMap(500), last);
    EXPECT_EQ(data->GetAIMap(-3), data->ai_player_map.front().map_level);
    // The race type sits in a singleton that GetAIMap consults, so it is set back to Campaign
    // below. In a tournament even level 40 gets the first entry.
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    EXPECT_EQ(data->GetAIMap(40), data->ai_player_map.front().map_level);
    GamePlaying::instance()->raceType = GameData::RaceType::Campaign;
}

TEST_F(Balance, AModifierPastTheLastSlotIsTheLastWithALogLine) {
    engine::testing::LogCapture log;
    AIStatsModifier& last = data->GetModifier(static_cast<int>(data->modifiers.size()) - 1);
    // Comparing addresses shows that slot 99 yields the stored last modifier itself and not a
    // copy.
    EXPECT_EQ(&data->GetModifier(99), &last);
    EXPECT_TRUE(log.Contains("no modifier for grid slot 99"));
    // Each draw sets the stop values from their ranges.
    EXPECT_TRUE(data->stopMinMax.Contains(last.stopPhaseAtPercentage));
    // Without any modifiers there is no last one to fall back on, yet the caller still gets a
    // usable reference with a factor of 1.
    AIData empty;
    AIStatsModifier& neutral = empty.GetModifier(0);
    EXPECT_FLOAT_EQ(neutral.spd_min, 1);
}

TEST_F(Balance, ModifierRandomStatsAndModify) {
    AIStatsModifier m;
    // The four ranges do not overlap, so a value drawn from the wrong one fails its check.
    m.spd_min_1_2 = {0.9f, 0.95f};
    m.spd_max_1_2 = {1.05f, 1.1f};
    m.time_change_1_2 = {2, 3};
    m.time_keep_1_2 = {4, 5};
    m.UpdateRandomStats();
    EXPECT_TRUE(m.spd_min_1_2.Contains(m.SPD_Min()));
    EXPECT_TRUE(m.spd_max_1_2.Contains(m.SPD_Max()));
    EXPECT_TRUE(m.time_change_1_2.Contains(m.TimeChange()));
    EXPECT_TRUE(m.time_keep_1_2.Contains(m.TimeKeep()));
    m.Override(1, 2, 3, 4);
    // Modify interpolates between the first two Override arguments: 1 + 0.25 * (2 - 1) = 1.25.
    // Inputs outside 0..1 are clamped to the ends.
    EXPECT_FLOAT_EQ(m.Modify(0.25f), 1.25f);
    EXPECT_FLOAT_EQ(m.Modify(-1), 1);
    EXPECT_FLOAT_EQ(m.Modify(7), 2);
}

TEST_F(Balance, PhasesRampUpKeepRampDown) {
    AIStatsModifier m;
    m.Override(0.9f, 1.1f, 1, 1);
    AISystemUpdater u;
    u.statsModifier = &m;
    // The updater points at `m`, so it sees these shorter times. At 1/60 s a call, 0.1 s is six
    // calls for each ramp or hold.
    m.Override(0.9f, 1.1f, 0.1f, 0.1f);
    world->Step();  // a frame of 1/60 s: the step every call below takes
    // The first step starts an interval: both timers take the modifier's times.
    u.UpdatePhase();
    EXPECT_EQ(u.intervalCount, 1);
    EXPECT_FLOAT_EQ(u.timeChange, 0.1f);
    EXPECT_FLOAT_EQ(u.timeKeep, 0.1f);
    std::vector<float> values;
    std::vector<int> phases;
    // Twenty calls cover six rising, six held at 1.1 and then the fall, which starts around index
    // 12.
    for (int i = 0; i < 20; ++i) {
        u.UpdatePhase();
        values.push_back(u.modifyValue);
        phases.push_back(u.phaseIndex);
    }
    // Rising over the change time on the even phase, held at the top, falling on the odd phase.
    EXPECT_NEAR(values[0], 0.9f, 1e-5);
    for (int i = 1; i < 6; ++i) EXPECT_GT(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i) - 1]) << i;
    for (int i = 6; i < 12; ++i) EXPECT_NEAR(values[static_cast<std::size_t>(i)], 1.1f, 1e-5) << i;
    EXPECT_EQ(phases[5], 0);
    EXPECT_EQ(phases.back(), 1);
    EXPECT_LT(values[16], values[14]);
    // The rise and the fall belong to one interval, so the count has not moved.
    EXPECT_EQ(u.intervalCount, 1);
}

TEST_F(Balance, TheGridPositionRangesComeFromTheRemoteText) {
    GameData* game = GameData::instance();
    // Spaces separate the records and "|" the two ends of a range: record 0 is -1..-0.5, record 1
    // is -3..-2. The text takes effect only once ParseData has run.
    RemoteConfigControl::ai_map_balance = "-1|-0.5  -3|-2";
    game->ParseData();
    EXPECT_FLOAT_EQ(game->GetMapAIPositionBalanceData(0)->upgrade.min, -1);
    EXPECT_FLOAT_EQ(game->GetMapAIPositionBalanceData(1)->upgrade.max, -2);
    // Past the last record the last one answers.
    EXPECT_EQ(game->GetMapAIPositionBalanceData(20), game->GetMapAIPositionBalanceData(
                                                          static_cast<int>(game->mapAIPositionBalanceDatas.size()) - 1));
}

TEST_F(Balance, EveryTrackRowCarriesItsFollowData) {
    GameData* game = GameData::instance();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(game->mapAIBalanceDatas.empty());
    for (const auto& row : game->mapAIBalanceDatas) {
        EXPECT_GT(row.AIFollowFrontData.distance, 0) << row.mapName;
        EXPECT_GT(row.AIFollowBackwardData.distance, 0) << row.mapName;
        EXPECT_GT(row.AIFollowBackwardData.offsetRatio, 0) << row.mapName;
    }
}

}  // namespace
