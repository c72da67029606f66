/*
 * Holds one whole number that is sealed in memory and stored under its key. Every new number goes
 * through SetSealed, and value() checks the seal before giving it out. The setter limits, seals
 * and saves at once, while Initialize and LoadWithin change only memory.
 */
#include "data/intItemData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

std::int32_t saturate(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

intItemData::intItemData(std::string key_, std::int32_t defaultValue, std::int32_t max_)
    : key(std::move(key_)), default_(defaultValue), max(max_) {
    SetSealed(default_);
}

std::int32_t intItemData::value() const {
    if (Verify(BytesOf(_value))) {
        _verified = _value;
        return _value;
    }
    // The last number that passed the check is given out in place of the current one.
    ReportFailure("\"" + key + "\"");
    return _verified;
}

void intItemData::value(std::int64_t v) {
    const std::int32_t old = value();
    if (v == old) return;
    std::int64_t change = 0;
    // On overflow the sign of v gives the direction, and saturate then brings the change to the
    // 32-bit limit.
    if (__builtin_sub_overflow(v, static_cast<std::int64_t>(old), &change))
        change = v < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // Taken before the limits apply: going from 90 to 150 with a max of 100 stores 100 but records
    // 60.
    different = saturate(change);
    if (v < 0) v = 0;
    else if (max != -1 && v > max) v = max;
    SetSealed(saturate(v));
    Save();
}

// Must follow every write to _value, as value() checks these bytes.
void intItemData::SealValue() {
    Seal(BytesOf(_value));
    _verified = _value;
}

void intItemData::SetSealed(std::int32_t v) {
    _value = v;
    SealValue();
}

// Leaves the current number alone; a new default_ takes effect in Initialize.
void intItemData::Deserialize(const nlohmann::json& json) {
    if (!json.is_object()) return;
    ReadAuthored(json, "key", key);
    ReadAuthored(json, "default_", default_);
    ReadAuthored(json, "max", max);
}

void intItemData::Initialize() {
    SetSealed(default_);
    different = 0;
}

std::int32_t intItemData::LoadedInRange(const std::string& field, std::int32_t fallback, std::int32_t lower,
                                        std::int32_t upper) const {
    return PlayerPrefsTool::GetIntInRange(key + field, fallback, lower,
                                          upper == -1 ? std::numeric_limits<std::int32_t>::max() : upper);
}

void intItemData::Load() { LoadWithin(0, std::numeric_limits<std::int32_t>::max()); }

void intItemData::LoadWithin(std::int32_t lower, std::int32_t upper) {
    {
        ItemCategoryScope scope;
        const std::int32_t own = upperBound() == -1 ? std::numeric_limits<std::int32_t>::max() : upperBound();
        lower = std::max<std::int32_t>(lower, 0);
        // Keeps upper at or above lower, which std::clamp requires: 10 to 50 with an own limit of
        // 5 becomes 10 to 10.
        upper = std::max(lower, std::min(upper, own));
        SetSealed(LoadedInRange(".value", std::clamp(value(), lower, upper), lower, upper));
    }
    different = 0;
}

void intItemData::StoreKeys() { PlayerPrefsTool::SetInt(key + ".value", value()); }

void intItemData::Save() {
    {
        ItemCategoryScope scope;
        StoreKeys();
    }
    PlayerPrefsTool::Save();
}
