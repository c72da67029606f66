/*
 * Checks the conversion between numbers or bools and their text form in both directions. Floats
 * are written and parsed back to the same value, from hand-picked cases and from a sweep over the
 * exponent range. Parsing gives an empty optional for text that is malformed or out of range, so a
 * caller can tell that from a real 0 or false.
 */
#include "data/StoreFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(StoreFormat, FloatsUseTheGeneralFormatAndReadBack) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.0001 and 1E-05 lie on either side of the point where small values change to an exponent.
    const Case cases[] = {
        {0.5f, "0.5"},          {-1.5f, "-1.5"},         {0.0f, "0"},
        {-0.0f, "-0"},          {1.0f, "1"},             {60.0f, "60"},
        {1e-5f, "1E-05"},       {0.0001f, "0.0001"},     {1.5e-7f, "1.5E-07"},
        {1e7f, "1E+07"},        {1234567.0f, "1234567"}, {16777216.0f, "16777216"},
        {1.5e7f, "1.5E+07"},    {123456.7f, "123456.7"}, {0.1f, "0.1"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoreFormat::FormatFloat(c.value), c.text);
        auto back = StoreFormat::ParseFloat(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.value);
        // -0 and 0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(*back), std::signbit(c.value));
    }
    // NaN is unequal to itself and would fail the comparison in the loop above.
    EXPECT_EQ(StoreFormat::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_TRUE(std::isnan(StoreFormat::ParseFloat("NaN").value_or(0)));
}

TEST(StoreFormat, EveryFloatTextReadsBackExactly) {
    // A spread of values across the exponent range, including ones that need nine digits.
    for (float v = 1.17549435e-38f; v < 3e38f; v *= 3.7f) {
        // The neighbouring float towards zero usually needs more digits than a round value.
        for (float x : {v, -v, std::nextafter(v, 0.0f)}) {
            auto text = StoreFormat::FormatFloat(x);
            ASSERT_EQ(StoreFormat::ParseFloat(text).value_or(NAN), x) << text;
        }
    }
}

TEST(StoreFormat, DoublesSwitchToScientificAfterFifteenDigits) {
    // 1e14 has 15 digits and is written in full; 1e15 has 16.
    EXPECT_EQ(StoreFormat::FormatDouble(1e14), "100000000000000");
    EXPECT_EQ(StoreFormat::FormatDouble(1e15), "1E+15");
    EXPECT_EQ(StoreFormat::FormatDouble(0.1), "0.1");
    EXPECT_EQ(StoreFormat::FormatDouble(12.25), "12.25");
}

TEST(StoreFormat, Parsing) {
    EXPECT_EQ(StoreFormat::ParseInt32(" 12 "), 12);
    EXPECT_EQ(StoreFormat::ParseInt32("+5"), 5);
    // Written as a subtraction because 2147483648 does not fit an int, even with a minus in front.
    EXPECT_EQ(StoreFormat::ParseInt32("-2147483648"), -2147483647 - 1);
    // One above the largest int is refused and does not wrap round.
    EXPECT_EQ(StoreFormat::ParseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(StoreFormat::ParseInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(StoreFormat::ParseInt64("9223372036854775808"), std::nullopt);
    for (const char* bad : {"", " ", "abc", "1.5", "12abc", "+-1", "0x10", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(StoreFormat::ParseInt32(bad), std::nullopt);
        EXPECT_EQ(StoreFormat::ParseInt64(bad), std::nullopt);
    }
    EXPECT_EQ(StoreFormat::ParseFloat("1e-5"), 1e-5f);
    EXPECT_EQ(StoreFormat::ParseFloat(" +2.5 "), 2.5f);
    EXPECT_EQ(StoreFormat::ParseFloat("2,5"), std::nullopt);
    EXPECT_EQ(StoreFormat::ParseFloat("one"), std::nullopt);
    EXPECT_EQ(StoreFormat::ParseBool("True"), true);
    EXPECT_EQ(StoreFormat::ParseBool(" fALSE "), false);
    EXPECT_EQ(StoreFormat::ParseBool("1"), std::nullopt);
    EXPECT_EQ(StoreFormat::ParseBool("yes"), std::nullopt);
    EXPECT_STREQ(StoreFormat::FormatBool(true), "True");
    EXPECT_STREQ(StoreFormat::FormatBool(false), "False");
}

}  // namespace
