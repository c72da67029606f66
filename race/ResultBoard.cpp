#include "race/ResultBoard.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <cmath>

void ResultBoard::LapTime::time(float t) {
    _time = t;
    sTime = ToString(t);
    record = true;
}

void ResultBoard::LapTime::Reset() {
    _time = 0;
    sTime = "00:00.000";
    record = false;
}

ResultBoard::LapTime& ResultBoard::LapTime::Copy(const LapTime& lapTime) {
    _time = lapTime._time;
    sTime = lapTime.sTime;
    record = true;
    return *this;
}

std::string ResultBoard::LapTime::ToString(float time) {
    // std::round rounds halves away from zero, as the display wants.
    long long ms = std::llround(std::round(static_cast<double>(time) * 1000.0));
    if (ms < 0) ms = -ms;
    const long long millis = ms % 1000;
    const long long totalSeconds = ms / 1000;
    const long long seconds = totalSeconds % 60;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long hours = (totalSeconds / 3600) % 24;
    if (hours > 0) return fmt::format("{:02}:{:02}:{:02}.{:03}", hours, minutes, seconds, millis);
    return fmt::format("{:02}:{:02}.{:03}", minutes, seconds, millis);
}

void ResultBoard::Reset() {
    start = false;
    lap = 1;
    wrongLap = 1;
}

void ResultBoard::CheckFinish(const engine::RaycastHit& raycastHit, float checkDistance, float checkDeltaTime,
                              bool isFinishTut) {
    engine::Debug::Log(fmt::format("[ResultBoard] CheckFinish at {:.3f} of {:.3f} m, step {:.4f} s{}: the lap count "
                                   "joins with the race code",
                                   raycastHit.distance, checkDistance, checkDeltaTime, isFinishTut ? ", tutorial" : ""));
}
