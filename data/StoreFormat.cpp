/*
 * Turns numbers and booleans into text and back for storage. Each parser trims its text and
 * reports failure as an empty optional; the numeric ones go through numberBody and then
 * std::from_chars, which does not depend on the locale. A number is accepted only when it uses up
 * the whole trimmed text.
 */
#include "data/StoreFormat.h"

#include "foundation/ScientificText.h"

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

// Strips blanks and a leading "+", which from_chars does not take.
std::optional<std::string_view> numberBody(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Dropping the plus from "+-5" would leave "-5", which from_chars accepts, so the second
        // sign is refused here. "++5" needs no test: from_chars rejects the plus that remains.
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
    // The error code catches text that is no number and values that do not fit T, such as
    // 2147483648 for 32 bits. The pointer test catches leftovers: "12abc" reads as 12 but stops at
    // the "a".
    if (r.ec != std::errc() || r.ptr != body->data() + body->size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> parseReal(std::string_view text) {
    auto body = numberBody(text);
    if (!body) return std::nullopt;
    T value{};
    // The general format takes both plain and scientific notation, so "150" and "1.5E+02" give the
    // same value.
    auto r = std::from_chars(body->data(), body->data() + body->size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != body->data() + body->size()) return std::nullopt;
    return value;
}

// Folds only the letters A to Z, so the result does not depend on the locale.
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

std::string FormatFloat(float value) { return ScientificText::Shortest(value); }
std::string FormatDouble(double value) { return ScientificText::Shortest(value); }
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
