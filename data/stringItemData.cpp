/*
 * Keeps two copies of a text: _value, which is covered by the seal, and _verified, the last text
 * that passed the check. Setting, loading and resetting all go through SetSealed, which renews
 * both.
 */
#include "data/stringItemData.h"

#include "data/PlayerPrefsTool.h"

#include <nlohmann/json.hpp>

stringItemData::stringItemData(std::string key_, std::string defaultValue)
    : key(std::move(key_)), default_(std::move(defaultValue)) {
    SetSealed(default_);
}

const std::string& stringItemData::value() const {
    if (Verify(_value)) {
        if (_verified != _value) _verified = _value;
        return _value;
    }
    // When the seal does not match, the caller gets the last verified text instead of the changed
    // one.
    ReportFailure("\"" + key + "\"");
    return _verified;
}

void stringItemData::value(std::string_view v) {
    if (v == value()) return;
    SetSealed(std::string(v));
    Save();
}

void stringItemData::SetSealed(std::string v) {
    _value = std::move(v);
    Seal(_value);
    _verified = _value;
}

void stringItemData::Deserialize(const nlohmann::json& json) {
    if (!json.is_object()) return;
    ReadAuthored(json, "key", key);
    ReadAuthored(json, "default_", default_);
}

void stringItemData::Initialize() { SetSealed(default_); }

void stringItemData::Load() {
    ItemCategoryScope scope;
    // The current text is the fallback, so an absent key leaves it as it is.
    SetSealed(PlayerPrefsTool::GetString(key + ".value", value()));
}

void stringItemData::Save() {
    {
        ItemCategoryScope scope;
        PlayerPrefsTool::SetString(key + ".value", value());
    }
    PlayerPrefsTool::Save();
}
