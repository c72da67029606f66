#include "foundation/DoubleTool.h"

#include <charconv>
#include <cmath>

std::string DoubleTool::ToStringN_(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // The exact value is rounded to one decimal, a tie away from zero. Only quarters (x.25, x.75)
    // can be exact ties at one decimal; everything else is rounded correctly by to_chars.
    const double magnitude = std::fabs(value);
    char buf[400];
    std::string_view fixed;
    const double quarters = magnitude * 4;
    if (quarters < 9007199254740992.0 && quarters == std::floor(quarters) && std::fmod(quarters, 2.0) == 1.0) {
        // x.25 -> x.3, x.75 -> x.8: the hundredths digit 5 is dropped and the tenths go up by one.
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 2);
        char* end = r.ptr - 1;
        end[-1] = static_cast<char>(end[-1] + 1);
        fixed = std::string_view(buf, static_cast<std::size_t>(end - buf));
    } else {
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 1);
        fixed = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
    }

    const std::size_t dot = fixed.find('.');
    std::string_view integer = fixed.substr(0, dot);
    std::string_view decimal = fixed.substr(dot + 1);

    std::string out;
    // A value that rounds to zero shows no sign.
    if (value < 0 && !(integer == "0" && decimal == "0")) out.push_back('-');
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    // A zero decimal is dropped (the ".0" of the one-decimal text).
    if (decimal != "0") {
        out.push_back('.');
        out.append(decimal);
    }
    return out;
}
