/*
 * Turns play counts into attribution events and keeps three ad counters in the preferences. A
 * Track method compares a count with fixed steps and passes a milestone name to Send, which asks
 * Token for the event's token and sends nothing when that is empty. The Track methods neither
 * change nor save the counters of the shared Instance; that is left to their callers. Load and
 * Save must use the same JSON keys, and the reward and interstitial counts are also mirrored as
 * analytics user properties.
 */
#include "services/RodezeData.h"

#include "engine/core/Debug.h"
#include "platform/attribution/Attribution.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "services/Tracker.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>
#include <string_view>

namespace {

// The name is both what Token searches for and the last part of the setting's key, so renaming one
// also changes which setting is read.
struct Milestone {
    const char* name;
    const char* token;  // the account's value, the setting's default
};

// Session and level milestones share the three "progress" events.
constexpr Milestone MILESTONES[] = {
    {"banner15", "qa41kd"}, {"banner10", "zt05pe"},
    {"reward1", "cj58ru"},  {"reward3", "hx72bn"},  {"reward5", "wd36fm"},
    {"inter3", "ek14tz"},   {"inter5", "fy85nc"},   {"inter10", "ro49gx"},
    {"inter15", "pu93xa"},  {"inter17", "mb27lq"},  {"inter20", "td60hv"},
    {"progress1", "kl03wp"}, {"progress2", "dq13mz"}, {"progress3", "lc92ty"},
    {"session7", "nz64ek"}, {"session8", "ba21qt"}, {"session9", "sg76dm"},
    {"session10", "ow57ba"}, {"session11", "ux38fh"},
};

bool IsToken(std::string_view text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void SetProperty(Analytics::USER_PROPERTIES_TYPE type, int value) {
    Analytics::Tracker::SetUserProperties({type, std::to_string(value)});
}

// A stored counter: a whole number within 32 bits, else the current value stays.
void ReadCounter(const nlohmann::json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // A number written with a fraction, such as 5.0, is not an integer and ends at the warning; so
    // does 3000000000, which is past 2147483647.
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    }
    engine::Debug::LogWarningFormat("[RodezeData] stored \"{}\" is not a 32-bit count; it is left at {}.", key, out);
}

}  // namespace

RodezeData& RodezeData::Instance() {
    // The first call builds and loads the object while initialising the local static, which C++
    // does once even with several threads. Load must not call Instance() itself, as entering that
    // initialisation again is undefined. The object is never deleted, so the reference stays valid
    // until the program ends.
    static RodezeData* data = [] {
        auto* d = new RodezeData();
        d->Load();
        return d;
    }();
    return *data;
}

void RodezeData::Load() {
    const std::string text = platform::PlayerPrefs::GetString(DATA_KEY, "");
    if (!text.empty()) {
        // With exceptions turned off, a text that does not parse gives a discarded value, which is
        // not an object and so reaches the warning below.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object()) {
            ReadCounter(j, "banner_ad_success_count", banner_ad_success_count);
            ReadCounter(j, "force_ad_count", force_ad_count);
            ReadCounter(j, "reward_ad_count", reward_ad_count);
        } else {
            engine::Debug::LogWarning("[RodezeData] the stored counters do not read; they are left as they are.");
        }
    }
    // Sent even when nothing was stored, so a first start reports 0 for both.
    SetProperty(Analytics::USER_PROPERTIES_TYPE::monet_reward_impression, reward_ad_count);
    SetProperty(Analytics::USER_PROPERTIES_TYPE::monet_inter_impression, force_ad_count);
}

void RodezeData::Save() const {
    nlohmann::ordered_json j;
    j["banner_ad_success_count"] = banner_ad_success_count;
    j["force_ad_count"] = force_ad_count;
    j["reward_ad_count"] = reward_ad_count;
    platform::PlayerPrefs::SetString(DATA_KEY, j.dump());
}

std::string RodezeData::Token(const char* milestone) {
    for (const Milestone& m : MILESTONES) {
        // A name missing from MILESTONES falls out of the loop and gives an empty token without a
        // warning, so a misspelt name in a Track method would go unnoticed.
        if (std::strcmp(m.name, milestone) != 0) continue;
        std::string token = platform::Settings::GetString(std::string("attribution.token.") + m.name, m.token);
        if (IsToken(token)) return token;
        engine::Debug::LogWarningFormat("[RodezeData] the setting attribution.token.{} is not a token; the milestone is not sent.",
                                        m.name);
        return {};
    }
    return {};
}

void RodezeData::Send(const char* milestone) {
    const std::string token = Token(milestone);
    if (!token.empty()) platform::Attribution::Instance().TrackEvent({token});
}

// The steps are exact matches, not thresholds: a count that jumps from 9 to 11 sends nothing for
// 10.
void RodezeData::TrackBanner(int count) {
    if (count == 15) Send("banner15");
    else if (count == 10) Send("banner10");
}

void RodezeData::TrackRw(int count) {
    switch (count) {
        case 1: Send("reward1"); break;
        case 3: Send("reward3"); break;
        case 5: Send("reward5"); break;
        default: break;
    }
    // Outside the switch, so the property follows each count while events go out only at 1, 3 and
    // 5.
    SetProperty(Analytics::USER_PROPERTIES_TYPE::monet_reward_impression, count);
}

void RodezeData::TrackInter(int count) {
    switch (count) {
        case 3: Send("inter3"); break;
        case 5: Send("inter5"); break;
        case 10: Send("inter10"); break;
        case 15: Send("inter15"); break;
        case 17: Send("inter17"); break;
        case 20: Send("inter20"); break;
        default: break;
    }
    SetProperty(Analytics::USER_PROPERTIES_TYPE::monet_inter_impression, count);
}

void RodezeData::TrackSession(int session) {
    switch (session) {
        case 1: Send("progress1"); break;
        case 3: Send("progress2"); break;
        case 5: Send("progress3"); break;
        case 7: Send("session7"); break;
        case 8: Send("session8"); break;
        case 9: Send("session9"); break;
        case 10: Send("session10"); break;
        case 11: Send("session11"); break;
        default: break;
    }
}

// progress1 goes out at session 1, level 3 and level 10, so one event can stand for several
// different steps.
void RodezeData::TrackLevel(int level) {
    switch (level) {
        case 3: case 10: Send("progress1"); break;
        case 5: case 15: Send("progress2"); break;
        case 7: case 20: Send("progress3"); break;
        default: break;
    }
}
