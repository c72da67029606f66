#pragma once
// Number and time texts for the screens. Everything is in the invariant culture: "." as the decimal
// point, no grouping unless a format asks for it ("," then).
#include "engine/time/Clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Utility {
public:
    // The unit suffixes of Convert; suffix k stands for a factor of 1000^(k+1).
    static const std::array<const char*, 30> format;

    // A short text of a large number: 999 -> "999", 1500 -> "1.5K", 123456 -> "123K", 1e15 -> "1aa".
    // Rounding is half to even throughout; numbers below 1000 (all negative ones too) take no suffix.
    static std::string Convert(double input);

    // The two largest units of a duration: 90061 -> "1d 1h", 61 -> "1m 1s", 60 -> "1m " (the first
    // unit keeps its blank). A negative duration reads as 0s.
    static std::string ConvertTime(std::int64_t second);

    // A clock text: "mm:ss" below an hour, "hh:mm:ss" below a day, "dd:hh:mm:ss" from a day on, every
    // field at least two digits. A negative duration reads as "00:00".
    static std::string ConvertTime2(std::int64_t second);

    // Whole seconds (halves to even) from the date-time written in the text until now, in universal
    // time. A text without a zone is taken as universal time; one with "Z" or an offset is converted
    // to it. 0 for the empty text, and 0 with a warning for a text that is not a date-time.
    static int Offline(std::string_view dateTime);
    static int Offline(std::string_view dateTime, std::int64_t nowUtcTicks);

    // Whole seconds (halves to even) from the packed date-time stored in the text as a 64-bit integer
    // (ticks of 100 ns since 1 January of year 1 in the low 62 bits, the kind in the top 2 bits) until
    // now. Local and universal values are compared as the instants they are; a value of unspecified
    // kind is a local wall-clock time. 0 for the empty text, 0 with a warning for a bad value.
    static int OfflineV2(std::string_view dateTime);
    static int OfflineV2(std::string_view dateTime, std::int64_t nowUtcTicks, std::int64_t localOffsetTicks);

    // The shortest text that reads back as the same number, without grouping or trailing zeros
    // (12.0 -> "12"); exponent form ("1E+15", "1E-05") from 1e15 up and below 1e-4.
    static std::string PlainText(double value);
    static std::string PlainText(float value);

    // Ticks (100 ns since 0001-01-01) of now in universal time, and the local zone's current offset,
    // from the engine's wall clock (a hand-driven one in tests).
    static std::int64_t UtcNowTicks();
    static std::int64_t LocalOffsetTicks();

    static constexpr std::int64_t TicksPerSecond = engine::Clock::TicksPerSecond;
    static constexpr std::int64_t UnixEpochTicks = engine::Clock::UnixEpochTicks;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
};
