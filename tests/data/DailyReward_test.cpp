// The daily-reward track, day and session counts across days and the turn of the year, experience
// and levels, counters that never overflow, and the loot-box flags.
#include "PlayerStateFixture.h"

#include <limits>

namespace {

using Vor::PlayerPrefs;

// StartOn stands for one run of the game. It saves under the old date, moves the clock and reloads
// from the store, so what a test sees afterwards has passed through saving and loading.
class DailyReward : public PlayerStateTest {
protected:
    // Saves, then starts again on another date with the store read anew.
    void StartOn(int year, unsigned month, unsigned day, int hour = 12) {
        // The save has to come before SetDate, or the old run's state would be saved under the new
        // date. The first StartOn of a test may find nothing loaded, and then there is nothing to
        // save.
        if (data->loaded()) data->Save();
        SetDate(year, month, day, hour);
        RestartAndLoad();
    }
};

// A claim shuts the track for the day and OnRequestReceivedMore opens it for one more claim. Two
// such requests use up the day's allowance, and a start on the next day gives it back.
TEST_F(DailyReward, OneClaimPerDayPlusExtraClaims) {
    StartOn(2026, 3, 10);
    EXPECT_TRUE(data->IsDailyRewardAvailable());
    data->OnReceiveDailyReward();
    EXPECT_EQ(data->receiveRewardIndex, 0);
    // 10 March 2026 is day 31 + 28 + 10 = 69 of the year.
    EXPECT_EQ(data->dailyRewardLastDay, 69);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    EXPECT_TRUE(data->IsExtraDailyAvailable());
    data->OnRequestReceivedMore();
    EXPECT_TRUE(data->IsDailyRewardAvailable());
    data->OnReceiveDailyReward();
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    data->OnRequestReceivedMore();
    EXPECT_FALSE(data->IsExtraDailyAvailable());
    data->SaveData();

    // The next day: open again, and the extra requests start from zero.
    StartOn(2026, 3, 11);
    EXPECT_EQ(data->dailyRecieveExtra, 0);
    EXPECT_TRUE(data->IsExtraDailyAvailable());
    EXPECT_TRUE(data->IsDailyRewardAvailable());
}

// The index counts from zero, so eight claims on eight days leave it at 7. After that neither a
// new day nor an extra request opens the track.
TEST_F(DailyReward, TheTrackClosesAfterTheEighthClaim) {
    for (unsigned day = 1; day <= 8; ++day) {
        StartOn(2026, 5, day);
        ASSERT_TRUE(data->IsDailyRewardAvailable()) << day;
        data->OnReceiveDailyReward();
    }
    EXPECT_EQ(data->receiveRewardIndex, 7);
    for (unsigned day = 9; day <= 11; ++day) {
        StartOn(2026, 5, day);
        EXPECT_FALSE(data->IsDailyRewardAvailable());
        data->OnRequestReceivedMore();
        EXPECT_FALSE(data->IsDailyRewardAvailable());
    }
}

// session counts starts, sessionToday counts the starts after the day's first, and totalDayOnline
// counts days that had a start. Skipping 2 April therefore adds nothing to the total, and 3 April
// is day 31 + 28 + 31 + 3 = 93.
TEST_F(DailyReward, SessionsAndDaysOnline) {
    StartOn(2026, 4, 1);
    EXPECT_EQ(data->session, 1);
    EXPECT_EQ(data->sessionToday, 0);
    EXPECT_EQ(data->totalDayOnline, 1);
    StartOn(2026, 4, 1, 18);
    EXPECT_EQ(data->session, 2);
    EXPECT_EQ(data->sessionToday, 1);
    EXPECT_EQ(data->totalDayOnline, 1);
    StartOn(2026, 4, 3);
    EXPECT_EQ(data->session, 3);
    EXPECT_EQ(data->sessionToday, 0);
    EXPECT_EQ(data->totalDayOnline, 2);
    EXPECT_EQ(data->lastDayOnline, 93);
}

TEST_F(DailyReward, TheTurnOfTheYear) {
    StartOn(2026, 12, 31, 20);
    EXPECT_EQ(data->todayDayOfYear, 365);
    data->OnReceiveDailyReward();
    EXPECT_FALSE(data->IsDailyRewardAvailable());

    // The first start of 1 January is a new day, and the claim opens.
    StartOn(2027, 1, 1, 8);
    // The day number drops from 365 to 1 here. Compared alone it would look like an earlier day,
    // so the year has to be weighed with it.
    EXPECT_EQ(data->todayDayOfYear, 1);
    EXPECT_EQ(data->sessionToday, 0);
    EXPECT_EQ(data->totalDayOnline, 2);
    EXPECT_EQ(data->lastDayOnline, 1);
    EXPECT_TRUE(data->IsDailyRewardAvailable());
    data->OnReceiveDailyReward();
    Vor::PlayerPrefs::Restart();
    data->Save();
    EXPECT_EQ(PlayerPrefs::GetInt(key("dailyRewardLastDay")), 1);  // still a day of the year
    EXPECT_EQ(PlayerPrefs::GetInt(key("dailyRewardLastYear")), 2027);
    EXPECT_EQ(PlayerPrefs::GetInt(key("lastYearOnline")), 2027);

    // A leap year's last day is day 366.
    StartOn(2028, 12, 31);
    EXPECT_EQ(data->todayDayOfYear, 366);
    EXPECT_TRUE(data->IsDailyRewardAvailable());
}

TEST_F(DailyReward, DaysAreLocalCalendarDays) {
    SetDate(2026, 12, 31, 20);
    // 20:00 plus five hours is 01:00 on 1 January 2027. Day and year must both come from the
    // shifted time.
    world->clock().SetOffset(5 * 3600 * engine::Clock::TicksPerSecond);  // already 1 January here
    data->Load();
    EXPECT_EQ(data->todayDayOfYear, 1);
    EXPECT_EQ(data->todayYear(), 2027);
}

// 30 December 2025 is day 364 and 20 August 2026 is day 232, so the year must be compared before
// the day. By day number alone the earlier date would pass for a new day.
TEST_F(DailyReward, AClockSetBackNeverReopensAClaim) {
    StartOn(2026, 8, 20);
    data->OnReceiveDailyReward();
    StartOn(2026, 8, 10);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    EXPECT_EQ(data->totalDayOnline, 1);  // no new day either
    StartOn(2025, 12, 30);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    // An extra claim made under the earlier date keeps the later day.
    data->OnRequestReceivedMore();
    data->OnReceiveDailyReward();
    // Had the extra claim moved the record back to 2025, 20 August would now count as a new day
    // and open a second time.
    StartOn(2026, 8, 20, 22);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    StartOn(2026, 8, 21);
    EXPECT_TRUE(data->IsDailyRewardAvailable());
}

TEST_F(DailyReward, TodayIsWorkedOutWhenAsked) {
    StartOn(2026, 2, 14, 23);
    data->OnReceiveDailyReward();
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    SetDate(2026, 2, 15, 0, 5);  // past midnight, no restart
    EXPECT_TRUE(data->IsDailyRewardAvailable());
    EXPECT_EQ(data->todayDayOfYear, 46);
}

// With no year in the store, a saved day that differs from today's number counts as another day,
// even when it is larger, as 365 against 1. These stores hold no day total, so it starts at 0 and
// rises to 1 on a new day.
TEST_F(DailyReward, StoresWithoutTheYearReadAsBefore) {
    struct Case {
        const char* name;
        int savedDay;
        unsigned month, day;
        bool available;
    };
    const Case cases[] = {
        {"claimed on 31 December, read on 1 January", 365, 1, 1, true},
        {"claimed earlier this year", 10, 4, 10, true},
        {"claimed today", 100, 4, 10, false},  // 10 April 2026 is day 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStore(record("i", key("dailyRewardLastDay"), std::to_string(c.savedDay)) +
                   record("i", key("receiveRewardIndex"), "2") + record("i", key("lastDayOnline"), std::to_string(c.savedDay)));
        SetDate(2026, c.month, c.day);
        data->Load();
        EXPECT_EQ(data->IsDailyRewardAvailable(), c.available);
        EXPECT_EQ(data->totalDayOnline, c.available ? 1 : 0);
    }
}

// The level limits are totals, not steps. 460 passes both 250 and 450 and gives level 3, while the
// experience stays at 460 rather than being spent.
TEST_F(DailyReward, ExperienceRaisesTheLevelInOneWrite) {
    StartOn(2026, 1, 5);
    ASSERT_EQ(data->level.value(), 1);
    // Leaving level 1 takes 250, level 2 takes 450.
    const int before = writes();
    data->AddExperience(460);
    EXPECT_EQ(writes() - before, 1);
    EXPECT_EQ(data->experience.value(), 460);
    EXPECT_EQ(data->level.value(), 3);
    data->AddExperience(100);
    EXPECT_EQ(data->level.value(), 3);

    // Levels count from one, so the table's size is also the highest level.
    const int top = static_cast<int>(data->levelExperienceDatas.size());
    data->level.value(top);
    data->AddExperience(1'000'000);
    EXPECT_EQ(data->level.value(), top);

    // Far past the 32-bit range: the counter stays at its top instead of wrapping.
    data->AddExperience(std::numeric_limits<int>::max());
    data->AddExperience(std::numeric_limits<int>::max());
    EXPECT_EQ(data->experience.value(), std::numeric_limits<int>::max());
    EXPECT_EQ(data->level.value(), top);
}

TEST_F(DailyReward, CashNeverOverflows) {
    StartOn(2026, 1, 5);
    data->coin.value(std::numeric_limits<int>::max() - 10);
    // The sum is made in 64 bits because an int would overflow before the setter could limit it.
    // The setter holds the result between 0 and the largest int.
    data->coin.value(std::int64_t{data->coin.value()} + 5000);
    EXPECT_EQ(data->coin.value(), std::numeric_limits<int>::max());
    RestartAndLoad();
    EXPECT_EQ(data->coin.value(), std::numeric_limits<int>::max());
    data->coin.value(std::int64_t{data->coin.value()} - std::int64_t{3} * std::numeric_limits<int>::max());
    EXPECT_EQ(data->coin.value(), 0);
}

// Flags exist for 0 to 99. An index outside that range reads as already shown, and showing it
// writes nothing.
TEST_F(DailyReward, LootBoxes) {
    StartOn(2026, 1, 5);
    EXPECT_TRUE(data->IsLootboxHasBeenShown(100));
    EXPECT_TRUE(data->IsLootboxHasBeenShown(-1));
    EXPECT_FALSE(data->IsLootboxHasBeenShown(99));
    int before = writes();
    data->Show(-1);
    data->Show(100);
    EXPECT_EQ(writes(), before);
    data->Show(7);
    EXPECT_EQ(writes() - before, 1);
    EXPECT_TRUE(data->IsLootboxHasBeenShown(7));
    Vor::PlayerPrefs::Restart();
    const std::string flags = PlayerPrefs::GetString(key("lootboxesShowed"));
    EXPECT_EQ(flags.size(), 100u);
    // Box n is the character at index n, so box 7 is the eighth.
    EXPECT_EQ(flags.substr(0, 9), "000000010");
    EXPECT_TRUE(PlayerPrefs::HasKey(key("coin.value")));  // the whole state went with it
}

}  // namespace
