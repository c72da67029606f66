/*
 * Checks three timers: TimeCount and TimeLoop add up the steps they are handed, while TimeToCount
 * compares the engine clock with the reading it stored last. The clock tests run on a ManualClock,
 * so time moves only when Advance is called. Each Update of TimeToCount returns the number of
 * periods finished, negative when the clock went back, and stores the new reading, so the order of
 * Advance and Update decides every result.
 */
#include "engine/time/Clock.h"
#include "foundation/TimeCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace engine;

namespace {

TEST(TimeCountTest, FiresOncePerPeriodKeepingTheRest) {
    TimeCount t(1.0f);
    // The step covers two periods but only one is reported. The other stays in elapsedTime as 1.5,
    // so even a zero step fires again and leaves 0.5.
    EXPECT_TRUE(t.Update(2.5f));
    EXPECT_FLOAT_EQ(t.elapsedTime, 1.5f);
    EXPECT_TRUE(t.Update(0.0f));
    EXPECT_FLOAT_EQ(t.elapsedTime, 0.5f);
    EXPECT_FALSE(t.Update(0.25f));
    EXPECT_TRUE(t.Update(0.25f));  // reaching the period exactly fires
    EXPECT_FLOAT_EQ(t.elapsedTime, 0.0f);
}

TEST(TimeCountTest, FirstCallFiresAtOnceEvenWithAZeroStep) {
    // The second argument starts elapsedTime at the full period, so a zero step already reaches
    // it. Firing subtracts the period, which is why the next zero step does not fire.
    TimeCount t(0.5f, true);
    EXPECT_TRUE(t.Update(0.0f));
    EXPECT_FALSE(t.Update(0.0f));
    t.Reset(true);
    EXPECT_FLOAT_EQ(t.elapsedTime, 0.5f);
    t.Reset();
    EXPECT_FLOAT_EQ(t.elapsedTime, 0.0f);
    TimeCount plain;
    EXPECT_FLOAT_EQ(plain.checkTime, 0.0f);
    // With a period of 0, an elapsed time of 0 already counts as reached.
    EXPECT_TRUE(plain.Update(0.0f));
}

TEST(TimeLoopTest, WrapsOnlyPastTheLimit) {
    TimeLoop loop(3.0f);
    std::vector<float> got;
    for (int i = 0; i < 4; ++i) got.push_back(loop.Update(1.0f));
    // A value equal to the limit is kept; the fourth step reaches 4, passes 3 and wraps to 1.
    EXPECT_EQ(got, (std::vector<float>{1, 2, 3, 1}));
    loop.Reset();
    EXPECT_FLOAT_EQ(loop.elapsedTime, 0.0f);
}

// Installs the manual clock before the test body runs, so a TimeToCount built there takes its
// first reading from it. TearDown takes the clock out again, so it does not reach later tests.
class TimeToCountTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetSource(clock); }
    void TearDown() override { Clock::SetSource(nullptr); }
    // Negative seconds are allowed and turn the clock back.
    void Advance(std::int64_t seconds) { clock->Set(clock->UtcNowTicks() + seconds * Clock::TicksPerSecond); }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(Clock::UnixEpochTicks + 1'700'000'000LL * Clock::TicksPerSecond,
                                                                       2 * 3600 * Clock::TicksPerSecond);
};

TEST_F(TimeToCountTest, InitialisesFromTheLocalClockInUnits) {
    TimeToCount t(600);
    EXPECT_EQ(t.unit, 10'000'000);
    EXPECT_EQ(t.checkTicks, 600);
    EXPECT_EQ(t.countTicks, 600);
    EXPECT_EQ(t.ticks, Clock::NowTicks() / 10'000'000);
    // The manual clock's local time is two hours ahead. If both readings were equal, the check
    // above could not tell local from universal time.
    EXPECT_NE(Clock::NowTicks(), Clock::UtcNowTicks());
}

TEST_F(TimeToCountTest, CountsWholePeriods) {
    struct Case {
        const char* name;
        std::int64_t startCount;
        std::int64_t elapsed;
        std::int64_t periods;
        std::int64_t left;
    };
    // In the worked example 100 remain and 1350 pass: 100 finish the first period, and the other
    // 1250 make two more plus 50, giving 3 periods and 600 - 50 = 550 left. Going back 1350 from
    // 100 gives 1450, which is two periods undone and 250 left. A period finished exactly leaves
    // 600, not 0.
    const Case cases[] = {
        {"part of a period", 600, 100, 0, 500},
        {"finishing the period", 100, 100, 1, 600},
        {"the worked example", 100, 1350, 3, 550},
        {"nothing elapsed", 300, 0, 0, 300},
        {"clock back right after a period began", 600, -100, -1, 100},
        {"clock back within the period", 300, -100, 0, 400},
        {"clock back by several periods", 100, -1350, -2, 250},
        {"clock forward by years", 600, 3 * 365 * 86400LL, 3 * 365 * 86400LL / 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeToCount t(600);
        // Only the remaining count is replaced. The stored reading stays at construction time, so
        // the Advance below is exactly what Update sees as elapsed.
        t.countTicks = c.startCount;
        Advance(c.elapsed);
        EXPECT_EQ(t.Update(), c.periods);
        EXPECT_EQ(t.countTicks, c.left);
        EXPECT_EQ(t.ticks, Clock::NowTicks() / t.unit);
    }
}

TEST_F(TimeToCountTest, UpdatesInSequence) {
    TimeToCount t(600);
    Advance(100);
    EXPECT_EQ(t.Update(), 0);
    Advance(500);
    EXPECT_EQ(t.Update(), 1);
    EXPECT_EQ(t.countTicks, 600);
    Advance(-100);
    // Turning back 100 from a fresh period gives 700, so the period just reported is taken back.
    // The next 100 finish it again, and the reports add up to 1 for the net 600 seconds.
    EXPECT_EQ(t.Update(), -1);
    EXPECT_EQ(t.countTicks, 100);
    Advance(100);
    EXPECT_EQ(t.Update(), 1);
    EXPECT_EQ(t.countTicks, 600);
}

TEST_F(TimeToCountTest, ZeroPeriodReportsOneEveryUpdateWithoutDrifting) {
    TimeToCount t;
    for (std::int64_t step : {0, 5, 1000}) {
        Advance(step);
        EXPECT_EQ(t.Update(), 1);
        EXPECT_EQ(t.countTicks, 0);
        EXPECT_EQ(t.time().ticks, 0);
    }
}

TEST_F(TimeToCountTest, DamagedRestoredStateIsBroughtBackIntoOnePeriod) {
    TimeToCount t(600);
    t.countTicks = 5000;  // folds to 200
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(t.countTicks, 200);
    t.countTicks = -7;  // folds to 593
    Advance(593);
    EXPECT_EQ(t.Update(), 1);
    EXPECT_EQ(t.countTicks, 600);
    // Subtracting this reading from the present one would overflow 64 bits. Update reports
    // nothing, keeps the count and takes the present reading as its new start.
    t.ticks = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(t.ticks, Clock::NowTicks() / t.unit);
    EXPECT_EQ(t.countTicks, 600);
}

TEST_F(TimeToCountTest, ResetStartsAFullPeriodNow) {
    TimeToCount t(600);
    Advance(250);
    t.Update();
    t.Reset();
    EXPECT_EQ(t.countTicks, 600);
    EXPECT_EQ(t.ticks, Clock::NowTicks() / t.unit);
}

TEST_F(TimeToCountTest, TimeReadsAsTheRemainingHoursMinutesSeconds) {
    TimeToCount t(7200);
    t.countTicks = 3723;
    TimeToCount::Time left = t.time();
    EXPECT_EQ(left.ticks, 3723LL * 10'000'000);
    EXPECT_EQ(left.Hour(), 1);
    EXPECT_EQ(left.Minute(), 2);
    EXPECT_EQ(left.Second(), 3);
    // Day reads as a calendar day, which starts at 1, so it is not a count of whole days left.
    EXPECT_EQ(left.Day(), 1);
}

}  // namespace
