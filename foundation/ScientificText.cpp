/*
 * Turns floating-point numbers into text in two stages. to_chars yields the shortest digits in
 * scientific form, Parse splits them into digits and exponent, and General lays them out again as
 * plain or exponent notation. The sign travels separately, since the digits are taken from the
 * absolute value.
 */
#include "foundation/ScientificText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

ScientificText ScientificText::Parse(std::string_view sci) {
    ScientificText out;
    const std::size_t e = sci.find('e');
    for (char c : sci.substr(0, e))
        if (c != '.') out.digits.push_back(c);
    if (e == std::string_view::npos) return out;
    std::string_view ex = sci.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so "+03" must lose its sign to be read as
    // 3.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), out.exponent);
    return out;
}

std::string ScientificText::General(bool negative, int precision) const {
    std::string out = negative ? "-" : "";
    if (digits == "0") return out + "0";
    const int n = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    const int maxDigits = std::max(n, precision);
    // With precision 15, 1e14 has scale 15 and is written in full, while 1e15 has scale 16 and
    // becomes "1E+15". At the small end 0.0001 has scale -3 and stays plain.
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int a = std::abs(exponent);
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (scale <= 0) {
        // Digits "125" with exponent -3 give scale -2, so two zeros follow the point: "0.00125".
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (n <= scale) {
        // Digits "125" with exponent 3 give scale 4 and one padding zero: "1250". With exponent 1
        // the branch below gives "12.5".
        out += digits;
        out.append(static_cast<std::size_t>(scale - n), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

namespace {
template <class T>
std::string ShortestOf(T value, int precision) {
    // These have no digits or exponent for Parse to split, so they are answered first.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return ScientificText::Parse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)))
        .General(std::signbit(value), precision);
}
}  // namespace

std::string ScientificText::Shortest(double value, int precision) { return ShortestOf(value, precision); }
std::string ScientificText::Shortest(float value, int precision) { return ShortestOf(value, precision); }
