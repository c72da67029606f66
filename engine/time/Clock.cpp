/*
 * Serves time queries from one shared, replaceable source, the system clock by default. Each query
 * copies the source pointer under a mutex and calls the source after releasing it, so a source
 * replaced meanwhile stays alive until that call returns.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

class SystemClock : public ClockSource {
public:
    std::int64_t UtcNowTicks() override {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        // Nanoseconds since 1970 divided by 100 are ticks: one second gives 1,000,000,000 / 100 =
        // 10,000,000.
        return Clock::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    }
    std::int64_t UtcOffsetTicks() override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return static_cast<std::int64_t>(local.tm_gmtoff) * Clock::TicksPerSecond;
    }
};

std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<ClockSource>& source() {
    static std::shared_ptr<ClockSource> s = std::make_shared<SystemClock>();
    return s;
}
std::shared_ptr<ClockSource> current() {
    std::lock_guard lock(mutex());
    return source();
}

}  // namespace

std::int64_t Clock::UtcNowTicks() { return current()->UtcNowTicks(); }
std::int64_t Clock::UtcOffsetTicks() { return current()->UtcOffsetTicks(); }
std::int64_t Clock::NowTicks() {
    // Both reads use one source; a SetSource in between cannot pair one clock's UTC with another's
    // offset.
    auto s = current();
    return s->UtcNowTicks() + s->UtcOffsetTicks();
}
double Clock::NowUnixSeconds() { return static_cast<double>(UtcNowTicks() - UnixEpochTicks) / TicksPerSecond; }

void Clock::SetSource(std::shared_ptr<ClockSource> s) {
    std::lock_guard lock(mutex());
    source() = s ? std::move(s) : std::make_shared<SystemClock>();
}

}  // namespace engine
