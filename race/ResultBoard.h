#pragma once
// Per-bike lap bookkeeping: laps and wrong-way passes of the finish line, lap times on the game
// clock, best, last and total times with their texts, and the finish event. LapTime and
// LapDiffTime are also the game's general time-to-text formatters.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
struct RaycastHit;
}

class MotorbikeController;

class ResultBoard {
public:
    // A time in seconds with its display text; `record` tells whether a value was ever set.
    class LapTime {
    public:
        LapTime() = default;
        explicit LapTime(float time) { this->time(time); }

        float time() const { return _time; }
        // Setting the time also builds its text and marks it recorded.
        void time(float t);

        void Reset();
        LapTime& Copy(const LapTime& lapTime);

        // [hh:]mm:ss.mmm, rounded to the nearest millisecond (halves away from zero).
        static std::string ToString(float time);
        // mm:ss
        static std::string ToStringMMSS(float time);
        // hh:mm:ss
        static std::string ToHHMMSSString(float time);
        // [hh:]mm:ss.cc (hundredths, truncated)
        static std::string ToHHMMSSmmString(float time);
        // [hh:]mm:ss
        static std::string ToStringMMSSMM(float time);

        std::string sTime = "00:00.000";
        bool record = false;

    private:
        float _time = 0;
    };

    // A signed difference of two times: "+01:15.000", "-01.250".
    class LapDiffTime {
    public:
        LapDiffTime() = default;
        explicit LapDiffTime(float time) { this->time(time); }

        float time() const { return _time; }
        void time(float t);

        void Reset();
        LapDiffTime& Copy(const LapDiffTime& lapTime);
        // The value in the default number text, a line break, then the display text.
        std::string ToString() const;

        static std::string Text(float time);

        std::string sTime = "00.000";
        bool record = false;

    private:
        float _time = 0;
    };

    // A repeated hit in the same direction within this many seconds is the same pass.
    static constexpr float RETRY_CHECK_TIME = 10;

    engine::Ref<MotorbikeController> motorbike;
    // The clock runs (from the start signal on).
    bool start = false;
    // The lap being driven, from 1.
    int lap = 1;
    // Wrong-way balance, from 1; a lap counts only when it is 0 or less.
    int wrongLap = 1;
    LapTime beginLapTime;
    // Running time since the start signal (up to now, or to the last line pass).
    LapTime nowLapTime;
    // The last completed lap against the best before it.
    LapDiffTime nowToBestLapDiffTime;
    // Time from the start signal to the last completed lap's pass.
    LapTime totalLapTime;
    LapTime bestLapTime;
    LapTime lastLapTime;
    // Each completed lap's own time, in order.
    std::vector<LapTime> lapTimes;
    // Raised when a lap completes in a classic race: the bike, a new best, a best existed before.
    engine::Event<MotorbikeController*, bool, bool> onFinish;
    // The race's last lap is done: the lap times, best, last and total times hold what they were
    // at the finishing pass, and later passes only move `lap` on (the order key keeps counting).
    bool finished = false;

    // Back to the state of a bike on the grid.
    void Reset();
    // The start signal: the clock starts now.
    void Start();
    // The running time since the start signal; unchanged before it, and after the finish the time
    // of the finishing pass.
    LapTime CalculateNowLapTime();
    LapTime CalculateNowLapTime(float realtimeSinceStartup);
    // A hit of the bike's forward movement ray on the finish line (layer 20, or the tutorial
    // finish when `isFinishTut`); `checkDistance` is the ray's length, `checkDeltaTime` the frame's.
    void CheckFinish(const engine::RaycastHit& raycastHit, float checkDistance, float checkDeltaTime, bool isFinishTut);
    // The same with the struck line's forward direction given (what the hit's object supplies).
    void CheckFinish(engine::Vector3 lineForward, engine::Vector3 hitNormal, float hitDistance, float checkDistance,
                     float checkDeltaTime, bool isFinishTut);

    // Race order of two bikes for whatever shows or sorts racers: a finished bike ahead of one
    // still racing, two finished ones by their finishing pass, the others by their order keys.
    static bool RanksAhead(const ResultBoard& a, float aPositionValue, const ResultBoard& b, float bPositionValue);

    float _checkBeginTime = 0;
    engine::Vector3 _checkCourse{10, 0, 0};

private:
    // Time since the start signal of the last completed lap's pass (0 before the first).
    float _lastPassTime = 0;
};
