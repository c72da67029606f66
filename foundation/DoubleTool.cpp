#include "foundation/DoubleTool.h"

#include "foundation/ScientificText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

std::string DoubleTool::ToStringN_(double value) { return FormatN1(value, 15); }

std::string DoubleTool::FormatN1(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    significantDigits = std::clamp(significantDigits, 1, 17);

    // 1. The magnitude to that many significant digits: "d.ddde±XX".
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significantDigits - 1);
    auto [digits, exponent] = ScientificText::Parse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));

    // 2. Those digits laid out around the decimal point.
    const int intCount = exponent + 1;  // digits before the point
    std::string integer, fraction;
    if (intCount <= 0) {
        integer = "0";
        fraction.assign(static_cast<std::size_t>(-intCount), '0');
        fraction += digits;
    } else if (static_cast<std::size_t>(intCount) >= digits.size()) {
        integer = digits + std::string(static_cast<std::size_t>(intCount) - digits.size(), '0');
    } else {
        integer = digits.substr(0, static_cast<std::size_t>(intCount));
        fraction = digits.substr(static_cast<std::size_t>(intCount));
    }

    // 3. One decimal, half away from zero on the decimal digits.
    std::string number = integer + (fraction.empty() ? '0' : fraction[0]);
    if (fraction.size() > 1 && fraction[1] >= '5') {
        std::size_t i = number.size();
        while (i > 0) {
            --i;
            if (number[i] == '9') {
                number[i] = '0';
            } else {
                ++number[i];
                break;
            }
            if (i == 0) number.insert(number.begin(), '1');
        }
    }
    const char decimal = number.back();
    number.pop_back();  // the integer digits

    std::string out;
    // A value that rounds to zero shows no sign.
    if (value < 0 && (number != "0" || decimal != '0')) out.push_back('-');
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (i > 0 && (number.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(number[i]);
    }
    // A zero decimal is dropped (the ".0" of the one-decimal text).
    if (decimal != '0') {
        out.push_back('.');
        out.push_back(decimal);
    }
    return out;
}
