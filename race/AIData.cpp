/*
 * Holds the balance numbers for computer riders and answers queries by map index, grid slot or
 * distance. Deserialize overlays the JSON on the built-in values, and each modifier draws its
 * working stats as soon as its ranges are read. Queries clamp a bad index or use a neutral record,
 * so callers get an answer even from empty tables. Several getters draw at random, so asking twice
 * can give two results.
 */
#include "race/AIData.h"

#include "data/DataJsonTool.h"
#include "data/GamePlaying.h"
#include "engine/core/Debug.h"

#include <algorithm>

// Draws the four working values from their ranges. Until the next draw or an Override they stay
// fixed, so Modify gives steady answers.
void AIStatsModifier::UpdateRandomStats() {
    spd_min = spd_min_1_2.random();
    spd_max = spd_max_1_2.random();
    time_change = time_change_1_2.random();
    time_keep = time_keep_1_2.random();
}

// Blends from the slow to the fast end: with 10 and 20, an alpha of 0.25 gives 12.5. Values
// outside 0 to 1 are held at the ends.
float AIStatsModifier::Modify(float alpha) const { return spd_min + (spd_max - spd_min) * std::clamp(alpha, 0.0f, 1.0f); }

void AIStatsModifier::Override(float spdMin, float spdMax, float timeChange, float timeKeep) {
    spd_min = spdMin;
    spd_max = spdMax;
    time_change = timeChange;
    time_keep = timeKeep;
}

AIData* AIData::Instance() {
    if (auto* p = LoadAsset(ASSET_PATH)) return p;
    engine::Debug::LogWarningFormat("[AIData] no asset at \"{}\"; the built-in balance stands.", ASSET_PATH);
    // Registers a default object under the same path, so the load below can find it and later
    // calls do not warn again.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<AIData>());
    return LoadAsset(ASSET_PATH);
}

const AIData::AIMapData& AIData::Map(int index) {
    static const AIMapData none;
    if (ai_player_map.empty()) return none;
    const GamePlaying* playing = GamePlaying::instance();
    // A tournament uses the first entry whatever index is asked for.
    if (playing && playing->raceType == GameData::RaceType::Tournament) index = 0;
    index = std::clamp(index, 0, static_cast<int>(ai_player_map.size()) - 1);
    return ai_player_map[static_cast<std::size_t>(index)];
}

int AIData::GetAIMap(int index) { return Map(index).map_level; }
float AIData::GetStartBoostDistance(int index) { return Map(index).distance_move_fast_at_start.random(); }
float AIData::GetBoostStats(int index) { return Map(index).fast_stats.random(); }
float AIData::GetExtraSpeed(int index) { return Map(index).extra_speed.random(); }

// Returns the stored modifier itself, not a copy, and draws its two stop values anew on each call.
// Callers that ask for the same slot, or are sent to the same one by the clamping, share those
// values.
AIStatsModifier& AIData::GetModifier(int index) {
    AIStatsModifier* m = &_fallbackModifier;
    if (modifiers.empty()) {
        engine::Debug::LogWarning("[AIData] no slot modifiers; the neutral modifier is used");
    } else {
        const int last = static_cast<int>(modifiers.size()) - 1;
        if (index < 0 || index > last) {
            const int used = index < 0 ? 0 : last;
            engine::Debug::LogWarningFormat("[AIData] no modifier for grid slot {}; slot {}'s is used", index, used);
            index = used;
        }
        m = &modifiers[static_cast<std::size_t>(index)];
    }
    // Drawn for the fallback as well, so its stop values are set too.
    m->stopPhaseAtPercentage = stopMinMax.random();
    m->stopPhaseAtRacerCount = racer_count_to_stop_update.random();
    return *m;
}

namespace {
float Share(float distance, float min, float max) {
    // Equal limits would divide by zero; the share is then 0, whatever the distance.
    if (max == min) return 0;
    return std::clamp((distance - min) / (max - min), 0.0f, 1.0f);
}
}  // namespace

// Falls from the maximum to the minimum as the lead grows. With limits of 100 and 300 and stats
// from 1 to 2, a lead of 150 is a share of 0.25 and gives 1.75.
float AIData::GetAheadModifier(float distance) const {
    const float t = Share(distance, ahead_distance_min, ahead_distance_max);
    return ahead_stats.max + t * (ahead_stats.min - ahead_stats.max);
}

// The mirror case: it rises with the gap, so the same numbers give 1.25.
float AIData::GetFollowModifier(float distance) const {
    const float t = Share(distance, follow_distance_min, follow_distance_max);
    return follow_stats.min + t * (follow_stats.max - follow_stats.min);
}

namespace {
using T = DataJsonTool;

void ReadRange(const engine::Json& j, const char* key, floatMinMax& out, const std::string& where) {
    T::ReadObject(j, key, where, [&out](const engine::Json& o, const std::string& at) {
        T::Read(o, "min", out.min, at);
        T::Read(o, "max", out.max, at);
    });
}

// A fixed-length list of numbers: anything else keeps the built-in values.
void ReadNumbers(const engine::Json& j, const char* key, std::vector<float>& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The list's built-in length is the required one, and the whole array is checked before any
    // number is copied, so a bad entry cannot leave it half replaced.
    const bool ok = it->is_array() && it->size() == out.size() &&
                    std::all_of(it->begin(), it->end(), [](const engine::Json& v) { return v.is_number(); });
    if (!ok) {
        T::Complain(where + "." + key,
                    "needs " + std::to_string(out.size()) + " numbers; the built-in values stand");
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = (*it)[i].get<float>();
}
}  // namespace

void AIData::Deserialize(const engine::Json& j) {
    const std::string where = "AIData";
    ReadRange(j, "stopMinMax", stopMinMax, where);
    ReadRange(j, "racer_count_to_stop_update", racer_count_to_stop_update, where);
    ReadRange(j, "overtakeExtraModifier", overtakeExtraModifier, where);
    T::Read(j, "racer_count_to_start", racer_count_to_start, where);
    ReadNumbers(j, "knockout_xyz", knockout_xyz, where);
    ReadNumbers(j, "knockout_acbd", knockout_acbd, where);
    T::Read(j, "ahead_distance_min", ahead_distance_min, where);
    T::Read(j, "ahead_distance_max", ahead_distance_max, where);
    ReadRange(j, "ahead_stats", ahead_stats, where);
    T::Read(j, "follow_distance_min", follow_distance_min, where);
    T::Read(j, "follow_distance_max", follow_distance_max, where);
    ReadRange(j, "follow_stats", follow_stats, where);
    ReadRange(j, "new_stats", new_stats, where);
    T::ReadArray(j, "modifiers", modifiers, where, [](const engine::Json& o, AIStatsModifier& m, const std::string& at) {
        ReadRange(o, "spd_min_1_2", m.spd_min_1_2, at);
        ReadRange(o, "spd_max_1_2", m.spd_max_1_2, at);
        ReadRange(o, "time_change_1_2", m.time_change_1_2, at);
        ReadRange(o, "time_keep_1_2", m.time_keep_1_2, at);
        // Must follow the four ranges; drawn earlier, the working stats would come from the values
        // they had before the file was read.
        m.UpdateRandomStats();
    });
    T::ReadArray(j, "ai_player_map", ai_player_map, where,
                 [](const engine::Json& o, AIMapData& m, const std::string& at) {
                     T::Read(o, "map_level", m.map_level, at);
                     ReadRange(o, "distance_move_fast_at_start", m.distance_move_fast_at_start, at);
                     ReadRange(o, "fast_stats", m.fast_stats, at);
                     ReadRange(o, "extra_speed", m.extra_speed, at);
                 });
}
