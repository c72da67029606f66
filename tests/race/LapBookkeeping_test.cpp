// Laps, wrong-way passes, lap times and the finish event of a bike's result board, and the time
// texts.
#include "race/ResultBoard.h"

#include "data/GamePlaying.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vector3;

namespace {

class LapBoard : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::testing::TestWorld>();
        GamePlaying::instance()->raceData.raceMode = GameData::RaceMode::CLASSIC;
        GamePlaying::instance()->raceData.lapCount = 3;
        board.Reset();
        board.onFinish.Add(engine::Delegate<void(MotorbikeController*, bool, bool)>(
            [this](MotorbikeController*, bool best, bool had) { events.push_back({best, had}); }));
    }
    void At(float t) { CTime::SetRealtimeSinceStartup(t); }
    // A pass of the line the right way (the struck face's normal against the line's forward), the
    // ray meeting the line at `share` of its length in a frame of `dt`.
    void Forward(float t, float share = 1, float dt = 0.02f) {
        At(t);
        board.CheckFinish(Vector3::forward(), Vector3::back(), share * 2, 2, dt, false);
    }
    void Backward(float t) {
        At(t);
        board.CheckFinish(Vector3::forward(), Vector3::forward(), 1, 2, 0.02f, false);
    }

    std::unique_ptr<engine::testing::TestWorld> world;
    ResultBoard board;
    struct Event {
        bool best, had;
    };
    std::vector<Event> events;
};

TEST_F(LapBoard, TheFirstPassFromTheGridCountsNoLap) {
    At(5);
    board.Start();
    Forward(6);
    EXPECT_EQ(board.wrongLap, 0);
    EXPECT_EQ(board.lap, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(board.lapTimes.empty());
}

TEST_F(LapBoard, EachLapIsTimedOnItsOwnAndALaterFasterLapIsANewBest) {
    At(10);
    board.Start();
    Forward(11);             // from the grid
    Forward(71);             // lap 1: 61 s
    Forward(126);            // lap 2: 55 s, a new best
    Forward(190);            // lap 3: 64 s
    ASSERT_EQ(board.lapTimes.size(), 3u);
    EXPECT_NEAR(board.lapTimes[0].time(), 61, 1e-3);
    EXPECT_NEAR(board.lapTimes[1].time(), 55, 1e-3);
    EXPECT_NEAR(board.lapTimes[2].time(), 64, 1e-3);
    EXPECT_NEAR(board.bestLapTime.time(), 55, 1e-3);
    EXPECT_EQ(board.bestLapTime.sTime, "00:55.000");
    EXPECT_NEAR(board.lastLapTime.time(), 64, 1e-3);
    // The total is the time of the last pass since the start signal, not a sum of such times.
    EXPECT_NEAR(board.totalLapTime.time(), 180, 1e-3);
    EXPECT_NEAR(board.nowLapTime.time(), 180, 1e-3);
    EXPECT_NEAR(board.nowToBestLapDiffTime.time(), 9, 1e-3);
    EXPECT_EQ(board.nowToBestLapDiffTime.sTime, "+09.000");
    EXPECT_EQ(board.lap, 4);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[0].best);
    EXPECT_FALSE(events[0].had);
    EXPECT_TRUE(events[1].best);
    EXPECT_TRUE(events[1].had);
    EXPECT_FALSE(events[2].best);
    EXPECT_TRUE(events[2].had);
}

TEST_F(LapBoard, TheFinishIsRecordedAndLaterPassesOnlyMoveTheLapOn) {
    At(0);
    board.Start();
    Forward(1);
    Forward(60);
    Forward(125);
    Forward(190);  // the third and last lap: finished at 190 s
    ASSERT_TRUE(board.finished);
    ASSERT_EQ(events.size(), 3u);
    // A finished bike drives on: a faster lap after the finish is no lap of its race.
    Forward(220);
    Forward(250);
    Backward(262);
    Forward(263);
    Forward(300);
    EXPECT_EQ(board.lap, 7) << "the order key keeps counting";
    EXPECT_EQ(board.wrongLap, 0);
    ASSERT_EQ(board.lapTimes.size(), 3u);
    EXPECT_NEAR(board.lapTimes[2].time(), 65, 1e-3);
    EXPECT_NEAR(board.bestLapTime.time(), 60, 1e-3);
    EXPECT_NEAR(board.lastLapTime.time(), 65, 1e-3);
    EXPECT_NEAR(board.totalLapTime.time(), 190, 1e-3);
    EXPECT_EQ(events.size(), 3u) << "no finish event after the finish";
    At(330);
    EXPECT_NEAR(board.CalculateNowLapTime().time(), 190, 1e-3) << "the race time shown after the finish";
    board.Reset();
    EXPECT_FALSE(board.finished);
}

TEST_F(LapBoard, FinishedRacersRankByTheirFinishWhateverTheirKeys) {
    ResultBoard first, second, racing;
    first.finished = second.finished = true;
    first.totalLapTime.time(180);
    second.totalLapTime.time(181);
    // The first finisher slowed after the line; the racer still on its last lap has the largest key.
    EXPECT_TRUE(ResultBoard::RanksAhead(first, 4'000'100, second, 4'000'900));
    EXPECT_FALSE(ResultBoard::RanksAhead(second, 4'000'900, first, 4'000'100));
    EXPECT_TRUE(ResultBoard::RanksAhead(second, 4'000'000, racing, 4'500'000));
    EXPECT_FALSE(ResultBoard::RanksAhead(racing, 4'500'000, second, 4'000'000));
    ResultBoard other;
    EXPECT_TRUE(ResultBoard::RanksAhead(racing, 2'000'500, other, 2'000'400));
    EXPECT_FALSE(ResultBoard::RanksAhead(racing, 2'000'500, other, 2'000'500));
}

TEST_F(LapBoard, ALapEqualToTheBestIsNotANewBest) {
    At(0);
    board.Start();
    Forward(1);
    Forward(50);
    Forward(100);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].best);
    EXPECT_NEAR(board.nowToBestLapDiffTime.time(), 0, 1e-3);
}

TEST_F(LapBoard, ThePassTimeIsInterpolatedInsideTheFrame) {
    At(0);
    board.Start();
    Forward(1);
    // The ray met the line a quarter of the way along: the pass was 0.75 of a 0.04 s frame ago.
    Forward(61, 0.25f, 0.04f);
    EXPECT_NEAR(board.lapTimes.at(0).time(), 61 - 0.03f, 1e-3);
}

TEST_F(LapBoard, WrongWayPassesMustBeUndoneBeforeALapCounts) {
    At(0);
    board.Start();
    Forward(1);
    Backward(20);
    EXPECT_EQ(board.wrongLap, 1);
    Forward(25);  // back over the line: undoes the wrong-way pass
    EXPECT_EQ(board.wrongLap, 0);
    EXPECT_TRUE(board.lapTimes.empty());
    Forward(90);
    EXPECT_EQ(board.lapTimes.size(), 1u);
    EXPECT_EQ(board.lap, 2);
}

TEST_F(LapBoard, HoveringOnTheLineCountsOnceAndTenSecondsLaterAgain) {
    At(0);
    board.Start();
    Forward(1);
    Forward(30);
    Forward(30.02f);
    Forward(35);
    EXPECT_EQ(board.lapTimes.size(), 1u);
    Forward(45.5f);  // more than 10 s after the accepted hit
    EXPECT_EQ(board.lapTimes.size(), 2u);
}

TEST_F(LapBoard, AKnockoutRaceRecordsTheLapWithoutTheEvent) {
    GamePlaying::instance()->raceData.raceMode = GameData::RaceMode::KNOCKOUT;
    At(0);
    board.Start();
    Forward(1);
    Forward(60);
    EXPECT_EQ(board.lapTimes.size(), 1u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board.lap, 2);
}

TEST_F(LapBoard, TheRunningTimeBeforeTheStartStaysAtItsLastValue) {
    At(30);
    EXPECT_EQ(board.CalculateNowLapTime().sTime, "00:00.000");
    board.Start();
    At(95.5f);
    EXPECT_EQ(board.CalculateNowLapTime().sTime, "01:05.500");
    EXPECT_EQ(board.CalculateNowLapTime(40).sTime, "00:10.000");
    board.Reset();
    EXPECT_FALSE(board.start);
    EXPECT_EQ(board.lap, 1);
    EXPECT_EQ(board.wrongLap, 1);
    EXPECT_FALSE(board.bestLapTime.record);
    EXPECT_EQ(board.nowToBestLapDiffTime.sTime, "00.000");
    EXPECT_EQ(board._checkCourse.x, 10);
}

TEST(LapTimeTexts, Formatters) {
    using L = ResultBoard::LapTime;
    EXPECT_EQ(L::ToString(83.4567f), "01:23.457");
    EXPECT_EQ(L::ToString(3725.5f), "01:02:05.500");
    EXPECT_EQ(L::ToString(59.9996f), "01:00.000");
    EXPECT_EQ(L::ToStringMMSS(83.4567f), "01:23");
    EXPECT_EQ(L::ToHHMMSSString(83.4567f), "00:01:23");
    EXPECT_EQ(L::ToHHMMSSString(3725.5f), "01:02:05");
    EXPECT_EQ(L::ToHHMMSSmmString(83.4567f), "01:23.45");
    EXPECT_EQ(L::ToHHMMSSmmString(3725.5f), "01:02:05.50");
    EXPECT_EQ(L::ToStringMMSSMM(83.4567f), "01:23");
    EXPECT_EQ(L::ToStringMMSSMM(3725.5f), "01:02:05");
    // Hours are the hours of a day.
    EXPECT_EQ(L::ToString(90000), "01:00:00.000");
}

TEST(LapTimeTexts, Differences) {
    EXPECT_EQ(ResultBoard::LapDiffTime(-1.25f).sTime, "-01.250");
    EXPECT_EQ(ResultBoard::LapDiffTime(75).sTime, "+01:15.000");
    EXPECT_EQ(ResultBoard::LapDiffTime(0).sTime, "+00.000");
    EXPECT_EQ(ResultBoard::LapDiffTime(3725.5f).sTime, "+01:02:05.500");
    EXPECT_EQ(ResultBoard::LapDiffTime(-1.25f).ToString(), "-1.25\n-01.250");
    ResultBoard::LapDiffTime d;
    EXPECT_FALSE(d.record);
    d.Copy(ResultBoard::LapDiffTime(2));
    EXPECT_TRUE(d.record);
    EXPECT_EQ(d.sTime, "+02.000");
}

}  // namespace
