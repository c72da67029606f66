// The date texts of the time tools: Utility::Offline (a written date-time) and Utility::OfflineV2
// (a packed 64-bit date-time), as the saved timers hold them.
// Holds: no crash or hang; a text that reads as a date-time gives seconds that follow the clock
// (a later "now" gives exactly that many more seconds, until the int limit), and the instant it
// names, written back as a universal ISO date-time, reads as the same instant.
#include "FuzzSupport.h"

#include "foundation/Utility.h"

#include <fmt/format.h>

#include <limits>

namespace {

constexpr std::string_view kTarget = "date_text";
constexpr std::int64_t kSecond = Utility::TicksPerSecond;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// A whole-second "now" in 2024, and a local zone of +02:00.
constexpr std::int64_t kNow = 638'400'000'000'000'000;
constexpr std::int64_t kOffset = 2 * 3600 * kSecond;

bool clamped(int s) { return s == kIntMax || s == kIntMin; }

// "yyyy-MM-ddTHH:mm:ssZ" of whole-second universal ticks.
std::string isoOf(std::int64_t ticks) {
    std::int64_t days = ticks / (86400 * kSecond);
    const std::int64_t secs = ticks / kSecond % 86400;
    // Civil date from days since 0001-01-01 (proleptic Gregorian).
    std::int64_t z = days + 306;  // days since 0000-03-01
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

void checkOffline(std::string_view text) {
    // Find a "now" within the int range of the named instant (the seconds grow with "now").
    std::int64_t lo = 0, hi = Utility::MaxTicks;
    std::int64_t now = kNow;
    int s = Utility::Offline(text, now);
    for (int step = 0; step < 64 && clamped(s); ++step) {
        if (s == kIntMax) hi = now;
        else lo = now;
        now = lo + (hi - lo) / 2;
        s = Utility::Offline(text, now);
    }
    if (clamped(s)) return;
    const int later = Utility::Offline(text, now + 1000 * kSecond);
    if (s == 0 && later == 0) return;  // not a date-time (or empty)
    if (s <= kIntMax - 1000)
        FUZZ_CHECK(kTarget, later == s + 1000, fmt::format("1000 s later reads {} s after {} s", later, s));
    const std::int64_t instant = now - static_cast<std::int64_t>(s) * kSecond;
    if (instant < 0 || instant > Utility::MaxTicks) return;
    const std::string iso = isoOf(instant / kSecond * kSecond);
    const int back = Utility::Offline(iso, now);
    FUZZ_CHECK(kTarget, back - s >= -1 && back - s <= 1,
               fmt::format("\"{}\" reads {} s, its instant written as {} reads {} s", text, s, iso, back));
}

void checkOfflineV2(std::string_view text) {
    const int s = Utility::OfflineV2(text, kNow, kOffset);
    const int later = Utility::OfflineV2(text, kNow + 1000 * kSecond, kOffset);
    if (s == 0 && later == 0) return;
    if (!clamped(s) && !clamped(later))
        FUZZ_CHECK(kTarget, later == s + 1000, fmt::format("packed: 1000 s later reads {} s after {} s", later, s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    const std::string_view text = fuzz::Text(data, size);
    checkOffline(text);
    checkOfflineV2(text);
    return 0;
}
