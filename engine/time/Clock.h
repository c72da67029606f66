#pragma once
// The wall clock, injectable for tests and reproducible runs. Ticks are 100 ns since 0001-01-01,
// the date-time convention of the saved data.
#include <cstdint>
#include <memory>

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::int64_t UtcNowTicks() = 0;
    // Local time minus UTC, in ticks.
    virtual std::int64_t UtcOffsetTicks() = 0;
};

class Clock {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86400;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static std::int64_t UtcNowTicks();
    static std::int64_t NowTicks();  // local time
    static std::int64_t UtcOffsetTicks();
    static double NowUnixSeconds();

    // Replaces the clock source; null restores the system clock.
    static void SetSource(std::shared_ptr<ClockSource> source);
};

// A hand-driven clock for tests and headless runs.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(std::int64_t utcTicks = Clock::UnixEpochTicks + 1'767'225'600LL * Clock::TicksPerSecond,
                         std::int64_t offsetTicks = 0)
        : ticks_(utcTicks), offset_(offsetTicks) {}
    std::int64_t UtcNowTicks() override { return ticks_; }
    std::int64_t UtcOffsetTicks() override { return offset_; }
    void Set(std::int64_t utcTicks) { ticks_ = utcTicks; }
    void AdvanceSeconds(double s) { ticks_ += static_cast<std::int64_t>(s * Clock::TicksPerSecond); }
    void SetOffset(std::int64_t offsetTicks) { offset_ = offsetTicks; }

private:
    std::int64_t ticks_;
    std::int64_t offset_;
};

}  // namespace engine
