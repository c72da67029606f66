#include "data/StoreFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace StoreFormat {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lays out the shortest scientific text of to_chars ("-1.2345e+07") as the general format.
std::string layoutGeneral(std::string_view sci, int precision) {
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    auto e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    if (digits == "0") return out + "0";

    const int n = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    const int maxDigits = std::max(n, precision);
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
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (n <= scale) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - n), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

template <class T>
std::string formatReal(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return layoutGeneral(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), precision);
}

// Strips blanks and a leading "+", which from_chars does not take.
std::optional<std::string_view> numberBody(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

template <class T>
std::optional<T> parseInteger(std::string_view text) {
    auto body = numberBody(text);
    if (!body) return std::nullopt;
    T value{};
    auto r = std::from_chars(body->data(), body->data() + body->size(), value);
    if (r.ec != std::errc() || r.ptr != body->data() + body->size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> parseReal(std::string_view text) {
    auto body = numberBody(text);
    if (!body) return std::nullopt;
    T value{};
    auto r = std::from_chars(body->data(), body->data() + body->size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != body->data() + body->size()) return std::nullopt;
    return value;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string FormatFloat(float value) { return formatReal(value, 7); }
std::string FormatDouble(double value) { return formatReal(value, 15); }
std::string FormatInt(std::int64_t value) { return std::to_string(value); }
const char* FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<std::int32_t> ParseInt32(std::string_view text) { return parseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return parseInteger<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return parseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return parseReal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    text = trim(text);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (equalsIgnoreCase(text, "true")) return true;
    if (equalsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace StoreFormat
