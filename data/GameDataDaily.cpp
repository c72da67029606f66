// GameData: experience and level, the daily-reward track, the day and session counts and the
// loot-box flags.
//
// Days are saved as days of the year, as they always were; the year of each saved day is kept beside
// it, so a day is later than another when its (year, day of year) is greater. A saved day without
// its year (an older store) is taken to be of this year unless it is after today, then of last year.
#include "data/GameData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

constexpr int kDailyRewardCount = 7;

std::int64_t dayKey(int year, int day) { return std::int64_t{year} * 1000 + day; }

}  // namespace

void GameData::RefreshToday() {
    const std::int64_t ticks = engine::Clock::NowTicks() - engine::Clock::UnixEpochTicks;
    std::int64_t days = ticks / engine::Clock::TicksPerDay;
    if (ticks % engine::Clock::TicksPerDay < 0) --days;
    const std::chrono::sys_days date{std::chrono::days{days}};
    const std::chrono::year_month_day ymd{date};
    const std::chrono::sys_days newYear{ymd.year() / std::chrono::January / 1};
    _todayYear = static_cast<int>(ymd.year());
    todayDayOfYear = static_cast<int>((date - newYear).count()) + 1;
}

int GameData::YearOf(int day, int year) const {
    if (day < 1) return 0;  // no day saved
    if (year > 0) return year;
    return day <= todayDayOfYear ? _todayYear : _todayYear - 1;
}

namespace {
// Whether the saved (day, year) lies before today; a day below 1 is no day at all.
bool beforeToday(int day, int year, int todayYear, int today) {
    if (day < 1) return true;
    return dayKey(year, day) < dayKey(todayYear, today);
}
}  // namespace

void GameData::ApplyNewDayRules() {
    RefreshToday();
    if (beforeToday(lastDayOnline, YearOf(lastDayOnline, lastYearOnline), _todayYear, todayDayOfYear)) {
        sessionToday = 0;
        lastDayOnline = todayDayOfYear;
        lastYearOnline = _todayYear;
        if (totalDayOnline < std::numeric_limits<int>::max()) ++totalDayOnline;
    }
    const int claimYear = YearOf(dailyRewardLastDay, dailyRewardLastYear);
    if (dailyRewardLastDay != todayDayOfYear || claimYear != _todayYear) dailyRecieveExtra = 0;
}

void GameData::AddExperience(int value) {
    PlayerPrefsTool::Save([this, value] {
        experience.value(std::int64_t{experience.value()} + value);
        int L = level.value();
        const int thresholds = static_cast<int>(levelExperienceDatas.size());
        while (L < thresholds && experience.value() >= levelExperienceDatas[static_cast<std::size_t>(L)]) ++L;
        level.value(L);
        return true;
    });
}

bool GameData::IsDailyRewardAvailable() {
    RefreshToday();
    const bool newDay =
        beforeToday(dailyRewardLastDay, YearOf(dailyRewardLastDay, dailyRewardLastYear), _todayYear, todayDayOfYear);
    return (newDay || canReceiveExtra) && receiveRewardIndex < kDailyRewardCount;
}

void GameData::OnReceiveDailyReward() {
    RefreshToday();
    canReceiveExtra = false;
    ++receiveRewardIndex;
    // An extra claim under a clock set back keeps the later day, so it opens nothing afterwards.
    if (beforeToday(dailyRewardLastDay, YearOf(dailyRewardLastDay, dailyRewardLastYear), _todayYear, todayDayOfYear)) {
        dailyRewardLastDay = todayDayOfYear;
        dailyRewardLastYear = _todayYear;
    } else {
        dailyRewardLastYear = YearOf(dailyRewardLastDay, dailyRewardLastYear);
    }
}

void GameData::OnRequestReceivedMore() {
    canReceiveExtra = true;
    ++dailyRecieveExtra;
}

bool GameData::IsLootboxHasBeenShown(int id) const {
    if (id < 0 || id >= LOOTBOX_COUNT || static_cast<std::size_t>(id) >= lootboxesShown.size()) return true;
    return lootboxesShown[static_cast<std::size_t>(id)];
}

void GameData::Show(int id) {
    if (id < 0 || id >= LOOTBOX_COUNT) return;
    if (lootboxesShown.size() < static_cast<std::size_t>(LOOTBOX_COUNT)) lootboxesShown.resize(LOOTBOX_COUNT, false);
    lootboxesShown[static_cast<std::size_t>(id)] = true;
    Save();
}
