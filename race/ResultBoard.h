#pragma once
// Per-bike lap bookkeeping. For now only the lap-time value that the saved best-lap table keeps;
// the board itself (lap counting, finish-line test, timing) grows here with the race code.
#include <string>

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
};
