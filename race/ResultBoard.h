#pragma once
// Per-bike lap bookkeeping. So far the lap-time value that the saved best-lap table keeps, the lap
// counters that the race order reads and the finish event; the finish-line test and the timing
// grow here with the race code.
#include "engine/core/Event.h"
#include "engine/physics/Collision.h"
#include "engine/core/Object.h"

#include <string>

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

        std::string sTime = "00:00.000";
        bool record = false;

    private:
        float _time = 0;
    };

    engine::Ref<MotorbikeController> motorbike;
    // The clock runs (from the start signal on).
    bool start = false;
    // The lap being driven, from 1.
    int lap = 1;
    // Wrong-way balance, from 1; a lap counts only when it is 0 or less.
    int wrongLap = 1;
    // Raised when a lap completes: the bike, a new best, a best existed before.
    engine::Event<MotorbikeController*, bool, bool> onFinish;

    // Back to the state of a bike on the grid.
    void Reset();
    // The bike's forward probe struck the finish line (or the tutorial finish) this frame: the hit,
    // the probe's length and the frame step. The lap count joins here with the race code.
    void CheckFinish(const engine::RaycastHit& raycastHit, float checkDistance, float checkDeltaTime, bool isFinishTut);
};
