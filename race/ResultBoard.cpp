/*
 * Turns hits on the finish line into counted laps, lap times and a race order. Start stamps the
 * clock, CalculateNowLapTime measures the running time from that stamp, and CheckFinish filters
 * out repeated hits, settles the wrong-way balance and only then closes a lap. The time formatters
 * share Split, so they round to the same millisecond before choosing what to show. Start clears
 * nothing, so Reset has to come before another race.
 */
#include "race/ResultBoard.h"

#include "data/GamePlaying.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Transform.h"
#include "foundation/CTime.h"
#include "foundation/ScientificText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace {

// The parts of a time, rounded to the nearest millisecond (halves away from zero); hours are the
// hours part of a day.
struct Parts {
    long long hours, minutes, seconds, millis;
};

// The float is widened before scaling, so the product is not rounded to float precision. The sign
// is dropped and left to the caller: 3661.5 and -3661.5 both give 1 h, 1 min, 1 s and 500 ms.
Parts Split(float time) {
    long long ms = std::llround(static_cast<double>(time) * 1000.0);
    if (ms < 0) ms = -ms;
    const long long totalSeconds = ms / 1000;
    return {(totalSeconds / 3600) % 24, (totalSeconds / 60) % 60, totalSeconds % 60, ms % 1000};
}

}  // namespace

// ---- LapTime ----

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
    const Parts p = Split(time);
    if (p.hours > 0) return fmt::format("{:02}:{:02}:{:02}.{:03}", p.hours, p.minutes, p.seconds, p.millis);
    return fmt::format("{:02}:{:02}.{:03}", p.minutes, p.seconds, p.millis);
}

std::string ResultBoard::LapTime::ToStringMMSS(float time) {
    const Parts p = Split(time);
    return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
}

std::string ResultBoard::LapTime::ToHHMMSSString(float time) {
    const Parts p = Split(time);
    return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
}

std::string ResultBoard::LapTime::ToHHMMSSmmString(float time) {
    const Parts p = Split(time);
    if (p.hours > 0) return fmt::format("{:02}:{:02}:{:02}.{:02}", p.hours, p.minutes, p.seconds, p.millis / 10);
    return fmt::format("{:02}:{:02}.{:02}", p.minutes, p.seconds, p.millis / 10);
}

std::string ResultBoard::LapTime::ToStringMMSSMM(float time) {
    const Parts p = Split(time);
    if (p.hours > 0) return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
    return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
}

// ---- LapDiffTime ----

void ResultBoard::LapDiffTime::time(float t) {
    _time = t;
    sTime = Text(t);
    record = true;
}

void ResultBoard::LapDiffTime::Reset() {
    _time = 0;
    sTime = "00.000";
    record = false;
}

ResultBoard::LapDiffTime& ResultBoard::LapDiffTime::Copy(const LapDiffTime& lapTime) {
    _time = lapTime._time;
    sTime = lapTime.sTime;
    record = true;
    return *this;
}

std::string ResultBoard::LapDiffTime::ToString() const { return ScientificText::Shortest(_time) + "\n" + sTime; }

// Split has dropped the sign, so it is read from the raw value, with zero shown as plus: 2.5 gives
// "+02.500".
std::string ResultBoard::LapDiffTime::Text(float time) {
    const Parts p = Split(time);
    std::string s = time >= 0 ? "+" : "-";
    if (p.hours > 0) s += fmt::format("{:02}:", p.hours);
    if (p.minutes > 0) s += fmt::format("{:02}:", p.minutes);
    s += fmt::format("{:02}.{:03}", p.seconds, p.millis);
    return s;
}

// ---- the board ----

void ResultBoard::Reset() {
    start = false;
    lap = 1;
    wrongLap = 1;
    beginLapTime.Reset();
    nowLapTime.Reset();
    nowToBestLapDiffTime.Reset();
    totalLapTime.Reset();
    bestLapTime.Reset();
    lastLapTime.Reset();
    lapTimes.clear();
    _checkBeginTime = 0;
    // Two unit vectors add up to a length of at most 2, so a key with x = 10 matches no hit and
    // the first one after a reset is not taken for a repeat.
    _checkCourse.x = 10;
    _lastPassTime = 0;
    finished = false;
}

void ResultBoard::Start() {
    start = true;
    beginLapTime.time(CTime::realtimeSinceStartup());
}

ResultBoard::LapTime ResultBoard::CalculateNowLapTime() { return CalculateNowLapTime(CTime::realtimeSinceStartup()); }

ResultBoard::LapTime ResultBoard::CalculateNowLapTime(float realtimeSinceStartup) {
    // After the finish the running time stays at the finishing pass.
    if (start && !finished) nowLapTime.time(realtimeSinceStartup - beginLapTime.time());
    return nowLapTime;
}

void ResultBoard::CheckFinish(const engine::RaycastHit& raycastHit, float checkDistance, float checkDeltaTime,
                              bool isFinishTut) {
    engine::Transform* line = raycastHit.transform();
    const engine::Vector3 forward = line ? line->forward() : engine::Vector3::zero();
    CheckFinish(forward, raycastHit.normal, raycastHit.distance, checkDistance, checkDeltaTime, isFinishTut);
}

void ResultBoard::CheckFinish(engine::Vector3 lineForward, engine::Vector3 hitNormal, float hitDistance,
                              float checkDistance, float checkDeltaTime, bool isFinishTut) {
    const float t = CTime::realtimeSinceStartup();
    // The right way strikes the face against the line's forward: the key is then zero.
    const engine::Vector3 c = lineForward + hitNormal;
    // A repeat does not renew the time stamp, so a bike that keeps striking the line is taken
    // again once 10 seconds have passed since the accepted hit. A hit on the opposite face has
    // another key and goes through at once.
    if ((c - _checkCourse).sqrMagnitude() < 1e-10f && t - _checkBeginTime <= RETRY_CHECK_TIME) return;
    _checkBeginTime = t;
    _checkCourse = c;

    if (c.sqrMagnitude() >= 1e-10f && !isFinishTut) {
        ++wrongLap;
        return;
    }
    // With the balance starting at 1, the first right-way pass only brings it to 0 and the second
    // closes lap 1. Each wrong-way pass has to be made good by a right-way one before laps count
    // again.
    if (wrongLap > 0) {
        --wrongLap;
        return;
    }
    if (finished) {
        ++lap;
        return;
    }

    // The pass itself lies inside this frame, where the ray met the line.
    const float share = checkDistance > 0 ? hitDistance / checkDistance : 1.0f;
    // With a ray of 2, a hit at 0.5 and a frame of 0.02 s, the share is 0.25 and the pass is put
    // 0.015 s before t.
    const float pass = t - (1 - share) * checkDeltaTime;
    nowLapTime.time(pass - beginLapTime.time());
    // Every lap is timed on its own: from the previous pass (or the start) to this one.
    const float lapTime = nowLapTime.time() - _lastPassTime;
    _lastPassTime = nowLapTime.time();
    totalLapTime.time(nowLapTime.time());

    const LapTime thisLap(lapTime);
    const bool hadBest = bestLapTime.record;
    bool newBest = false;
    // The difference has to be taken before the best is replaced, or a new best would be compared
    // with itself: 58.75 against 60 gives -1.25.
    if (hadBest) {
        nowToBestLapDiffTime.time(lapTime - bestLapTime.time());
        if (bestLapTime.time() > lapTime) {
            bestLapTime.Copy(thisLap);
            newBest = true;
        }
    } else {
        bestLapTime.Copy(thisLap);
    }
    lapTimes.push_back(thisLap);

    const GamePlaying* playing = GamePlaying::instance();
    // Without a GamePlaying instance the race counts as classic and has no lap limit, so
    // `finished` is not set.
    const bool classic = !playing || playing->raceData.raceMode == GameData::RaceMode::CLASSIC;
    const int laps = playing ? playing->raceData.lapCount : 0;
    // The event runs before the lap count moves on: a listener reads the lap just finished.
    if (classic) onFinish.Invoke(motorbike.get(), newBest, hadBest);
    lastLapTime.Copy(thisLap);
    if (laps > 0 && lap >= laps) finished = true;
    ++lap;
}

// The comparisons are strict, so of two equal boards neither is ahead, as a sort predicate
// requires.
bool ResultBoard::RanksAhead(const ResultBoard& a, float aPositionValue, const ResultBoard& b, float bPositionValue) {
    if (a.finished != b.finished) return a.finished;
    if (a.finished) return a.totalLapTime.time() < b.totalLapTime.time();
    return aPositionValue > bPositionValue;
}
