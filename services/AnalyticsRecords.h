/*
 * Holds the plain data types for analytics events, filled in by callers and turned into text for
 * sending. A record starts with its event name set and its parameters absent or NONE; the caller
 * sets what it knows, and Fields then hands the members to a FieldWriter, which fills two string
 * lists it does not own. Enumeration members become text through static Name overloads built by
 * one macro from string tables, so table order and enumerator order have to agree. User properties
 * and ML event types stand apart: they have no Fields method and get their names from free Name
 * functions.
 */
#pragma once
// Typed analytics event records: one record per event, named Feature_ plus the event name in
// capitals. A record's field names are the backend's parameter names and its field order is the
// parameter order; the first field names the event. Enumeration values keep their leading
// underscore in the text sent; NONE and absent texts are never sent.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace Analytics {

// An optional text field: absent until set.
using Text = std::optional<std::string>;

// Receives a record's fields in order. Absent texts and the text "NONE" are passed over, so the
// lists hold only what is sent.
class FieldWriter {
public:
    // The writer keeps references to both lists and owns neither, so they have to outlive it.
    FieldWriter(std::vector<std::string>& names, std::vector<std::string>& values);
    // Two overloads take the two kinds of field: optional text comes here, while the strings
    // returned by the Name functions match the const char* form exactly and need no temporary
    // std::string.
    void operator()(const char* name, const Text& value);
    void operator()(const char* name, const char* value);
    int count() const { return _count; }

private:
    // Reference members make the writer impossible to assign. A copy would still write to the same
    // two lists but carry a count of its own, so pass the writer by reference, as Fields does.
    std::vector<std::string>& _names;
    std::vector<std::string>& _values;
    int _count = 0;
};

namespace detail {
// The name of an enumeration value from its table; out-of-range values read as "NONE".
template <class E>
const char* EnumName(E value, std::initializer_list<const char*> names) {
    // The underlying value serves as a position in the table, which works only while the
    // enumerators run from 0 without gaps.
    const int i = static_cast<int>(value);
    // For Feature_CASH::TYPE, _out is 2 and picks the third entry, "_out"; 3 or -1 would give
    // "NONE". The returned pointer stays valid after the list is gone, because the list holds only
    // pointers to string literals.
    return i >= 0 && i < static_cast<int>(names.size()) ? names.begin()[i] : "NONE";
}
}  // namespace detail

// Adds a static Name overload for one nested enumeration; the overloads coexist because scoped
// enumerations are distinct types. A new enumerator needs its string at the same position in the
// table. If it is inserted in the middle without one, the later names shift; if it is appended
// without one, it reads as "NONE" and the field is silently passed over.
#define ANALYTICS_ENUM_NAME(Enum, ...) \
    static const char* Name(Enum v) { return detail::EnumName(v, {__VA_ARGS__}); }

// Sent together with Feature_UI_TRACK: PushEvent_ClickButton fills both from the same position and
// button name.
struct Feature_CLICK_BUTTON {
    // The event name has a single value, 0, and no NONE, so its table begins with the event's own
    // text and a default-constructed record already names its event. The other records follow the
    // same pattern.
    enum class EVENT_NAME { click_button = 0 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "click_button")
    EVENT_NAME eventName = EVENT_NAME::click_button;
    Text level, position, button_name;
    void Fields(FieldWriter& w) const;
};

struct Feature_UI_TRACK {
    enum class EVENT_NAME { ui_track = 0 };
    // NONE is 0 and is the default of the parameter fields, so a field nobody sets drops out of
    // the event.
    enum class ACTION_NAME { NONE = 0, _click };
    enum class ACTION_TYPE { NONE = 0, _action };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "ui_track")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_click")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_action")
    EVENT_NAME eventName = EVENT_NAME::ui_track;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // Texts and enumerations are interleaved because declaration order stands for parameter order;
    // grouping the members by type would lose that correspondence.
    Text placement;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    Text button_name;
    void Fields(FieldWriter& w) const;
};

// One movement of cash, with the direction in type and the amount in cost as decimal text.
// PushEvent_Cash sends it as the first of a pair with Feature_SOFT_CURRENCY.
struct Feature_CASH {
    enum class EVENT_NAME { cash = 0 };
    enum class TYPE { NONE = 0, _in, _out };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "cash")
    ANALYTICS_ENUM_NAME(TYPE, "NONE", "_in", "_out")
    EVENT_NAME eventName = EVENT_NAME::cash;
    TYPE type = TYPE::NONE;
    Text position, level, cost;
    void Fields(FieldWriter& w) const;
};

// The second half of the cash pair. Here the direction sits in action_name, while action_type
// takes the fixed value _action, and the amount is called value instead of cost.
struct Feature_SOFT_CURRENCY {
    enum class EVENT_NAME { soft_currency = 0 };
    enum class ACTION_TYPE { NONE = 0, _action };
    enum class CURRENCY { NONE = 0, _cash };
    // _in and _out have the same numbers as in Feature_CASH::TYPE, but the types are unrelated and
    // do not convert implicitly; GetSoftCurrencyName maps one to the other.
    enum class ACTION_NAME { NONE = 0, _in, _out };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "soft_currency")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_action")
    ANALYTICS_ENUM_NAME(CURRENCY, "NONE", "_cash")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_in", "_out")
    EVENT_NAME eventName = EVENT_NAME::soft_currency;
    Text value, group_placement, placement;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    CURRENCY currency = CURRENCY::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    void Fields(FieldWriter& w) const;
};

struct Feature_LOADING_SCREEN {
    enum class EVENT_NAME { loading_screen = 0 };
    enum class ACTION_NAME { NONE = 0, _start, _finish, _end };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "loading_screen")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_start", "_finish", "_end")
    EVENT_NAME eventName = EVENT_NAME::loading_screen;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // Text, not a number: PushEvent_Loading writes it with two decimals, so 1.5 goes in as "1.50".
    Text duration;
    void Fields(FieldWriter& w) const;
};

// The first of the two records sent for a level step. Its action and result are the source values
// from which the matching Feature_LEVEL_TRACK is derived.
struct Feature_LEVEL_STATUS {
    enum class EVENT_NAME { level_status = 0 };
    // _lose is 1 and _win is 2 here, the reverse of Feature_LEVEL_TRACK::RESULT. A numeric cast
    // between the two would swap wins and losses, so convert with GetLevelTrackResultType.
    enum class RESULT { NONE = 0, _lose, _win };
    // These numbers do not match Feature_LEVEL_TRACK::ACTION_NAME either: _finish is 1 here, and 1
    // there is _revive. The spelling _cutscrene is repeated in the name table, and the table's
    // text is what Name returns, so changing it there changes the reported value.
    enum class ACTION_NAME {
        NONE = 0, _finish, _quit, _restart, _start, _cutscrene_start, _cutscrene_end, _check_point
    };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "level_status")
    ANALYTICS_ENUM_NAME(RESULT, "NONE", "_lose", "_win")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_finish", "_quit", "_restart", "_start", "_cutscrene_start",
                        "_cutscrene_end", "_check_point")
    EVENT_NAME eventName = EVENT_NAME::level_status;
    // upgrade_level exists only in this record, not in Feature_LEVEL_TRACK, and holds the sum
    // computed by GetUpgradeLevel.
    Text position, upgrade_level, speed;
    RESULT result = RESULT::NONE;
    Text level;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // Different callers fill different parts: the checkpoint event sets check_point_index, and
    // PushEvent_Level sets the duration, mode, crash and PR values. What a caller leaves unset
    // stays absent and is not sent as an empty string.
    Text duration, mode_campaign, item_id, level_map, crash, mode, check_point_index, max_speed, PR_user,
        PR_opponent;
    void Fields(FieldWriter& w) const;
};

// The second record of a level step, sent right after Feature_LEVEL_STATUS. It splits the step
// into a specific action_name and a broader action_type.
struct Feature_LEVEL_TRACK {
    enum class EVENT_NAME { level_track = 0 };
    // Has no _finish, _quit or _restart; those status actions arrive as _end, _surrender and
    // _revive.
    enum class ACTION_NAME { NONE = 0, _revive, _end, _surrender, _start, _cutscrene_start, _cutscrene_end, _check_point };
    // Broader than the action name: a finish and a quit both become _end, and the start and end of
    // a cutscene both become _cutscrene.
    enum class ACTION_TYPE { NONE = 0, _start, _end, _action, _cutscrene, _check_point };
    // The enumerator _1 has the value 1 but _0 has the value 2, since 0 is taken by NONE. Casting
    // a bool would therefore turn false into NONE and drop the field, so pick the enumerator by
    // name.
    enum class IS_VIEW_ADS { NONE = 0, _1, _0 };
    enum class IS_USE_BOOSTER { NONE = 0, _1, _0 };
    enum class RESULT { NONE = 0, _win, _lose };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "level_track")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_revive", "_end", "_surrender", "_start", "_cutscrene_start",
                        "_cutscrene_end", "_check_point")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_start", "_end", "_action", "_cutscrene", "_check_point")
    ANALYTICS_ENUM_NAME(IS_VIEW_ADS, "NONE", "_1", "_0")
    ANALYTICS_ENUM_NAME(IS_USE_BOOSTER, "NONE", "_1", "_0")
    ANALYTICS_ENUM_NAME(RESULT, "NONE", "_win", "_lose")
    EVENT_NAME eventName = EVENT_NAME::level_track;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    Text level;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    Text revive_reason, mode, duration;
    IS_VIEW_ADS is_view_ads = IS_VIEW_ADS::NONE;
    // The level events in AppEventTracker leave these three unset, along with revive_reason and
    // the two yes-or-no flags, so they are absent from what those events send.
    Text revive_type, lose_reason, step;
    IS_USE_BOOSTER is_use_booster = IS_USE_BOOSTER::NONE;
    RESULT result = RESULT::NONE;
    // die is where PushEvent_Level puts the crash count that the status record carries as crash.
    Text item_id, mode_campaign, PR_user, level_map, PR_opponent, max_speed, position, die, speed, check_point_index;
    void Fields(FieldWriter& w) const;
};

// Stands in for the level pair in tournament races, where the level events return without sending.
struct Feature_KNOCKOUT_MODE {
    enum class EVENT_NAME { knockout_mode = 0 };
    enum class ACTION_NAME { NONE = 0, _start, _finish, _replay, _giveup };
    enum class RESULT { NONE = 0, _win, _lose };
    // Chosen from the tournament round: round 1 gives _1, another round gives _2, and NONE remains
    // when there is no tournament data.
    enum class MAP { NONE = 0, _1, _2 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "knockout_mode")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_start", "_finish", "_replay", "_giveup")
    ANALYTICS_ENUM_NAME(RESULT, "NONE", "_win", "_lose")
    ANALYTICS_ENUM_NAME(MAP, "NONE", "_1", "_2")
    EVENT_NAME eventName = EVENT_NAME::knockout_mode;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    RESULT result = RESULT::NONE;
    Text position;
    MAP map = MAP::NONE;
    Text tournament, item_id, crash;
    void Fields(FieldWriter& w) const;
};

struct Feature_CHESTREWARD {
    enum class EVENT_NAME { chestreward = 0 };
    // PushEvent_ChestReward picks between _free and _ads from a bool, so events built there carry
    // one of the two and not NONE.
    enum class ACTION_TYPE { NONE = 0, _free, _ads };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "chestreward")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_free", "_ads")
    EVENT_NAME eventName = EVENT_NAME::chestreward;
    Text value;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    Text level;
    void Fields(FieldWriter& w) const;
};

struct Feature_UNLOCK_DECAL {
    enum class EVENT_NAME { unlock_decal = 0 };
    // _cash stands for a decal bought in the shop and _chest_reward for one obtained otherwise, as
    // PushEvent_UnlockDecal decides from its shop flag.
    enum class UNLOCK_TYPE { NONE = 0, _cash, _chest_reward };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "unlock_decal")
    ANALYTICS_ENUM_NAME(UNLOCK_TYPE, "NONE", "_cash", "_chest_reward")
    EVENT_NAME eventName = EVENT_NAME::unlock_decal;
    Text item_id, decal_id;
    UNLOCK_TYPE unlock_type = UNLOCK_TYPE::NONE;
    Text level, value;
    void Fields(FieldWriter& w) const;
};

struct Feature_SHOP_RECOMMEND {
    enum class EVENT_NAME { shop_recommend = 0 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "shop_recommend")
    EVENT_NAME eventName = EVENT_NAME::shop_recommend;
    // soft_currency and item_value are texts the caller has already formatted; the tracker copies
    // them without parsing them.
    Text level_map, soft_currency, item_value;
    void Fields(FieldWriter& w) const;
};

struct Feature_POPUP_RECOMMEND {
    enum class EVENT_NAME { popup_recommend = 0 };
    enum class ACTION_TYPE { NONE = 0, _show, _click };
    enum class POPUP_TYPE { NONE = 0, _upgrade, _unlock };
    // _upgrade occurs here with the value 2 and in POPUP_TYPE with the value 1. Scoped
    // enumerations keep the two apart, so a value of one type cannot land in the other field by
    // accident.
    enum class ACTION_NAME { NONE = 0, _play_anyway, _upgrade, _get_new_bike };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "popup_recommend")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_show", "_click")
    ANALYTICS_ENUM_NAME(POPUP_TYPE, "NONE", "_upgrade", "_unlock")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_play_anyway", "_upgrade", "_get_new_bike")
    EVENT_NAME eventName = EVENT_NAME::popup_recommend;
    Text level_map, PR_user, PR_opponent;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    POPUP_TYPE popup_type = POPUP_TYPE::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    void Fields(FieldWriter& w) const;
};

struct Feature_UPGRADE_MOTO {
    enum class EVENT_NAME { upgrade_moto = 0 };
    // NONE means that neither limit was reached, and the parameter is then left out of the event.
    enum class UPGRADE_MAX { NONE = 0, _max_skill, _max_moto };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "upgrade_moto")
    ANALYTICS_ENUM_NAME(UPGRADE_MAX, "NONE", "_max_skill", "_max_moto")
    EVENT_NAME eventName = EVENT_NAME::upgrade_moto;
    Text moto_id, type_upgrade, level, level_upgrade;
    UPGRADE_MAX upgrade_max = UPGRADE_MAX::NONE;
    void Fields(FieldWriter& w) const;
};

struct Feature_AD_TRACK {
    enum class EVENT_NAME { ad_track = 0 };
    enum class ACTION_NAME { NONE = 0, _request, _load, _load_fail, _show, _show_fail, _click };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "ad_track")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_request", "_load", "_load_fail", "_show", "_show_fail", "_click")
    EVENT_NAME eventName = EVENT_NAME::ad_track;
    // Plain texts here, even where another record uses an enumeration for a field of the same
    // name, such as ad_platform or status_internet in Feature_DUMMY_REWARD.
    Text network_error_info, placement, status_internet, ad_source, ad_unit_name, mediation_error_info, ad_format,
        ad_platform;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    void Fields(FieldWriter& w) const;
};

// Declared in the catalogue; nothing in the game sends them.
struct Feature_UNLOCK_ITEM {
    enum class EVENT_NAME { unlock_item = 0 };
    // AppEventTracker has its own UnlockType with an extra lucky_reward, and its names carry no
    // underscore. PushEvent_UnlockItem sends unlock_item from those, so editing this record does
    // not change that event.
    enum class UNLOCK_TYPE { NONE = 0, _watch_ads, _cash, _daily_reward };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "unlock_item")
    ANALYTICS_ENUM_NAME(UNLOCK_TYPE, "NONE", "_watch_ads", "_cash", "_daily_reward")
    EVENT_NAME eventName = EVENT_NAME::unlock_item;
    Text item_type, item_id;
    UNLOCK_TYPE unlock_type = UNLOCK_TYPE::NONE;
    Text level, cost;
    void Fields(FieldWriter& w) const;
};

// As with unlock_item, PushEvent_SelectItem builds the event of this name from its own parameter
// list and does not use this record.
struct Feature_SELECT_ITEM {
    enum class EVENT_NAME { select_item = 0 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "select_item")
    EVENT_NAME eventName = EVENT_NAME::select_item;
    Text item_type, item_id, level;
    void Fields(FieldWriter& w) const;
};

struct Feature_HARD_CURRENCY {
    enum class EVENT_NAME { hard_currency = 0 };
    enum class ACTION_TYPE { NONE = 0, _action };
    enum class ACTION_NAME { NONE = 0, _in, _out };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "hard_currency")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_action")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_in", "_out")
    EVENT_NAME eventName = EVENT_NAME::hard_currency;
    Text value, placement;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // currency is free text here, whereas Feature_SOFT_CURRENCY limits it to an enumeration, and
    // the field order differs too, so the two records are not interchangeable.
    Text group_placement, currency;
    void Fields(FieldWriter& w) const;
};

struct Feature_BOOSTER_TRACK {
    enum class EVENT_NAME { booster_track = 0 };
    enum class ACTION_NAME { NONE = 0, _in, _out };
    enum class ACTION_TYPE { NONE = 0, _action };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "booster_track")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_in", "_out")
    ANALYTICS_ENUM_NAME(ACTION_TYPE, "NONE", "_action")
    EVENT_NAME eventName = EVENT_NAME::booster_track;
    Text placement;
    // action_name and action_type are separated by texts in this record; keep that order when
    // adding a field.
    ACTION_NAME action_name = ACTION_NAME::NONE;
    Text booster_name, value;
    ACTION_TYPE action_type = ACTION_TYPE::NONE;
    void Fields(FieldWriter& w) const;
};

struct Feature_DUMMY_REWARD {
    enum class EVENT_NAME { dummy_reward = 0 };
    enum class ACTION_NAME { NONE = 0, _show_sucess, _show_fail };
    enum class AD_PLATFORM { NONE = 0, _max, _admob, _ironsource };
    // As in Feature_LEVEL_TRACK, _1 comes before _0, so offline has the value 2 and stays distinct
    // from unset.
    enum class STATUS_INTERNET { NONE = 0, _1, _0 };
    enum class AD_FORMAT { NONE = 0, _reward_ads };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "dummy_reward")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_show_sucess", "_show_fail")
    ANALYTICS_ENUM_NAME(AD_PLATFORM, "NONE", "_max", "_admob", "_ironsource")
    ANALYTICS_ENUM_NAME(STATUS_INTERNET, "NONE", "_1", "_0")
    ANALYTICS_ENUM_NAME(AD_FORMAT, "NONE", "_reward_ads")
    EVENT_NAME eventName = EVENT_NAME::dummy_reward;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    Text placement;
    AD_PLATFORM ad_platform = AD_PLATFORM::NONE;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;
    AD_FORMAT ad_format = AD_FORMAT::NONE;
    void Fields(FieldWriter& w) const;
};

struct Feature_AD_STATUS {
    enum class EVENT_NAME { ad_status = 0 };
    enum class ACTION_NAME { NONE = 0, _ads_reward, _force_ads };
    enum class STATUS_RESULT { NONE = 0, _succeed, _fail };
    // Spelled _yes and _no here, against _1 and _0 in Feature_DUMMY_REWARD; the two types share a
    // name but not their texts.
    enum class STATUS_INTERNET { NONE = 0, _yes, _no };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "ad_status")
    ANALYTICS_ENUM_NAME(ACTION_NAME, "NONE", "_ads_reward", "_force_ads")
    ANALYTICS_ENUM_NAME(STATUS_RESULT, "NONE", "_succeed", "_fail")
    ANALYTICS_ENUM_NAME(STATUS_INTERNET, "NONE", "_yes", "_no")
    EVENT_NAME eventName = EVENT_NAME::ad_status;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    // The mixed case belongs to the parameter name, so a rename for style would break the match
    // with the backend.
    Text status_Ad_position;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;
    void Fields(FieldWriter& w) const;
};

// Has no parameters: the event name is the whole record.
struct Feature_SESSION_START {
    enum class EVENT_NAME { session_start = 0 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "session_start")
    EVENT_NAME eventName = EVENT_NAME::session_start;
    void Fields(FieldWriter& w) const;
};

struct Feature_APP_REMOVE {
    enum class EVENT_NAME { app_remove = 0 };
    ANALYTICS_ENUM_NAME(EVENT_NAME, "app_remove")
    EVENT_NAME eventName = EVENT_NAME::app_remove;
    void Fields(FieldWriter& w) const;
};

// There is no NONE here: 0 is a real property, unlock_level, so an unset type cannot be told from
// that one.
enum class USER_PROPERTIES_TYPE {
    unlock_level = 0,
    soft_currency_current,
    hard_currency_current,
    status_internet,
    monet_reward_impression,
    monet_inter_impression,
    device_ram,
    device_chip,
    device_capacity,
    device_dpi,
};
const char* Name(USER_PROPERTIES_TYPE type);

// One property and its value as text. Unlike Text, value is a plain string and cannot be absent,
// so a caller that has no value should not send the record.
struct USER_PROPERTIES {
    // Defaults to a real property, so set it explicitly; a forgotten assignment would overwrite
    // unlock_level.
    USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
    std::string value;
};

// Numbered explicitly, and passed by value through AppEventTracker::LogEventML without a record
// around it.
enum class ML_EVENT_TYPE {
    feature_selected_lost_coin_01 = 0,
    feature_selecterd_play_normal_01 = 1,
    feature_selecterd_level_fail_01 = 2,
};
const char* Name(ML_EVENT_TYPE type);

#undef ANALYTICS_ENUM_NAME

}  // namespace Analytics
