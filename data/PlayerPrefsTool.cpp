#include "data/PlayerPrefsTool.h"

#include "data/StoreFormat.h"
#include "data/VorPlayerPrefs.h"

const std::string& PlayerPrefsTool::FullKey(std::string_view key) {
    static std::string builder;
    builder.clear();
    builder += category;
    builder += key;
    return builder;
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
    if (_saveLock == 0) SaveNow();
}

void PlayerPrefsTool::SaveNow() { Vor::PlayerPrefs::Save(); }

void PlayerPrefsTool::DeleteAll() { Vor::PlayerPrefs::DeleteAll(); }

PlayerPrefsTool::Scope::Scope(std::string_view key) : saved_(category) {
    base_ = saved_;
    base_ += key;
    base_ += '.';
    category = base_;
}

PlayerPrefsTool::Scope::~Scope() { category = saved_; }

void PlayerPrefsTool::Scope::Element(std::int32_t index, std::string_view part) {
    category = base_;
    category += std::to_string(index);
    category += '.';
    category += part;
}
