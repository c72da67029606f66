/*
 * Turns large amounts and durations into short texts, and measures the seconds between a stored
 * time and now. Offline reads the stored time as a written date through ParseDateTime, while
 * OfflineV2 unpacks it from a 64-bit number. Both bring it to universal-time ticks, subtract it
 * from the current time and round the difference in SecondsHalfEven. Empty text gives 0 quietly;
 * text that cannot be read gives 0 with a logged warning.
 */
#include "foundation/Utility.h"

#include "foundation/ScientificText.h"

#include "engine/core/Debug.h"
#include "engine/time/Clock.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// The order matters: the entry at index k stands for 1000 to the power k + 1, so K is 10^3, aa at
// index 4 is 10^15 and az at index 29 is 10^90.
const std::array<const char*, 30> Utility::format = {
    "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
    "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};

namespace {

// The shortest invariant text; on the screens a negative zero reads "0".
template <class F>
std::string PlainTextOf(F value) {
    // The comparison also holds for -0.0, which rounding a value such as -0.3 produces.
    if (value == 0) return "0";
    return ScientificText::Shortest(value);
}

// Round to a whole number, halves to the even neighbour (the default rounding mode).
double RoundHalfEven(double v) { return std::nearbyint(v); }

// Divides ticks by one second, halves to even, and keeps the result within int. (Tick counts are
// below 2^62, so the difference of two of them does not overflow.)
int SecondsHalfEven(std::int64_t ticks) {
    // Division truncates toward zero, so the remainder has the sign of ticks and each sign needs
    // its own branch. A half moves q only when q is odd: 2.5 seconds gives 2, 3.5 gives 4 and -1.5
    // gives -2.
    std::int64_t q = ticks / Utility::TicksPerSecond;
    std::int64_t r = ticks % Utility::TicksPerSecond;
    const std::int64_t half = Utility::TicksPerSecond / 2;
    if (r > half || (r == half && (q & 1))) ++q;
    else if (r < -half || (r == -half && (q & 1))) --q;
    if (q > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (q < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromYearOne(int y, int m, int d) {
    // Shift the year to start in March, so the leap day is the last day of the year.
    y -= m <= 2;
    // Each era is 400 years, or 146097 days, after which the calendar repeats; the year within the
    // era is then 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March, without a month table: 1 March gives 0, 1 April 31 and
    // 1 January 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysFrom0000_03_01 = era * 146097 + doe;
    // 0001-01-01 is 306 days after 0000-03-01.
    return daysFrom0000_03_01 - 306;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    // The month indexes the table directly, so m must be 1..12.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// A cursor over text it does not own, so the text must outlive it. Take and TakeWord move forward
// only on a match, which lets the parser try one form after another from the same place.
class DateReader {
public:
    explicit DateReader(std::string_view t) : t_(t) {}

    bool AtEnd() const { return i_ >= t_.size(); }
    char Peek() const { return AtEnd() ? '\0' : t_[i_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    void SkipBlanks() {
        while (!AtEnd() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    }
    // Reads 1..maxDigits decimal digits.
    std::optional<int> Number(int maxDigits, int* count = nullptr) {
        // Digits beyond maxDigits stay unread, so the caller's next separator check turns an
        // overlong number down. The count lets callers tell "05" from "5" where two digits are
        // required.
        int value = 0, n = 0;
        while (!AtEnd() && n < maxDigits && t_[i_] >= '0' && t_[i_] <= '9') {
            value = value * 10 + (t_[i_] - '0');
            ++i_;
            ++n;
        }
        if (count) *count = n;
        if (n == 0) return std::nullopt;
        return value;
    }
    // Only the text is folded to upper case, so w must be given in upper case.
    bool TakeWord(std::string_view w) {
        if (t_.size() - i_ < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k) {
            char c = t_[i_ + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != w[k]) return false;
        }
        i_ += w.size();
        return true;
    }

private:
    std::string_view t_;
    std::size_t i_ = 0;
};

// Reads the date-time texts the game may hold: "2024-03-05T14:30:00[.fffffff][Z|+hh:mm]", the same
// with a blank or "/" separators, and the invariant "03/05/2024 14:30:00" (also "3/5/2024 2:30:00 PM").
// Returns universal-time ticks; a text without a zone counts as universal time.
std::optional<std::int64_t> ParseDateTime(std::string_view text) {
    DateReader r(text);
    r.SkipBlanks();
    int count = 0;
    auto first = r.Number(4, &count);
    if (!first) return std::nullopt;
    int year, month, day;
    // The digit count of the first number picks the layout: four digits mean a year, one or two a
    // month.
    if (count == 4) {  // year first
        char sep = r.Peek();
        if (sep != '-' && sep != '/') return std::nullopt;
        r.Take(sep);
        auto mo = r.Number(2);
        // The second separator must equal the first, so 2024-03/05 is rejected.
        if (!mo || !r.Take(sep)) return std::nullopt;
        auto d = r.Number(2);
        if (!d) return std::nullopt;
        year = *first, month = *mo, day = *d;
    } else {  // month/day/year
        if (count > 2 || !r.Take('/')) return std::nullopt;
        auto d = r.Number(2);
        if (!d || !r.Take('/')) return std::nullopt;
        auto y = r.Number(4, &count);
        if (!y || count != 4) return std::nullopt;
        year = *y, month = *first, day = *d;
    }
    // The month range is tested before DaysInMonth is called, because that call indexes a table
    // with it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;

    std::int64_t timeTicks = 0;
    std::int64_t offsetTicks = 0;
    // A date alone means midnight. Once a T or blank is followed by more text, hours and minutes
    // are required and seconds are optional.
    if (r.Take('T') || r.Peek() == ' ' || r.Peek() == '\t') {
        r.SkipBlanks();
        if (!r.AtEnd()) {
            auto h = r.Number(2);
            if (!h || !r.Take(':')) return std::nullopt;
            auto mi = r.Number(2, &count);
            if (!mi || count != 2) return std::nullopt;
            int sec = 0;
            std::int64_t fraction = 0;
            if (r.Take(':')) {
                auto s = r.Number(2, &count);
                if (!s || count != 2) return std::nullopt;
                sec = *s;
                if (r.Take('.')) {
                    // Up to seven digits are ticks; further digits are read and dropped.
                    int digits = 0;
                    while (r.Peek() >= '0' && r.Peek() <= '9') {
                        if (digits < 7) fraction = fraction * 10 + (r.Peek() - '0');
                        ++digits;
                        r.Take(r.Peek());
                    }
                    if (digits == 0) return std::nullopt;
                    // Scales a short fraction up to seven digits: ".5" is read as 5 and becomes
                    // 5000000 ticks, half a second.
                    for (int k = digits; k < 7; ++k) fraction *= 10;
                }
            }
            int hour = *h;
            r.SkipBlanks();
            const bool am = r.TakeWord("AM");
            const bool pm = !am && r.TakeWord("PM");
            if (am || pm) {
                if (hour < 1 || hour > 12) return std::nullopt;
                // The remainder maps 12 to 0 first, so 12 AM gives 0, 12 PM gives 12 and 2 PM
                // gives 14.
                hour = hour % 12 + (pm ? 12 : 0);
            }
            if (hour > 23 || *mi > 59 || sec > 59) return std::nullopt;
            timeTicks = ((hour * 60LL + *mi) * 60LL + sec) * Utility::TicksPerSecond + fraction;
        }
    }
    r.SkipBlanks();
    if (r.Take('Z') || r.Take('z')) {
        offsetTicks = 0;
    } else if (r.Peek() == '+' || r.Peek() == '-') {
        const bool negative = r.Peek() == '-';
        r.Take(r.Peek());
        auto oh = r.Number(2, &count);
        if (!oh || count != 2) return std::nullopt;
        int om = 0;
        // The colon is optional, so +05:30, +0530 and +05 are all read.
        r.Take(':');
        if (auto m = r.Number(2, &count)) {
            if (count != 2) return std::nullopt;
            om = *m;
        }
        if (*oh > 14 || om > 59) return std::nullopt;
        offsetTicks = (*oh * 60LL + om) * 60LL * Utility::TicksPerSecond * (negative ? -1 : 1);
    }
    r.SkipBlanks();
    if (!r.AtEnd()) return std::nullopt;
    const std::int64_t ticks = DaysFromYearOne(year, month, day) * 86400LL * Utility::TicksPerSecond + timeTicks;
    // A zone ahead of universal time has a positive offset, so it is subtracted: 14:30+02:00
    // becomes 12:30. The range is checked afterwards because the shift can push a date at either
    // end out of it.
    const std::int64_t utc = ticks - offsetTicks;
    if (utc < 0 || utc > Utility::MaxTicks) return std::nullopt;
    return utc;
}

}  // namespace

std::string Utility::PlainText(double value) { return PlainTextOf(value); }
std::string Utility::PlainText(float value) { return PlainTextOf(value); }

std::string Utility::Convert(double input) {
    // Negative amounts of any size also take this path and get no suffix.
    if (input < 1000) return PlainText(RoundHalfEven(input));
    for (std::size_t k = 0; k < format.size(); ++k) {
        const double a = input / std::pow(1000.0, static_cast<double>(k + 1));
        if (a < 1000) {
            // Below 100 one decimal is kept, above that none: 1234 gives 1.2K and 123456 gives
            // 123K.
            const double rounded = a < 100 ? RoundHalfEven(a * 10) / 10 : RoundHalfEven(a);
            return PlainText(rounded) + format[k];
        }
    }
    return PlainText(input / std::pow(1000.0, 30.0));
}

// Shows the largest unit and the one right below it, dropping the rest without rounding: 3661
// gives "1h 1m". A lower unit of zero is left out while the blank after the first stays, so 7200
// gives "2h ".
std::string Utility::ConvertTime(std::int64_t second) {
    if (second < 0) second = 0;
    const std::int64_t days = second / 86400;
    const std::int64_t hours = second % 86400 / 3600;
    const std::int64_t minutes = second % 3600 / 60;
    const std::int64_t seconds = second % 60;
    std::string first, secondPart;
    if (second >= 86400) {
        first = fmt::format("{}d ", days);
        if (hours != 0) secondPart = fmt::format("{}h", hours);
    } else if (second % 86400 >= 3600) {
        first = fmt::format("{}h ", hours);
        if (minutes != 0) secondPart = fmt::format("{}m", minutes);
    } else if (second % 3600 >= 60) {
        first = fmt::format("{}m ", minutes);
        if (seconds != 0) secondPart = fmt::format("{}s", seconds);
    } else {
        return fmt::format("{}s", seconds);
    }
    return first + secondPart;
}

// The number of fields grows with the duration: 3599 gives 59:59, 3661 gives 01:01:01 and 90061
// gives 01:01:01:01.
std::string Utility::ConvertTime2(std::int64_t second) {
    if (second < 0) second = 0;
    const std::int64_t days = second / 86400;
    const std::int64_t hours = second % 86400 / 3600;
    const std::int64_t minutes = second % 3600 / 60;
    const std::int64_t seconds = second % 60;
    if (second < 3600) return fmt::format("{:02}:{:02}", second / 60, seconds);
    if (second < 86400) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}:{:02}:{:02}", days, hours, minutes, seconds);
}

std::int64_t Utility::UtcNowTicks() { return engine::Clock::UtcNowTicks(); }

std::int64_t Utility::LocalOffsetTicks() { return engine::Clock::UtcOffsetTicks(); }

int Utility::Offline(std::string_view dateTime) { return Offline(dateTime, UtcNowTicks()); }

int Utility::Offline(std::string_view dateTime, std::int64_t nowUtcTicks) {
    if (dateTime.empty()) return 0;
    auto then = ParseDateTime(dateTime);
    if (!then) {
        engine::Debug::LogWarning(fmt::format("[Utility] Offline: \"{}\" is not a date-time; 0 seconds used.", dateTime));
        return 0;
    }
    // A stored time later than now gives a negative count, which callers must expect.
    return SecondsHalfEven(nowUtcTicks - *then);
}

int Utility::OfflineV2(std::string_view dateTime) { return OfflineV2(dateTime, UtcNowTicks(), LocalOffsetTicks()); }

int Utility::OfflineV2(std::string_view dateTime, std::int64_t nowUtcTicks, std::int64_t localOffsetTicks) {
    if (dateTime.empty()) return 0;
    std::string_view t = dateTime;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t packed = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), packed);
    // Comparing end with the end of the text rejects a number followed by anything else, such as
    // "12x".
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) {
        engine::Debug::LogWarning(fmt::format("[Utility] OfflineV2: \"{}\" is not a 64-bit number; 0 seconds used.", dateTime));
        return 0;
    }
    constexpr std::uint64_t ticksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    constexpr std::int64_t ticksCeiling = 0x4000'0000'0000'0000ll;
    constexpr std::int64_t ticksPerDay = 86400LL * TicksPerSecond;
    const std::uint64_t bits = static_cast<std::uint64_t>(packed);
    // The top two bits hold the kind and the lower 62 the ticks. Shifting the unsigned copy fills
    // with zeros, so the kind is 0..3; a negative packed number has its top bit set and thus kind
    // 2 or 3.
    const unsigned kind = static_cast<unsigned>(bits >> 62);
    std::int64_t ticks = static_cast<std::int64_t>(bits & ticksMask);
    std::int64_t then = 0;  // universal time
    bool valid = true;
    if (kind & 2u) {
        // Local values are stored as universal time; a value just below the ceiling stands for a
        // time shortly before year 1 (a negative zone offset applied to the first day).
        if (ticks > ticksCeiling - ticksPerDay) ticks -= ticksCeiling;
        valid = ticks <= MaxTicks;
        then = ticks;
    } else {
        valid = ticks <= MaxTicks;
        // Kind 1 is already universal time. Kind 0 needs the local offset taken off: at two hours
        // ahead, a stored 14:00 becomes 12:00.
        then = kind == 1u ? ticks : ticks - localOffsetTicks;  // unspecified: a local wall-clock time
    }
    if (!valid) {
        engine::Debug::LogWarning(fmt::format("[Utility] OfflineV2: {} is no valid date-time; 0 seconds used.", packed));
        return 0;
    }
    return SecondsHalfEven(nowUtcTicks - then);
}
