/*
 * Runs a counter that refills by wall-clock time against a hand-driven clock and a fresh store
 * folder, so a test decides how much time has passed. The usual path is to build a counter, call
 * UpdateCharge once to start the period, advance the clock and call UpdateCharge again to collect
 * the whole periods; its result tells whether charging goes on. Charge ticks are whole seconds,
 * with -1 for a stopped counter. Daily tries follow the same clock through UpdateDayTry. Stored
 * keys are read or overwritten directly to check saving, loading and damaged values.
 */
#include "data/TimeItemData.h"

#include "data/PlayerPrefsTool.h"
#include "data/VorPlayerPrefs.h"
#include "engine/time/Clock.h"

#include "StoreTestFolder.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>

using Vor::PlayerPrefs;

namespace {

struct TamperedTime : TimeItemData {
    using TimeItemData::TimeItemData;
    // Changes the value in memory without going through value(int), so the counter's own integrity
    // check has something to find.
    void poke(std::int32_t v) { _value = v; }
};

class Recharge : public StoreTestFolder {
protected:
    void SetUp() override {
        StoreTestFolder::SetUp();
        // 2026-01-01 12:00 local time (UTC+1).
        clock = std::make_shared<engine::ManualClock>(
            engine::Clock::UnixEpochTicks + (1767225600LL + 11 * 3600) * engine::Clock::TicksPerSecond,
            3600 * engine::Clock::TicksPerSecond);
        // The clock source is shared by the whole process, so it is set before a test builds its
        // first counter.
        engine::Clock::SetSource(clock);
    }
    void TearDown() override {
        // Drops the manual clock first, so that it does not stay the process-wide source after
        // this test.
        engine::Clock::SetSource(nullptr);
        StoreTestFolder::TearDown();
    }
    // A helmet counter: 600 s per unit, recharging to 5, holding `start`.
    static TimeItemData helmet(std::int32_t start, std::int32_t dayMaxTry = -1) {
        // The -1 is max. Recharging is bounded by maxCharge, the 5, and a dayMaxTry of -1 turns
        // daily tries off.
        TimeItemData h("helmet", start, -1, 600, 5, dayMaxTry);
        h.Initialize();
        return h;
    }
    void advance(double seconds) { clock->AdvanceSeconds(seconds); }

    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(Recharge, AuthoredFieldsComeFromTheAssetRecord) {
    TimeItemData h;
    h.Deserialize(nlohmann::json::parse(
        R"({"key": "helmet", "default_": 5, "max": -1, "chargeTime": 1800, "maxCharge": 5, "dayMaxTry": 2})"));
    h.Initialize();
    EXPECT_EQ(h.key, "helmet");
    EXPECT_EQ(h.value(), 5);
    EXPECT_EQ(h.timeToCount().checkTicks, 1800);
    EXPECT_EQ(h.maxCharge, 5);
    EXPECT_EQ(h.dayTry(), 2);
}

// Initialize already shows a full period of 600 s as the time left, but ticks stay -1 until the
// first UpdateCharge. Without daily tries the day is -1 too, and isDayTry answers true.
TEST_F(Recharge, InitializeLeavesChargingStopped) {
    auto h = helmet(3);
    EXPECT_EQ(h.value(), 3);
    EXPECT_EQ(h.timeToCount().ticks, -1);
    EXPECT_EQ(h.timeToCount().countTicks, 600);
    EXPECT_EQ(h.day(), -1);
    EXPECT_TRUE(h.isDayTry());
}

TEST_F(Recharge, TwoPeriodsFillTheCounterAndStopCharging) {
    auto h = helmet(3);
    EXPECT_TRUE(h.UpdateCharge());  // starts the counter
    EXPECT_NE(h.timeToCount().ticks, -1);
    // 1250 s hold two whole periods of 600 s, so 3 becomes 5. The 50 s left over are dropped,
    // because a full counter stops. The new value and the stop reach the store without a call to
    // Save.
    advance(1250);
    EXPECT_FALSE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 5);
    EXPECT_EQ(h.timeToCount().ticks, -1);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] helmet.value"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] helmet.ticks"), "-1");
    EXPECT_FALSE(h.UpdateCharge());  // full: stays stopped
}

TEST_F(Recharge, OnePeriodAtATime) {
    auto h = helmet(0);
    h.UpdateCharge();
    // One second short of a period: nothing is added and 600 - 599 = 1 s is left. The next second
    // adds the unit and opens a new period of ten minutes.
    advance(599);
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 0);
    EXPECT_EQ(h.viewTime(), "00:01");
    advance(1);
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 1);
    EXPECT_EQ(h.viewTime(), "10:00");
    EXPECT_EQ(h.different, 0);  // recharging is not a change made by a write
}

TEST_F(Recharge, RechargeIgnoresMaxAndKeepsDifferent) {
    TimeItemData h("helmet", 1, 2, 10, 6);
    h.Initialize();
    // The write from 1 to 2 sets different to 1. The 35 s that follow hold three periods of 10 s,
    // so the value goes to 5: past max, 2, but within maxCharge, 6.
    h.value(2);
    EXPECT_EQ(h.different, 1);
    h.UpdateCharge();
    advance(35);
    h.UpdateCharge();
    EXPECT_EQ(h.value(), 5);
    EXPECT_EQ(h.different, 1);
}

TEST_F(Recharge, AWallClockJumpForwardFillsWithoutWrapping) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    TimeItemData h("helmet", top - 5, -1, 1, top);
    h.Initialize();
    h.UpdateCharge();
    // With 1 s per unit this is 3,153,600,000 periods, more than an int32 can hold. The gain has
    // to be limited to the 5 units of room before it is narrowed or added.
    advance(100.0 * 365 * 86400);  // a century later
    EXPECT_FALSE(h.UpdateCharge());
    EXPECT_EQ(h.value(), top);

    auto small = helmet(0);
    small.UpdateCharge();
    advance(10.0 * 365 * 86400);
    EXPECT_FALSE(small.UpdateCharge());
    EXPECT_EQ(small.value(), 5);
}

TEST_F(Recharge, AWallClockJumpBackwardTakesNothingAway) {
    auto h = helmet(2);
    h.UpdateCharge();
    advance(300);
    h.UpdateCharge();
    // The elapsed time is now negative. It must neither take units away nor leave more than one
    // period to wait, or the player would sit out the three hours again.
    advance(-3 * 3600);  // the clock is set back three hours
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 2);
    const auto left = h.timeToCount().countTicks;
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 600);
    // Counting goes on from the new reading of the clock.
    advance(static_cast<double>(left));
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 3);
}

// No Save is called here: UpdateCharge alone must have stored the start of the period. In the
// second run Initialize leaves charging stopped, and Load then brings the stored start back. The
// 200 s and 1000 s make two periods, so 1 becomes 3 with nothing left over.
TEST_F(Recharge, TimeAwayFromTheGameCounts) {
    {
        auto h = helmet(1);
        h.UpdateCharge();
        advance(200);
        h.UpdateCharge();
    }
    PlayerPrefs::Restart();
    advance(1000);  // closed for a while
    auto h = helmet(1);
    h.Load();
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 3);  // 1200 s since the counter started
    EXPECT_EQ(h.timeToCount().countTicks, 600);
}

TEST_F(Recharge, DamagedChargeKeysGetSoundDefaults) {
    PlayerPrefs::SetString("[GameData] helmet.ticks", "not a number");
    auto h = helmet(1);
    h.Load();
    EXPECT_EQ(h.timeToCount().ticks, -1);  // the default: stopped

    // A time left beyond one period is folded back into it.
    PlayerPrefs::SetString("[GameData] helmet.ticks", std::to_string(engine::Clock::NowTicks() / 10000000));
    PlayerPrefs::SetString("[GameData] helmet.countTicks", "99999999");
    h.Load();
    EXPECT_TRUE(h.UpdateCharge());
    EXPECT_GE(h.timeToCount().countTicks, 1);
    EXPECT_LE(h.timeToCount().countTicks, 600);
    EXPECT_FALSE(warnings.empty());

    // A time before the zero date would read as a very long absence: charging restarts instead.
    for (std::int64_t bad : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-5}}) {
        PlayerPrefs::SetString("[GameData] helmet.ticks", std::to_string(bad));
        h.Load();
        EXPECT_EQ(h.timeToCount().ticks, -1);
        EXPECT_TRUE(h.UpdateCharge());
        advance(10);
        EXPECT_TRUE(h.UpdateCharge());
        EXPECT_EQ(h.value(), 1);
    }
}

TEST_F(Recharge, ATamperedValueStopsCharging) {
    TamperedTime h("helmet", 1, -1, 600, 5);
    h.Initialize();
    h.UpdateCharge();
    // A full period has passed, yet no unit is added to the changed value. The check finds the 4,
    // puts back the last proper value, 1, and stops charging.
    h.poke(4);
    advance(600);
    EXPECT_FALSE(h.UpdateCharge());
    EXPECT_EQ(h.value(), 1);
    EXPECT_TRUE(h.integrityFailed());
    EXPECT_EQ(h.timeToCount().ticks, -1);
}

TEST_F(Recharge, DailyTriesRefillOnANewDayOfTheMonth) {
    auto h = helmet(5, 3);
    EXPECT_EQ(h.day(), 1);
    EXPECT_EQ(h.dayTry(), 3);
    h.dayTry(0);
    EXPECT_FALSE(h.isDayTry());
    h.UpdateDayTry();
    EXPECT_EQ(h.dayTry(), 0);  // same day
    // Noon plus 11.5 hours is still day 1. One more hour gives 00:30 on day 2, which refills the
    // tries.
    advance(11.5 * 3600);      // 23:30
    h.UpdateDayTry();
    EXPECT_EQ(h.dayTry(), 0);
    advance(3600);  // past midnight
    h.UpdateDayTry();
    EXPECT_EQ(h.dayTry(), 3);
    EXPECT_EQ(h.day(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] helmet.dayTry"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] helmet.day"), 2);

    h.dayTry(1);
    // Only the day number is compared: 31 days after 2 January is 2 February, so the one try left
    // stays.
    advance(31.0 * 86400);  // the same day number a month later
    h.UpdateDayTry();
    EXPECT_EQ(h.dayTry(), 1);
}

TEST_F(Recharge, DayTryWrites) {
    auto h = helmet(5, 3);
    // Taken after the counter is built, so that only the dayTry writes count. An unchanged 3
    // writes nothing; -2 is raised to 0 and written once.
    const int before = PlayerPrefs::fileWriteCount();
    h.dayTry(3);
    EXPECT_EQ(PlayerPrefs::fileWriteCount(), before);
    h.dayTry(-2);
    EXPECT_EQ(h.dayTry(), 0);
    EXPECT_EQ(PlayerPrefs::fileWriteCount(), before + 1);

    auto noTries = helmet(5);
    noTries.dayTry(2);
    EXPECT_EQ(noTries.dayTry(), -1);
    EXPECT_TRUE(noTries.isDayTry());
    PlayerPrefs::DeleteAll();
    noTries.Save();
    EXPECT_TRUE(PlayerPrefs::HasKey("[GameData] helmet.ticks"));
    EXPECT_FALSE(PlayerPrefs::HasKey("[GameData] helmet.day"));
}

TEST_F(Recharge, ViewTime) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    const Case cases[] = {{3725, "01:02:05"}, {65, "01:05"}, {59, "00:59"}, {0, "00:00"},
                          {86400 + 3725, "01:02:05"}, {86400, "00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The period of 200000 s is longer than any stored time below, the longest being 90125 s,
        // so Load has no reason to fold them. The text leaves out whole days, and leaves out the
        // hours when they are zero.
        TimeItemData h("helmet", 0, -1, 200000, 5);
        h.Initialize();
        PlayerPrefs::SetString("[GameData] helmet.countTicks", std::to_string(c.seconds));
        h.Load();
        EXPECT_EQ(h.viewTime(), c.text);
    }
}

TEST_F(Recharge, LoadedValuesAreBroughtIntoTheirRanges) {
    PlayerPrefs::SetInt("[GameData] helmet.value", -5);
    PlayerPrefs::SetInt("[GameData] helmet.dayTry", 99);
    PlayerPrefs::SetInt("[GameData] helmet.day", 40);
    TimeItemData h("helmet", 2, 3, 600, 5, 3);
    h.Initialize();
    // Drops what Initialize may have logged, so the three warnings are one for each damaged key.
    warnings.clear();
    h.Load();
    EXPECT_EQ(h.value(), 0);
    EXPECT_EQ(h.dayTry(), 3);
    EXPECT_EQ(h.day(), -1);
    EXPECT_EQ(warnings.size(), 3u);
    h.UpdateDayTry();
    EXPECT_GE(h.day(), 1) << "a day outside the month refills at the next check";

    // Recharging may carry the value past max up to maxCharge, so such a value loads as it is.
    PlayerPrefs::SetInt("[GameData] helmet.value", 5);
    // UpdateDayTry has replaced the bad day by now and 5 is within maxCharge, so this is the one
    // key left to warn about.
    PlayerPrefs::SetInt("[GameData] helmet.dayTry", -2);
    warnings.clear();
    h.Load();
    EXPECT_EQ(h.value(), 5);
    EXPECT_EQ(h.dayTry(), 0);
    EXPECT_EQ(warnings.size(), 1u);
    PlayerPrefs::SetInt("[GameData] helmet.value", 6);
    h.Load();
    EXPECT_EQ(h.value(), 5);
}

TEST_F(Recharge, SavedKeysAndLoad) {
    auto h = helmet(2, 3);
    h.UpdateCharge();
    advance(100);
    h.UpdateCharge();
    h.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] helmet.value"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] helmet.countTicks"), "500");
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] helmet.ticks"), std::to_string(h.timeToCount().ticks));

    auto other = helmet(0, 3);
    // An arbitrary mark that Load must not touch, although it changes the value from 0 to 2.
    other.different = 7;
    other.Load();
    EXPECT_EQ(other.value(), 2);
    EXPECT_EQ(other.timeToCount().ticks, h.timeToCount().ticks);
    EXPECT_EQ(other.timeToCount().countTicks, 500);
    EXPECT_EQ(other.different, 7);  // this Load keeps the last change
}

}  // namespace
