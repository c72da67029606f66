/*
 * Turns typed analytics records into two parallel lists, field names and field values. A record's
 * Fields method hands its fields one at a time to a FieldWriter, which skips absent ones and puts
 * the rest at its running count, so one index in both lists belongs to one field. The order of the
 * calls is the order of the output. The writer does not shorten the lists, so entries past its
 * count can be left over from an earlier record and must not be read.
 */
#include "services/AnalyticsRecords.h"

#include <cstring>

namespace Analytics {

FieldWriter::FieldWriter(std::vector<std::string>& names, std::vector<std::string>& values)
    : _names(names), _values(values) {}

// An unset text writes nothing; a set one goes on to the pointer overload, so the "NONE" test
// applies to it as well.
void FieldWriter::operator()(const char* name, const Text& value) {
    if (value) (*this)(name, value->c_str());
}

void FieldWriter::operator()(const char* name, const char* value) {
    // The null test must come first, as strcmp on null is undefined. The match is exact, so "None"
    // would be written. A skipped field takes no index: starting from count 0, the values A, NONE,
    // C end up as A at 0 and C at 1.
    if (!value || std::strcmp(value, "NONE") == 0) return;
    // The scratch lists are made once at their full size and reused; they grow only past it.
    if (_count < static_cast<int>(_names.size())) {
        // The size test looks at `_names` alone, so both lists must have the same length or this
        // write to `_values` could go out of range.
        _names[_count] = name;
        _values[_count] = value;
    } else {
        // Appending to both keeps them equally long: with 25 entries and count 25, the new pair
        // lands at index 25 and the count becomes 26.
        _names.emplace_back(name);
        _values.emplace_back(value);
    }
    // Advances for written fields only, so the count is also the number of valid pairs.
    ++_count;
}

void Feature_CLICK_BUTTON::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("level", level);
    w("position", position);
    w("button_name", button_name);
}

void Feature_UI_TRACK::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("placement", placement);
    w("action_type", Name(action_type));
    w("button_name", button_name);
}

// `type` passes through Name while `cost` is handed over as it is, so a "NONE" name leaves out the
// type and keeps the cost.
void Feature_CASH::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("type", Name(type));
    w("position", position);
    w("level", level);
    w("cost", cost);
}

// `currency` passes through Name here, whereas Feature_HARD_CURRENCY hands over its own directly.
void Feature_SOFT_CURRENCY::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("value", value);
    w("group_placement", group_placement);
    w("placement", placement);
    w("action_type", Name(action_type));
    w("currency", Name(currency));
    w("action_name", Name(action_name));
}

void Feature_LOADING_SCREEN::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("duration", duration);
}

// Shares many fields with Feature_LEVEL_TRACK but in another order. With all fields present and
// the count at 0, `level` lands at index 5 here and at index 2 there, so look fields up by name,
// not by index.
void Feature_LEVEL_STATUS::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("position", position);
    w("upgrade_level", upgrade_level);
    w("speed", speed);
    w("result", Name(result));
    w("level", level);
    w("action_name", Name(action_name));
    w("duration", duration);
    w("mode_campaign", mode_campaign);
    w("item_id", item_id);
    w("level_map", level_map);
    w("crash", crash);
    w("mode", mode);
    w("check_point_index", check_point_index);
    w("max_speed", max_speed);
    w("PR_user", PR_user);
    w("PR_opponent", PR_opponent);
}

// The longest record here, with 23 fields. Those that do not apply to an action can stay unset or
// "NONE" and take no room in the output.
void Feature_LEVEL_TRACK::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("level", level);
    w("action_type", Name(action_type));
    w("revive_reason", revive_reason);
    w("mode", mode);
    w("duration", duration);
    w("is_view_ads", Name(is_view_ads));
    w("revive_type", revive_type);
    w("lose_reason", lose_reason);
    w("step", step);
    w("is_use_booster", Name(is_use_booster));
    w("result", Name(result));
    w("item_id", item_id);
    w("mode_campaign", mode_campaign);
    w("PR_user", PR_user);
    w("level_map", level_map);
    w("PR_opponent", PR_opponent);
    w("max_speed", max_speed);
    w("position", position);
    w("die", die);
    w("speed", speed);
    w("check_point_index", check_point_index);
}

// `map` passes through Name, unlike the `level_map` of the level records, which is handed over
// directly.
void Feature_KNOCKOUT_MODE::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("result", Name(result));
    w("position", position);
    w("map", Name(map));
    w("tournament", tournament);
    w("item_id", item_id);
    w("crash", crash);
}

void Feature_CHESTREWARD::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("value", value);
    w("action_type", Name(action_type));
    w("level", level);
}

// The amount goes out as `value`; Feature_UNLOCK_ITEM uses the key `cost`, so the two unlock
// records cannot be read with one key.
void Feature_UNLOCK_DECAL::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("item_id", item_id);
    w("decal_id", decal_id);
    w("unlock_type", Name(unlock_type));
    w("level", level);
    w("value", value);
}

void Feature_SHOP_RECOMMEND::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("level_map", level_map);
    w("soft_currency", soft_currency);
    w("item_value", item_value);
}

void Feature_POPUP_RECOMMEND::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("level_map", level_map);
    w("PR_user", PR_user);
    w("PR_opponent", PR_opponent);
    w("action_type", Name(action_type));
    w("popup_type", Name(popup_type));
    w("action_name", Name(action_name));
}

// `level` and `level_upgrade` are separate fields with similar keys; keep each key with its own
// member when editing.
void Feature_UPGRADE_MOTO::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("moto_id", moto_id);
    w("type_upgrade", type_upgrade);
    w("level", level);
    w("level_upgrade", level_upgrade);
    w("upgrade_max", Name(upgrade_max));
}

// The network, format and connection fields are handed over directly, so text from an ad callback
// can go through unchanged. Feature_DUMMY_REWARD sends the same three keys through Name.
void Feature_AD_TRACK::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("network_error_info", network_error_info);
    w("placement", placement);
    w("status_internet", status_internet);
    w("ad_source", ad_source);
    w("ad_unit_name", ad_unit_name);
    w("mediation_error_info", mediation_error_info);
    w("ad_format", ad_format);
    w("ad_platform", ad_platform);
    w("action_name", Name(action_name));
}

void Feature_UNLOCK_ITEM::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("item_type", item_type);
    w("item_id", item_id);
    w("unlock_type", Name(unlock_type));
    w("level", level);
    w("cost", cost);
}

void Feature_SELECT_ITEM::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("item_type", item_type);
    w("item_id", item_id);
    w("level", level);
}

// Has the same seven keys as Feature_SOFT_CURRENCY in a different order, so the two lists do not
// line up by index.
void Feature_HARD_CURRENCY::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("value", value);
    w("placement", placement);
    w("action_type", Name(action_type));
    w("action_name", Name(action_name));
    w("group_placement", group_placement);
    w("currency", currency);
}

void Feature_BOOSTER_TRACK::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("placement", placement);
    w("action_name", Name(action_name));
    w("booster_name", booster_name);
    w("value", value);
    w("action_type", Name(action_type));
}

void Feature_DUMMY_REWARD::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("placement", placement);
    w("ad_platform", Name(ad_platform));
    w("status_internet", Name(status_internet));
    w("ad_format", Name(ad_format));
}

// The key `status_Ad_position` has a capital A; keys are written exactly as spelled here.
void Feature_AD_STATUS::Fields(FieldWriter& w) const {
    w("eventName", Name(eventName));
    w("action_name", Name(action_name));
    w("status_Ad_position", status_Ad_position);
    w("status_result", Name(status_result));
    w("status_internet", Name(status_internet));
}

// The event name is the whole record, so the output is a single pair, or nothing when that name is
// "NONE".
void Feature_SESSION_START::Fields(FieldWriter& w) const { w("eventName", Name(eventName)); }

void Feature_APP_REMOVE::Fields(FieldWriter& w) const { w("eventName", Name(eventName)); }

// The list carries no keys, so a text can be matched to its enumerator only by position: a new
// property needs its text at the matching place.
const char* Name(USER_PROPERTIES_TYPE type) {
    return detail::EnumName(type, {"unlock_level", "soft_currency_current", "hard_currency_current", "status_internet",
                                   "monet_reward_impression", "monet_inter_impression", "device_ram", "device_chip",
                                   "device_capacity", "device_dpi"});
}

// The texts are data, spelling included: changing a letter changes the name that callers get.
const char* Name(ML_EVENT_TYPE type) {
    return detail::EnumName(type, {"feature_selected_lost_coin_01", "feature_selecterd_play_normal_01",
                                   "feature_selecterd_level_fail_01"});
}

}  // namespace Analytics
