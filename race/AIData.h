#pragma once
// The tuning of the computer riders' balancer ("AINew/Data"): the phase ranges of each grid slot,
// the lead and gap factors, the start boost and catch-up speed of each campaign level and the
// knockout phases.
#include "foundation/DataAsset.h"
#include "foundation/floatMinMax.h"

#include <string>
#include <vector>

// One grid slot's phase ranges and the values last drawn from them.
class AIStatsModifier {
public:
    floatMinMax spd_min_1_2{1, 1};
    floatMinMax spd_max_1_2{1, 1};
    floatMinMax time_change_1_2{1, 1};
    floatMinMax time_keep_1_2{1, 1};
    float stopPhaseAtPercentage = 1;
    float stopPhaseAtRacerCount = 1;
    float spd_min = 1, spd_max = 1, time_change = 1, time_keep = 1;

    float SPD_Min() const { return spd_min; }
    float SPD_Max() const { return spd_max; }
    float TimeChange() const { return time_change; }
    float TimeKeep() const { return time_keep; }

    void UpdateRandomStats();
    // spd_min + (spd_max - spd_min) * alpha, alpha limited to 0..1.
    float Modify(float alpha) const;
    void Override(float spd_min, float spd_max, float time_change, float time_keep);
};

class AIData : public DataAsset<AIData> {
public:
    static constexpr const char* ASSET_PATH = "AINew/Data";

    class AIMapData {
    public:
        int map_level = 100;
        floatMinMax distance_move_fast_at_start{0, 0};
        floatMinMax fast_stats{1, 1};
        floatMinMax extra_speed{0, 0};
    };

    floatMinMax stopMinMax{1, 1};
    floatMinMax racer_count_to_stop_update{1, 2};
    floatMinMax overtakeExtraModifier{0, 0};
    int racer_count_to_start = 3;
    // 0: order-key distance scale, 1: target modifier, 2: smoothing time.
    std::vector<float> knockout_xyz{300, 0.5f, 1};
    // 0: start modifier, 1: target modifier, 2: smoothing time, 3: hold time.
    std::vector<float> knockout_acbd{1, 0.6f, 1, 2};
    float ahead_distance_min = 300, ahead_distance_max = 450;
    floatMinMax ahead_stats{0.1f, 1};
    float follow_distance_min = 300, follow_distance_max = 450;
    floatMinMax follow_stats{1, 2.1f};
    floatMinMax new_stats{1.9f, 2.1f};
    std::vector<AIStatsModifier> modifiers;
    std::vector<AIMapData> ai_player_map;

    // The asset, loaded on first use (defaults, logged, when the file is missing).
    static AIData* Instance();

    int GetAIMap(int index);
    float GetStartBoostDistance(int index);
    float GetBoostStats(int index);
    float GetExtraSpeed(int index);
    // The slot's modifier (shared with every rider on that slot) after drawing its stop values.
    AIStatsModifier& GetModifier(int index);
    float GetAheadModifier(float distance) const;
    float GetFollowModifier(float distance) const;
    float OvertakeExtraModifier() const { return overtakeExtraModifier.random(); }
    float OverrideMin() const { return new_stats.min; }
    float OverrideMax() const { return new_stats.max; }

    void Deserialize(const engine::Json& json) override;

private:
    const AIMapData& Map(int index);
    AIStatsModifier _fallbackModifier;
};
