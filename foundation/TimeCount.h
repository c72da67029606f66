#pragma once
// Timer records driven by a step their owner passes (as a rule CTime::deltaTime()), and a counter
// of whole periods of the wall clock that also counts across app restarts (recharging values).
#include <cstdint>
#include <nlohmann/json.hpp>

// Fires once per period.
class TimeCount {
public:
    float elapsedTime = 0.0f;
    float checkTime = 0.0f;

    TimeCount() = default;
    explicit TimeCount(float checkTime, bool firstCall = false);
    void Reset(bool firstCall = false);
    // Adds the step; true (and one period taken off) once the sum reaches the period.
    bool Update(float deltaTime);
};

// A phase that wraps once it passes the limit (a phase equal to the limit stays).
class TimeLoop {
public:
    float elapsedTime = 0.0f;
    float limitTime = 0.0f;

    TimeLoop() = default;
    explicit TimeLoop(float limitTime) : limitTime(limitTime) {}
    void Reset() { elapsedTime = 0.0f; }
    float Update(float deltaTime);
};

// Counts whole periods of the local wall clock. All fields are public: a saved recharge value
// stores and restores ticks and countTicks (ticks -1 marks a counter that has not started).
class TimeToCount {
public:
    // A remaining time read as a date-time from the zero date: its hour, minute and second fields
    // are the time left in the current period.
    struct Time {
        std::int64_t ticks = 0;
        int Day() const;  // 1 for less than a day, as a date's day of month reads
        int Hour() const;
        int Minute() const;
        int Second() const;
        int Millisecond() const;
    };

    std::int64_t unit = 10'000'000;  // wall-clock ticks (100 ns) per counting unit: one second
    std::int64_t ticks = 0;          // wall-clock time of the last update, in units
    std::int64_t countTicks = 0;     // units left in the current period, 1..checkTicks after an update
    std::int64_t checkTicks = 0;     // the period, in units

    TimeToCount();
    explicit TimeToCount(std::int64_t checkTicks);

    void Initialize(std::int64_t checkTicks);
    void Reset();
    // The number of whole periods completed since the previous update; 0 or less means nothing
    // completed, a negative count follows a clock set back past the start of the current period.
    std::int64_t Update();
    Time time() const;

    // The local wall clock in units.
    std::int64_t NowUnits() const;
};

// Authored in data assets by field name; a missing field keeps its value.
inline void from_json(const nlohmann::json& j, TimeCount& t) {
    t.elapsedTime = j.value("elapsedTime", t.elapsedTime);
    t.checkTime = j.value("checkTime", t.checkTime);
}
inline void to_json(nlohmann::json& j, const TimeCount& t) { j = {{"elapsedTime", t.elapsedTime}, {"checkTime", t.checkTime}}; }
inline void from_json(const nlohmann::json& j, TimeLoop& t) {
    t.elapsedTime = j.value("elapsedTime", t.elapsedTime);
    t.limitTime = j.value("limitTime", t.limitTime);
}
inline void to_json(nlohmann::json& j, const TimeLoop& t) { j = {{"elapsedTime", t.elapsedTime}, {"limitTime", t.limitTime}}; }
