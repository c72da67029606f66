#pragma once
// The digits and the decimal exponent of a number written by to_chars in scientific form
// ("d[.ddd]e±XX", no sign): "1.25e+03" gives digits "125" and exponent 3.
#include <string>
#include <string_view>

struct ScientificText {
    std::string digits;
    int exponent = 0;

    static ScientificText Parse(std::string_view sci);

    // The shortest round-trip text in the invariant general form: exponent notation ("1E+15",
    // "1.5E-05") once the decimal point would stand more than max(digits, precision) places right
    // of the first digit or more than 3 places left of it. Precision 15 suits doubles, 7 floats.
    // A negative zero keeps its sign.
    static std::string Shortest(double value, int precision = 15);
    static std::string Shortest(float value, int precision = 7);

    // These digits laid out in that general form.
    std::string General(bool negative, int precision) const;
};
