/*
 * Advances two step-driven timers and a counter of wall-clock periods. The timers add the caller's
 * step and take off a period or limit when it is reached or passed. The counter instead keeps the
 * clock reading of its last update and works from the difference, so time during which nobody
 * called it is counted at the next update.
 */
#include "foundation/TimeCount.h"

#include "engine/core/Debug.h"
#include "engine/time/Clock.h"

#include <string>

TimeCount::TimeCount(float checkTime, bool firstCall) : checkTime(checkTime) { Reset(firstCall); }

// With firstCall the sum starts at a full period, so the first Update with a step of 0 or more
// fires at once.
void TimeCount::Reset(bool firstCall) { elapsedTime = firstCall ? checkTime : 0.0f; }

bool TimeCount::Update(float deltaTime) {
    elapsedTime += deltaTime;
    if (elapsedTime >= checkTime) {
        // One period at most comes off per call and the rest carries over: a period of 1 and a
        // step of 2.5 leave 1.5, so the next call fires too.
        elapsedTime -= checkTime;
        return true;
    }
    return false;
}

float TimeLoop::Update(float deltaTime) {
    elapsedTime += deltaTime;
    if (elapsedTime > limitTime) elapsedTime -= limitTime;
    return elapsedTime;
}

// ---------------------------------------------------------------- TimeToCount

namespace {
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;
}  // namespace

int TimeToCount::Time::Day() const { return static_cast<int>(ticks / kTicksPerDay) + 1; }
int TimeToCount::Time::Hour() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
int TimeToCount::Time::Minute() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
int TimeToCount::Time::Second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
int TimeToCount::Time::Millisecond() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

TimeToCount::TimeToCount() { Initialize(0); }
TimeToCount::TimeToCount(std::int64_t checkTicks) { Initialize(checkTicks); }

std::int64_t TimeToCount::NowUnits() const {
    // A unit of 0 or less cannot divide; count in raw ticks then.
    std::int64_t u = unit > 0 ? unit : 1;
    return engine::Clock::NowTicks() / u;
}

void TimeToCount::Initialize(std::int64_t check) {
    countTicks = checkTicks = check;
    // The reading is stored in units, so a change of unit needs a new Initialize or Reset;
    // otherwise the next difference mixes two scales.
    ticks = NowUnits();
}

void TimeToCount::Reset() {
    ticks = NowUnits();
    countTicks = checkTicks;
}

std::int64_t TimeToCount::Update() {
    std::int64_t now = NowUnits();
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(now, ticks, &elapsed)) {
        // Only a damaged restored state gets here: start the period again rather than overflow.
        engine::Debug::LogWarning("[TimeToCount] stored time " + std::to_string(ticks) + " is out of range; counting restarts");
        Reset();
        return 0;
    }
    ticks = now;
    if (checkTicks <= 0) {
        // No period: nothing to divide by. Each update still reports one completion, and the time
        // left stays 0 instead of drifting below it.
        countTicks = 0;
        return 1;
    }
    if (countTicks < 1 || countTicks > checkTicks) {
        // A restored value outside one period would stay outside it: fold it back in.
        std::int64_t folded = countTicks % checkTicks;
        if (folded <= 0) folded += checkTicks;
        engine::Debug::LogWarning("[TimeToCount] time left " + std::to_string(countTicks) + " lies outside the period " +
                                  std::to_string(checkTicks) + "; taken as " + std::to_string(folded));
        countTicks = folded;
    }
    std::int64_t periods = elapsed / checkTicks;
    // With a period of 10, 3 left and 25 elapsed, periods is 2 and the sum is -2, which becomes 8
    // left and 3 completions. With 8 left and the clock set back by 5, the sum is 13, which
    // becomes 3 left and a result of -1.
    countTicks = countTicks + periods * checkTicks - elapsed;
    if (countTicks <= 0) {
        countTicks += checkTicks;
        return periods + 1;
    }
    if (countTicks > checkTicks) {
        countTicks -= checkTicks;
        return periods - 1;
    }
    return periods;
}

TimeToCount::Time TimeToCount::time() const {
    Time t;
    if (__builtin_mul_overflow(countTicks, unit, &t.ticks) || t.ticks < 0) t.ticks = 0;
    return t;
}
