/*
 * Checks the text forms of numbers and durations, and the seconds passed since a stored date. Most
 * tests walk a table of inputs and expected texts, and print the input when a row fails. Offline
 * reads a written date and OfflineV2 a packed number; both take the present time as an argument,
 * or from the engine clock when it is left out. Bad input gives 0 and one warning, which
 * WarningLog collects, while empty input gives 0 silently.
 */
#include "foundation/DoubleTool.h"
#include "foundation/SingleTool.h"
#include "foundation/DumbConverting.h"
#include "foundation/Utility.h"

#include "engine/core/Debug.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    double input;
    const char* text;
};

// Collects warnings while it lives.
class WarningLog {
public:
    // The listener holds a pointer to this object, so the object must stay where it was built
    // until the destructor removes the listener. Everything above plain log level is kept, errors
    // as well as warnings.
    WarningLog() {
        engine::Debug::SetEchoToStderr(false);
        id_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
            if (type != engine::LogType::Log) lines.push_back(line);
        });
    }
    ~WarningLog() {
        engine::Debug::RemoveListener(id_);
        engine::Debug::SetEchoToStderr(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

constexpr std::int64_t kSecond = Utility::TicksPerSecond;
constexpr std::int64_t kEpoch = Utility::UnixEpochTicks;

}  // namespace

TEST(UtilityConvert, TableOfNumbers) {
    // The suffix is chosen before rounding, so 999.5 gives 1000 without K and 999999 gives 1000K,
    // not 1M. Below 100 in the chosen unit one decimal is kept, and from 100 up none. Halves go to
    // even: 1250 is 1.25 and gives 1.2K, 1350 gives 1.4K. Negative numbers get no suffix however
    // large. After T come the pairs aa to az, one for every factor of 1000, so 1e90 ends in az.
    const NumberCase cases[] = {
        {0, "0"},         {999, "999"},       {999.4, "999"},      {999.5, "1000"},    {2.5, "2"},
        {3.5, "4"},       {-2.5, "-2"},       {-0.4, "0"},         {-5000, "-5000"},   {-1234567, "-1234567"},
        {1000, "1K"},     {1500, "1.5K"},     {1250, "1.2K"},      {1350, "1.4K"},     {12345, "12.3K"},
        {99000, "99K"},   {123456, "123K"},   {100500, "100K"},    {999999, "1000K"},  {1e6, "1M"},
        {2.5e9, "2.5B"},  {1e12, "1T"},       {1e15, "1aa"},       {1e18, "1ab"},      {4.2e16, "42aa"},
        {1e90, "1az"},    {999e90, "999az"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::Convert(c.input), c.text) << "input " << c.input;
    // Past the last suffix the number is divided by 1000^30 and shown whole, without a suffix.
    const std::string beyond = Utility::Convert(1e93);
    // 1e93 divided by 1e90 is 1000. Only the start of the text and its last character are checked,
    // the latter to be a digit and not a suffix letter.
    EXPECT_EQ(beyond.substr(0, 4), "1000") << beyond;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(beyond.back()))) << beyond;
}

TEST(UtilityConvert, NotANumberGivesItsTextInsteadOfFailing) {
    EXPECT_EQ(Utility::Convert(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(Utility::Convert(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(UtilityPlainText, ShortestInvariantText) {
    // The rows mark where the exponent form begins: 1e15 uses it while a 15-digit number does not,
    // and 1e-5 uses it while 0.0001 does not. The exponent has a sign and at least two digits.
    // Negative zero loses its sign.
    const NumberCase cases[] = {
        {12.0, "12"},       {0.1, "0.1"},     {-0.0, "0"},          {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"}, {1e-5, "1E-05"},   {0.0001, "0.0001"},
        {1.5e300, "1.5E+300"}, {-2.25, "-2.25"}, {1234.5, "1234.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::PlainText(c.input), c.text) << "input " << c.input;
    // A float is written in its own precision. Widened to double, 0.1f is about 0.100000001, and
    // the shortest text of that would be longer.
    EXPECT_EQ(Utility::PlainText(0.1f), "0.1");
    EXPECT_EQ(Utility::PlainText(3.4028235e38f), "3.4028235E+38");
}

TEST(UtilityConvertTime, TwoLargestUnits) {
    // The second unit is the one directly below the first, not the next one that is above zero.
    // 86459 is one day and 59 seconds, but its hours are zero, so the text is "1d ". The space
    // after the first unit stays when the second is dropped.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0s"},        {59, "59s"},      {60, "1m "},        {61, "1m 1s"},      {3600, "1h "},
        {3661, "1h 1m"},  {7322, "2h 2m"},  {86400, "1d "},     {90061, "1d 1h"},   {190800, "2d 5h"},
        {86459, "1d "},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utility::ConvertTime(seconds), text) << seconds;
}

TEST(UtilityConvertTime, NegativeDurationReadsAsZero) {
    EXPECT_EQ(Utility::ConvertTime(-61), "0s");
    EXPECT_EQ(Utility::ConvertTime2(-5), "00:00");
}

TEST(UtilityConvertTime2, ClockTexts) {
    // Hours appear from 3600 and days from 86400, each with at least two digits. Days have no
    // upper limit: 8640000 / 86400 is 100.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"},           {65, "01:05"},          {3599, "59:59"},          {3600, "01:00:00"},
        {3661, "01:01:01"},     {86399, "23:59:59"},    {86400, "01:00:00:00"},   {90061, "01:01:01:01"},
        {8640000, "100:00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utility::ConvertTime2(seconds), text) << seconds;
}

TEST(DumbConvertingToRoman, Numerals) {
    // Zero and negative numbers have no numeral and give an empty text. 1994 is built from M, CM,
    // XC and IV.
    const std::pair<int, const char*> cases[] = {
        {0, ""},  {1, "I"},         {4, "IV"},       {9, "IX"},          {14, "XIV"},
        {40, "XL"}, {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}, {-3, ""},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(DumbConverting::ToRoman(n), text) << n;
}

TEST(DoubleToolToStringN, OneGroupedDecimalWithZeroDropped) {
    // Rounding can carry into a new group: 99999.95 becomes 100,000. 0.15 is stored slightly below
    // its written value, so rounding the stored value would give 0.1; taking 15 digits first gives
    // 0.2. The same 15 digits limit the last row, where the digits after them become zeros.
    const NumberCase cases[] = {
        {0, "0"},
        {1000.04, "1,000"},
        {1234.5, "1,234.5"},
        {1234.0, "1,234"},
        {-1234.5, "-1,234.5"},
        {999.96, "1,000"},
        {99999.95, "100,000"},
        {100, "100"},
        {1234567.89, "1,234,567.9"},
        {0.25, "0.3"},  // halves go away from zero
        {-0.25, "-0.3"},
        {0.75, "0.8"},
        {1234.25, "1,234.3"},
        {2.45, "2.5"},  // decided on 15 digits, not on the binary value's tail
        {0.15, "0.2"},
        {0.149, "0.1"},
        {-0.04, "0"},   // rounds to zero: no sign
        {-0.05, "-0.1"},
        {0.0004, "0"},
        {1e21, "1,000,000,000,000,000,000,000"},
        {123456789012345678.0, "123,456,789,012,346,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleTool::ToStringN_(c.input), c.text) << "input " << c.input;
}

TEST(DoubleToolToStringN, SinglePrecisionValuesUseSevenDigits) {
    // The second argument is the number of significant digits the value is cut to before it is
    // rounded to one decimal.
    EXPECT_EQ(DoubleTool::FormatN1(1000.04f, 7), "1,000");
    EXPECT_EQ(DoubleTool::FormatN1(123.45f, 7), "123.5");  // 123.4499969... reads 123.4500 in 7 digits
    EXPECT_EQ(DoubleTool::ToStringN_(123.45f), "123.4");   // but 123.449996948242 in 15
    EXPECT_EQ(DoubleTool::FormatN1(0.35f, 7), "0.4");
    EXPECT_EQ(DoubleTool::FormatN1(-87.25f, 7), "-87.3");
    EXPECT_EQ(DoubleTool::ToStringN_(std::numeric_limits<double>::quiet_NaN()), "NaN");
    // Agrees with FormatN1 at 7 digits, whereas the DoubleTool call above gives 123.4 for the same
    // float.
    EXPECT_EQ(SingleTool::ToStringN_(123.45f), "123.5");
    EXPECT_EQ(SingleTool::ToStringN_(1234.0f), "1,234");
}

TEST(UtilityOffline, SecondsSinceTextInUniversalTime) {
    struct Case {
        const char* text;
        std::int64_t now;
        int seconds;
    };
    // A text without a zone counts as universal time. An offset is taken off: 02:00 at +02:00 is
    // midnight, and midnight at -0130 is 01:30, which lies 5400 seconds ahead of now and so gives
    // -5400. Dates after now give negative results. Halves go to even on both sides of zero: 2.5
    // gives 2, 3.5 gives 4 and -2.5 gives -2.
    const Case cases[] = {
        {"1970-01-01 00:00:00", kEpoch + 90 * kSecond, 90},
        {"1970-01-01T00:00:00", kEpoch, 0},
        {"1970-01-01T00:00:00Z", kEpoch + 5 * kSecond, 5},
        {"01/01/1970 00:01:30", kEpoch + 90 * kSecond, 0},
        {"1/1/1970 12:00:00 AM", kEpoch, 0},
        {"12/31/1969 11:00:00 PM", kEpoch, 3600},
        {"1970-01-01T02:00:00+02:00", kEpoch, 0},
        {"1970-01-01T00:00:00-0130", kEpoch, -5400},
        {"1970-01-01", kEpoch + 86400 * kSecond, 86400},
        {"1970-01-01T00:00:00.5", kEpoch + 3 * kSecond, 2},  // 2.5 s: halves to even
        {"1970-01-01 00:00:00", kEpoch + 35 * kSecond / 10, 4},
        {"1970-01-01 00:00:02.5", kEpoch, -2},
        {"2024-02-29 12:00:00", kEpoch, -1709208000},
        {"  2000-01-01 00:00:00  ", kEpoch + 946684800 * kSecond, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::Offline(c.text, c.now), c.seconds) << c.text;
}

TEST(UtilityOffline, EmptyAndBadTextsGiveZero) {
    WarningLog log;
    EXPECT_EQ(Utility::Offline("", kEpoch), 0);
    EXPECT_TRUE(log.lines.empty());
    // These cover a word, 29 February outside a leap year, month 13, hour 24, text after a valid
    // time, a month and day out of range, and year 0.
    for (const char* bad : {"yesterday", "2023-02-29", "2024-13-01", "1970-01-01 24:00:00", "1970-01-01 10:00 junk",
                            "13/45/2020", "0000-01-01"}) {
        // Cleared for each text, so the count of one belongs to this text alone.
        log.lines.clear();
        EXPECT_EQ(Utility::Offline(bad, kEpoch), 0) << bad;
        EXPECT_EQ(log.lines.size(), 1u) << bad;
    }
}

TEST(UtilityOffline, DifferencesBeyondIntAreClamped) {
    // An int holds about 68 years of seconds, and these dates lie thousands of years from now, so
    // the result stops at the int limits.
    EXPECT_EQ(Utility::Offline("0001-01-01", Utility::MaxTicks), std::numeric_limits<int>::max());
    EXPECT_EQ(Utility::Offline("9999-12-31", 0), std::numeric_limits<int>::min());
}

// Only the sign is checked, because the real clock moves on between runs.
TEST(UtilityOffline, RealClockSeesAPastDateInThePast) { EXPECT_GT(Utility::Offline("2020-01-01"), 0); }

TEST(UtilityOfflineV2, PackedDateTimesOfEachKind) {
    const std::int64_t then = kEpoch + 1000 * kSecond;
    // The kind sits in the two top bits, above the ticks: bit 62 marks universal time, bit 63
    // local, and neither means unspecified. The local bit is built unsigned because it is the sign
    // bit of the signed value, so the text of a local value is a negative number.
    const std::int64_t utcKind = std::int64_t{1} << 62;
    const std::uint64_t localKind = std::uint64_t{1} << 63;
    const std::int64_t offset = 2 * 3600 * kSecond;  // a zone two hours east
    struct Case {
        std::string text;
        int seconds;
    };
    // Each row describes the same moment, 100 seconds before now. Only the unspecified one needs
    // the offset taken off: then + offset - offset is then.
    const Case cases[] = {
        // Universal: ticks are universal time.
        {std::to_string(then | utcKind), 100},
        // Unspecified: ticks are the local wall clock, two hours ahead of universal time.
        {std::to_string(then + offset), 100},
        // Local: stored as universal time with the local bit.
        {std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(then) | localKind)), 100},
        {" +" + std::to_string(then | utcKind) + " ", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::OfflineV2(c.text, then + 100 * kSecond, offset), c.seconds) << c.text;
    // Halves to even.
    EXPECT_EQ(Utility::OfflineV2(std::to_string(then | utcKind), then + 25 * kSecond / 10, 0), 2);
    // Together with the 2.5 above, this tells halves to even from cutting off, which would give 3,
    // and from rounding halves up, which would give 3 for 2.5.
    EXPECT_EQ(Utility::OfflineV2(std::to_string(then | utcKind), then + 35 * kSecond / 10, 0), 4);
}

TEST(UtilityOfflineV2, EmptyAndBadValuesGiveZero) {
    WarningLog log;
    EXPECT_EQ(Utility::OfflineV2("", kEpoch, 0), 0);
    EXPECT_TRUE(log.lines.empty());
    // The third text is too large for 64 bits. The last one is a readable number, but lies one
    // tick past the largest date.
    for (const std::string& bad : {std::string("abc"), std::string("12x"), std::string("99999999999999999999"),
                                  std::to_string(Utility::MaxTicks + 1)}) {
        log.lines.clear();
        EXPECT_EQ(Utility::OfflineV2(bad, kEpoch, 0), 0) << bad;
        EXPECT_EQ(log.lines.size(), 1u) << bad;
    }
}

TEST(UtilityOffline, NowComesFromTheEngineClock) {
    auto clock = std::make_shared<engine::ManualClock>(kEpoch + 100 * kSecond, 3600 * kSecond);
    engine::Clock::SetSource(clock);
    EXPECT_EQ(Utility::Offline("1970-01-01T00:00:00Z"), 100);
    // A packed value of unspecified kind is the local wall clock, an hour ahead here.
    EXPECT_EQ(Utility::OfflineV2(std::to_string(kEpoch + 3600 * kSecond)), 100);
    // The second result must grow by 5, which shows that the clock is read on every call.
    clock->AdvanceSeconds(5);
    EXPECT_EQ(Utility::Offline("1970-01-01T00:00:00Z"), 105);
    // Takes the manual clock out again, so later tests do not see its fixed time.
    engine::Clock::SetSource(nullptr);
}
