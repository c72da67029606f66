/*
 * Turns typed reads and writes into calls on Vor::PlayerPrefs, with the shared static category put
 * before each key. Plain values go straight through, while 64-bit numbers, decimals and bool
 * arrays travel as text and are parsed again on the way back. The range-checked reads look at the
 * stored record itself, so they can convert another kind, clamp it and log what they did. Scope
 * changes the same category for lists and dictionaries, so code running inside one reads and
 * writes with plain field names.
 */
#include "data/PlayerPrefsTool.h"

#include "data/StoreFormat.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Builds the key in one static string that is reused, so the returned reference holds its text
// only until the next FullKey call. Use it at once or copy it, and do not call this from two
// threads at the same time.
const std::string& PlayerPrefsTool::FullKey(std::string_view key) {
    static std::string builder;
    builder.clear();
    builder += category;
    builder += key;
    return builder;
}

std::int32_t PlayerPrefsTool::SavedCount(std::int32_t limit) {
    // A hand-edited count is believed only as far as the list can hold: one line says what was cut.
    return GetIntInRange("Count", 0, 0, std::max<std::int32_t>(limit, 0));
}

bool PlayerPrefsTool::HasKey(std::string_view key) { return Vor::PlayerPrefs::HasKey(FullKey(key)); }

bool PlayerPrefsTool::GetBool(std::string_view key, bool defaultValue) {
    return Vor::PlayerPrefs::GetInt(FullKey(key), defaultValue ? 1 : 0) != 0;
}
void PlayerPrefsTool::SetBool(std::string_view key, bool value) { Vor::PlayerPrefs::SetInt(FullKey(key), value ? 1 : 0); }

std::int32_t PlayerPrefsTool::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Vor::PlayerPrefs::GetInt(FullKey(key), defaultValue);
}
void PlayerPrefsTool::SetInt(std::string_view key, std::int32_t value) { Vor::PlayerPrefs::SetInt(FullKey(key), value); }

namespace {

// Indexed by the variant's alternative number, so the names must stay in the order of the
// alternatives of Vor::PlayerPrefs::Value.
const char* kindName(const Vor::PlayerPrefs::Value& v) {
    static constexpr const char* names[] = {"a text", "a 32-bit whole number", "a 64-bit whole number", "a bool",
                                            "a real number"};
    return names[v.index()];
}

// The number a stored value of any kind stands for, when it stands for one.
std::optional<double> numberOf(const Vor::PlayerPrefs::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* l = std::get_if<std::int64_t>(&v)) return static_cast<double>(*l);
    if (auto* f = std::get_if<float>(&v)) return std::isfinite(*f) ? std::optional<double>(*f) : std::nullopt;
    if (auto* t = std::get_if<std::string>(&v)) {
        // Whole numbers are tried first, because a 64-bit integer read as a float would lose
        // digits: 16777217 would become 16777216.
        if (auto l = StoreFormat::ParseInt64(*t)) return static_cast<double>(*l);
        if (auto f = StoreFormat::ParseFloat(*t); f && std::isfinite(*f)) return *f;
    }
    // Reached by bools, by texts that are no number and by texts whose float is not finite; the
    // caller then falls back to its default.
    return std::nullopt;
}

// Shared body of the two range-checked reads: finds the record, turns it into a double, clamps
// that and converts it to T. isOwnKind only decides whether a log line about the kind is written,
// not which value comes back. The default is returned as given, without being clamped, so it
// should lie within the range already. `key` refers to FullKey's shared buffer, so nothing in here
// may call FullKey before the last log line.
template <class T>
T readInRange(const std::string& key, T defaultValue, T lower, T upper, bool isOwnKind(const Vor::PlayerPrefs::Value&)) {
    const Vor::PlayerPrefs::Value* stored = Vor::PlayerPrefs::Find(key);
    if (!stored) return defaultValue;
    const std::optional<double> number = numberOf(*stored);
    if (!number) {
        engine::Debug::LogWarningFormat("[PlayerPrefs] \"{}\" holds {} that is no number; {} is used", key,
                                        kindName(*stored), defaultValue);
        return defaultValue;
    }
    // Named as the value's own kind writes it (a float's shortest digits, an integer's digits).
    const auto shown = [&](double n) {
        return std::holds_alternative<float>(*stored) ? fmt::format("{}", static_cast<float>(n))
                                                      : fmt::format("{}", static_cast<long long>(n));
    };
    if (!isOwnKind(*stored))
        engine::Debug::LogWarningFormat("[PlayerPrefs] \"{}\" holds {} instead of {}; it is read as {}", key,
                                        kindName(*stored), std::is_integral_v<T> ? "a whole number" : "a real number",
                                        shown(*number));
    // Clamping comes before the cast to T, since converting a double that does not fit the integer
    // type is undefined behaviour. A double holds each int32 and float exactly, so the bounds lose
    // nothing. With a range of 0..4, a stored 9 becomes 4 and is logged, while a float 2.7 read as
    // an integer passes the clamp and is cut to 2.
    const double clamped = std::clamp(*number, static_cast<double>(lower), static_cast<double>(upper));
    const T value = static_cast<T>(clamped);
    if (clamped != *number)
        engine::Debug::LogWarningFormat("[PlayerPrefs] \"{}\" holds {} outside {}..{}; {} is used", key, shown(*number),
                                        lower, upper, value);
    return value;
}

}  // namespace

std::int32_t PlayerPrefsTool::GetIntInRange(std::string_view key, std::int32_t defaultValue, std::int32_t lower,
                                            std::int32_t upper) {
    return readInRange<std::int32_t>(FullKey(key), defaultValue, lower, upper, [](const Vor::PlayerPrefs::Value& v) {
        return std::holds_alternative<std::int32_t>(v);
    });
}

float PlayerPrefsTool::GetFloatInRange(std::string_view key, float defaultValue, float lower, float upper) {
    return readInRange<float>(FullKey(key), defaultValue, lower, upper,
                              [](const Vor::PlayerPrefs::Value& v) { return std::holds_alternative<float>(v); });
}

float PlayerPrefsTool::GetFloat(std::string_view key, float defaultValue) {
    return Vor::PlayerPrefs::GetFloat(FullKey(key), defaultValue);
}
void PlayerPrefsTool::SetFloat(std::string_view key, float value) { Vor::PlayerPrefs::SetFloat(FullKey(key), value); }

std::string PlayerPrefsTool::GetString(std::string_view key, std::string_view defaultValue) {
    return Vor::PlayerPrefs::GetString(FullKey(key), defaultValue);
}
void PlayerPrefsTool::SetString(std::string_view key, std::string_view value) {
    Vor::PlayerPrefs::SetString(FullKey(key), value);
}

std::int64_t PlayerPrefsTool::GetLong(std::string_view key, std::int64_t defaultValue) {
    // The default goes in as text and comes out through the same parser, so one path serves both
    // cases; value_or covers a stored text that does not parse.
    auto text = Vor::PlayerPrefs::GetString(FullKey(key), StoreFormat::FormatInt(defaultValue));
    return StoreFormat::ParseInt64(text).value_or(defaultValue);
}
void PlayerPrefsTool::SetLong(std::string_view key, std::int64_t value) {
    Vor::PlayerPrefs::SetString(FullKey(key), StoreFormat::FormatInt(value));
}

double PlayerPrefsTool::GetDecimal(std::string_view key, double defaultValue) {
    auto text = Vor::PlayerPrefs::GetString(FullKey(key), StoreFormat::FormatDouble(defaultValue));
    return StoreFormat::ParseDouble(text).value_or(defaultValue);
}
void PlayerPrefsTool::SetDecimal(std::string_view key, double value) {
    Vor::PlayerPrefs::SetString(FullKey(key), StoreFormat::FormatDouble(value));
}

void PlayerPrefsTool::GetBools(std::string_view key, std::span<bool> values, bool defaultValue) {
    const std::string text = Vor::PlayerPrefs::GetString(FullKey(key));
    // The caller sets the size; the text never changes it. "101" read into five values with a
    // default of false gives true, false, true, false, false, and surplus characters are ignored.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = i < text.size() ? text[i] == '1' : defaultValue;
}
void PlayerPrefsTool::GetBools(std::string_view key, std::vector<bool>& values, bool defaultValue) {
    const std::string text = Vor::PlayerPrefs::GetString(FullKey(key));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = i < text.size() ? text[i] == '1' : defaultValue;
}

void PlayerPrefsTool::SetBools(std::string_view key, std::span<const bool> values) {
    std::string text;
    text.reserve(values.size());
    for (bool v : values) text += v ? '1' : '0';
    Vor::PlayerPrefs::SetString(FullKey(key), text);
}
void PlayerPrefsTool::SetBools(std::string_view key, const std::vector<bool>& values) {
    std::string text;
    text.reserve(values.size());
    for (bool v : values) text += v ? '1' : '0';
    Vor::PlayerPrefs::SetString(FullKey(key), text);
}

void PlayerPrefsTool::Save() {
    // Inside a batch the depth is above 0 and the write is left to the outermost Save(fn), which
    // calls SaveNow itself because its own depth is still 1 at that point.
    if (_saveLock == 0) SaveNow();
}

void PlayerPrefsTool::SaveNow() { Vor::PlayerPrefs::Save(); }

void PlayerPrefsTool::DeleteAll() { Vor::PlayerPrefs::DeleteAll(); }

// Keeps the old category for the destructor and moves down one level: under "[GameData] " the key
// "Bikes" gives "[GameData] Bikes.", where "Count" is then read or written.
PlayerPrefsTool::Scope::Scope(std::string_view key) : saved_(category) {
    base_ = saved_;
    base_ += key;
    base_ += '.';
    category = base_;
}

// Runs on exceptions too. Scopes must end in the reverse order of their creation, which lets a
// list inside an element hand back that element's prefix.
PlayerPrefsTool::Scope::~Scope() { category = saved_; }

// Starts again from base_ each time, so the previous element's index does not pile up: index 2
// with part "Key." gives "[GameData] Bikes.2.Key.".
void PlayerPrefsTool::Scope::Element(std::int32_t index, std::string_view part) {
    category = base_;
    category += std::to_string(index);
    category += '.';
    category += part;
}
