#pragma once
// Number texts of the race and lobby screens (speeds, distances), invariant culture.
#include <string>

class DoubleTool {
public:
    // Grouped with "," and one decimal, then a zero decimal dropped: 1234.5 -> "1,234.5",
    // 1234.0 -> "1,234". As the platform's one-decimal format does, the number is first taken to 15
    // significant digits and then rounded half away from zero, so 0.15 gives "0.2" and 2.45 "2.5".
    static std::string ToStringN_(double _double);

    // The same with the number first taken to `significantDigits` digits (a single-precision value
    // is formatted with 7: 123.45f gives "123.5").
    static std::string FormatN1(double value, int significantDigits);
};
