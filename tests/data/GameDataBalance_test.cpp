// Game speed, AI grid ranges from remote configuration and the balance look-ups.
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

namespace {

// The tests use a GameData built by hand. Nine grid records start at (7, 8), a range that none of
// the remote texts contain, so an untouched position can be told from a changed one.
class Balance : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 9; ++i) {
            GameData::MapAIPositionBalanceData d;
            d.name = "Grid " + std::to_string(i + 1);
            d.upgrade = {7.0f, 8.0f};
            data.mapAIPositionBalanceDatas.push_back(d);
        }
        data.gameSpeedData.torqueRange = {40.0f, 60.0f};
        data.gameSpeedData.maxTimeScale = 1.5f;
    }
    std::vector<std::pair<float, float>> ranges() const {
        std::vector<std::pair<float, float>> out;
        for (const auto& d : data.mapAIPositionBalanceDatas) out.emplace_back(d.upgrade.min, d.upgrade.max);
        return out;
    }
    GameData data;
};

// The scale falls in a straight line by 0.5 over the 20 units from 40 to 60, so 50 gives 1.25.
// Above the top it stays at 1, but below the bottom the line goes on: 20 is two spans under the
// top and gives 2.
TEST_F(Balance, TimeScaleRunsFromMaxAtTheBottomToOneAtTheTop) {
    const std::pair<float, float> cases[] = {{60.0f, 1.0f}, {80.0f, 1.0f}, {40.0f, 1.5f}, {50.0f, 1.25f}, {20.0f, 2.0f}};
    for (const auto& [torque, scale] : cases) EXPECT_FLOAT_EQ(data.GetTimeScale(torque), scale) << torque;
    EXPECT_EQ(data.GetTimeScale(60.0f), 1.0f);  // exactly
}

TEST_F(Balance, TimeScaleOfAnEmptyOrReversedSpanIsOneWithALogLine) {
    // A span of 50 to 50 would divide by zero and 60 to 40 would turn the line round. Both answer
    // 1 for any torque tried and name torqueRange in the log.
    for (auto range : {floatMinMax{50, 50}, floatMinMax{60, 40}}) {
        data.gameSpeedData.torqueRange = range;
        engine::testing::LogCapture log;
        EXPECT_EQ(data.GetTimeScale(10.0f), 1.0f);
        EXPECT_EQ(data.GetTimeScale(50.0f), 1.0f);
        EXPECT_TRUE(log.Contains("torqueRange")) << range.min << ".." << range.max;
    }
}

TEST_F(Balance, DefaultRemoteRangesFillTheNineGridPositions) {
    // The expected ranges belong to the default text, so the shared value must still be that text.
    // Each range ends where the one before it begins, 0.2 lower each time.
    EXPECT_EQ(RemoteConfigControl::ai_map_balance, RemoteConfigControl::DEFAULT_AI_MAP_BALANCE);
    engine::testing::LogCapture log;
    data.ParseData();
    const std::vector<std::pair<float, float>> expected = {{-1.2f, -1.0f}, {-1.4f, -1.2f}, {-1.6f, -1.4f},
                                                           {-1.8f, -1.6f}, {-2.0f, -1.8f}, {-2.2f, -2.0f},
                                                           {-2.4f, -2.2f}, {-2.6f, -2.4f}, {-2.8f, -2.6f}};
    EXPECT_EQ(ranges(), expected);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(Balance, ParseDataReadsTheCurrentRemoteValue) {
    // Two spaces part the pairs and a bar parts minimum from maximum. Signs are accepted, so "+2"
    // reads as 2.
    RemoteConfigControl::ai_map_balance = "0.5|1.5  -3|+2";
    data.ParseData();
    EXPECT_EQ(ranges()[0], std::make_pair(0.5f, 1.5f));
    EXPECT_EQ(ranges()[1], std::make_pair(-3.0f, 2.0f));
    EXPECT_EQ(ranges()[2], std::make_pair(7.0f, 8.0f));  // positions without a pair keep theirs
}

TEST_F(Balance, MalformedRemoteTextSkipsTheBadPairsAndSaysSo) {
    struct Case {
        const char* text;
        std::vector<int> changed;  // positions that took a new range of (1, 2)
    };
    // A bad pair still uses up its position: "x|2  1|2" leaves position 0 alone and changes
    // position 1. Pairs beyond the ninth are dropped and logged, and values that are not finite
    // are refused.
    const Case cases[] = {
        {"", {}},
        {"garbage", {}},
        {"1|2|3", {}},
        {"1;2", {}},
        {"x|2  1|2", {1}},
        {"1|2  1,5|2  1|2", {0, 2}},
        {"1|2  1|2  1|2  1|2  1|2  1|2  1|2  1|2  1|2  1|2  1|2", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"nan|2  1|inf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        // SetUp appends nine more records to those already there, so the list is cut back to nine
        // and the ranges changed by the last case are reset.
        data.mapAIPositionBalanceDatas.resize(9);
        for (auto& d : data.mapAIPositionBalanceDatas) d.upgrade = {7.0f, 8.0f};
        engine::testing::LogCapture log;
        data.ParseAIMapPositions(c.text);
        for (int i = 0; i < 9; ++i) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
            EXPECT_EQ(ranges()[static_cast<std::size_t>(i)], changed ? std::make_pair(1.0f, 2.0f) : std::make_pair(7.0f, 8.0f))
                << "position " << i;
        }
        EXPECT_GE(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("ai_map_balance"));
    }
}

// An index past the end gives the last record and a negative one gives the first, with a log line.
// With no records there is nothing to fall back on and the answer is null.
TEST_F(Balance, GridPositionLookUpStaysInsideTheRecords) {
    EXPECT_EQ(data.GetMapAIPositionBalanceData(0)->name, "Grid 1");
    EXPECT_EQ(data.GetMapAIPositionBalanceData(8)->name, "Grid 9");
    EXPECT_EQ(data.GetMapAIPositionBalanceData(20)->name, "Grid 9");
    engine::testing::LogCapture log;
    EXPECT_EQ(data.GetMapAIPositionBalanceData(-1)->name, "Grid 1");
    EXPECT_TRUE(log.Contains("AI grid position -1 is negative"));
    data.mapAIPositionBalanceDatas.clear();
    EXPECT_EQ(data.GetMapAIPositionBalanceData(3), nullptr);
}

TEST_F(Balance, TrackAndClassLookUpsFindTheFirstMatchOrNone) {
    data.mapAIBalanceDatas.resize(3);
    data.mapAIBalanceDatas[0].mapName = "Dust Raceway";
    data.mapAIBalanceDatas[1].mapName = "Lombardy Loop";
    // The offset marks the first of two records with the same name, which shows which one the
    // look-up returned. Names must match in case as well.
    data.mapAIBalanceDatas[1].topSpeedOffset = 1;
    data.mapAIBalanceDatas[2].mapName = "Lombardy Loop";
    ASSERT_NE(data.GetMapAIBalanceData("Lombardy Loop"), nullptr);
    EXPECT_EQ(data.GetMapAIBalanceData("Lombardy Loop")->topSpeedOffset, 1);
    EXPECT_EQ(data.GetMapAIBalanceData("lombardy loop"), nullptr);

    data.motorbikeUpgradeSetupDatas.resize(2);
    data.motorbikeUpgradeSetupDatas[0].class_ = "C";
    data.motorbikeUpgradeSetupDatas[1].class_ = "SS";
    // The addresses are compared, so the look-up has to return the stored record and not a copy.
    // The whole text must match, and "S" does not find "SS".
    EXPECT_EQ(data.GetMotorbikeUpgradeSetupData("SS"), &data.motorbikeUpgradeSetupDatas[1]);
    EXPECT_EQ(data.GetMotorbikeUpgradeSetupData("S"), nullptr);
}

}  // namespace
