/*
 * Keeps a stored counter that gains units as time passes, together with a separate allowance of
 * tries that is refilled when the day changes. UpdateAll drives both: UpdateDayTry compares the
 * stored day with today, and UpdateCharge turns elapsed periods into units. A _timeToCount.ticks
 * of -1 means that charging is stopped, and the code relies on this mark throughout. Load and
 * StoreKeys must use the same key suffixes.
 */
#include "data/TimeItemData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

namespace {

// Day of the month (1-31) of the local wall clock.
std::int32_t todayDayOfMonth() {
    std::int64_t ticks = engine::Clock::NowTicks() - engine::Clock::UnixEpochTicks;
    std::int64_t days = ticks / engine::Clock::TicksPerDay;
    // Division truncates toward zero, so a moment before 1970 needs one day less: one tick before
    // the epoch gives 0 and must become day -1, 31 December 1969.
    if (ticks % engine::Clock::TicksPerDay < 0) --days;
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
}

}  // namespace

TimeItemData::TimeItemData() : _timeToCount(0) { _timeToCount.ticks = -1; }

TimeItemData::TimeItemData(std::string key_, std::int32_t defaultValue, std::int32_t max_, std::int32_t chargeTime_,
                           std::int32_t maxCharge_, std::int32_t dayMaxTry_)
    : intItemData(std::move(key_), defaultValue, max_),
      dayMaxTry(dayMaxTry_),
      chargeTime(chargeTime_),
      maxCharge(maxCharge_),
      _timeToCount(chargeTime_) {
    _timeToCount.ticks = -1;
}

// Ignored when there is no daily limit. Negative counts become 0, and an unchanged count returns
// before Save.
void TimeItemData::dayTry(std::int32_t v) {
    if (dayMaxTry == -1) return;
    if (v < 0) v = 0;
    if (v == _dayTry) return;
    _dayTry = v;
    Save();
}

std::string TimeItemData::viewTime() const {
    const auto t = _timeToCount.time();
    char buf[16];
    if (t.Hour() > 0) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour(), t.Minute(), t.Second());
    else std::snprintf(buf, sizeof buf, "%02d:%02d", t.Minute(), t.Second());
    return buf;
}

void TimeItemData::Deserialize(const nlohmann::json& json) {
    intItemData::Deserialize(json);
    if (!json.is_object()) return;
    ReadAuthored(json, "dayMaxTry", dayMaxTry);
    ReadAuthored(json, "chargeTime", chargeTime);
    ReadAuthored(json, "maxCharge", maxCharge);
}

void TimeItemData::Initialize() {
    SetSealed(default_);
    different = 0;
    // Starts with a full allowance dated today, so UpdateDayTry does not refill again on the same
    // day.
    _dayTry = dayMaxTry;
    _day = dayMaxTry != -1 ? todayDayOfMonth() : -1;
    _timeToCount.Initialize(chargeTime);
    _timeToCount.ticks = -1;
}

void TimeItemData::Load() {
    ItemCategoryScope scope;
    // The limit is upperBound(), not max: with max 5 and maxCharge 8, a recharged value of 7 is
    // within range.
    SetSealed(LoadedInRange(".value", value(), 0, upperBound()));
    if (dayMaxTry != -1) {
        _dayTry = LoadedInRange(".dayTry", _dayTry, 0, dayMaxTry);
        _day = PlayerPrefsTool::GetInt(key + ".day", _day);
        if (_day != -1 && (_day < 1 || _day > 31)) {
            // No day of a month: counts as no refill yet, so the next check refills.
            engine::Debug::LogWarningFormat("[GameData] \"{}.day\" holds {} outside 1..31; the next check refills", key, _day);
            _day = -1;
        }
    }
    _timeToCount.ticks = PlayerPrefsTool::GetLong(key + ".ticks", _timeToCount.ticks);
    _timeToCount.countTicks = PlayerPrefsTool::GetLong(key + ".countTicks", _timeToCount.countTicks);
    // A time before the zero date is damaged: it would count as a huge absence and fill the value.
    // Charging starts afresh instead. (The counter itself folds a time left outside one period.)
    if (_timeToCount.ticks < -1) {
        engine::Debug::LogWarning("[TimeItemData] \"" + key + "\": unreadable charge time, charging restarts");
        _timeToCount.ticks = -1;
    }
}

void TimeItemData::StoreKeys() {
    PlayerPrefsTool::SetInt(key + ".value", value());
    if (dayMaxTry != -1) {
        PlayerPrefsTool::SetInt(key + ".dayTry", _dayTry);
        PlayerPrefsTool::SetInt(key + ".day", _day);
    }
    PlayerPrefsTool::SetLong(key + ".ticks", _timeToCount.ticks);
    PlayerPrefsTool::SetLong(key + ".countTicks", _timeToCount.countTicks);
}

void TimeItemData::Save() { intItemData::Save(); }

void TimeItemData::UpdateDayTry() {
    if (dayMaxTry == -1) return;
    const std::int32_t d = todayDayOfMonth();
    if (d == _day) return;
    // The refill sets the count instead of adding to it, so unused tries do not carry over.
    _dayTry = dayMaxTry;
    _day = d;
    Save();
}

// With maxCharge 5 and a value of 3, one completed period gives 4 and charging goes on; two or
// more give 5, stop the charge and return false.
bool TimeItemData::UpdateCharge() {
    const std::int32_t current = value();
    if (current < maxCharge && !integrityFailed()) {
        if (_timeToCount.ticks == -1) {
            // The value is below the cap but no charge is running, so one is started and saved at
            // once, before any unit is earned.
            _timeToCount.Reset();
            Save();
        }
        const std::int64_t n = _timeToCount.Update();
        if (n <= 0) return true;
        // In 64 bits: a long absence (or a clock jump) fills the counter instead of wrapping it.
        if (n < static_cast<std::int64_t>(maxCharge) - current) {
            SetSealed(static_cast<std::int32_t>(current + n));
            Save();
            return true;
        }
        SetSealed(maxCharge);
        Save();
    }
    // Reached when the value is full or the integrity check failed. A value already above
    // maxCharge is left as it is.
    StopCharge();
    return false;
}

void TimeItemData::StopCharge() {
    // Without this return, each update of a full counter would save again.
    if (_timeToCount.ticks == -1) return;
    _timeToCount.ticks = -1;
    Save();
}

// The result speaks only for charging; a daily refill is not reported.
bool TimeItemData::UpdateAll() {
    UpdateDayTry();
    return UpdateCharge();
}
