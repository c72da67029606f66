/*
 * Holds compile-time numbers and names, with no state and no methods, so nothing has to be created
 * or called in order. The values are separate literals: related ones, such as a total and its
 * parts, are not derived from each other and have to be changed together.
 */
#pragma once
// Game-wide numbers: seasons, campaign sizes, league star thresholds, daily-reward items and the
// computer riders' full upgrade spans.
#include <array>

class Constant {
public:
    // The first and last entries hold the same text, so a chapter can be told by its index but not
    // by its name.
    static constexpr std::array<const char*, 7> CHAPTER_NAMES{
        "SUPREME CIRCUIT", "MOTO TORNADO", "SPEED LEGEND", "RACING FESTIVAL", "SUPER CHALLENGE", "GLORY SUMMIT",
        "SUPREME CIRCUIT"};
    // The sum of the seven counts below: 6 + 7 + 8 + 7 + 8 + 7 + 7 = 50.
    static constexpr int TOTAL_LEVEL_CAMPAIGN_ALL = 50;
    static constexpr int MAP_PER_CHAPTER = 7;
    static constexpr int TOTAL_CHAPTER = 7;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_1 = 6;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_2 = 7;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_3 = 8;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_4 = 7;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_5 = 8;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_6 = 7;
    static constexpr int TOTAL_LEVEL_CAMPAIGN_7 = 7;
    static constexpr int STAR_UNLOCK_LEAGUE_PRO = 12;
    static constexpr int STAR_UNLOCK_LEAGUE_CHAMPIONSHIP = 26;
    static constexpr int STAR_UNLOCK_LEAGUE_SUPER_CHALLENGING = 42;
    static constexpr int STAR_UNLOCK_LEAGUE_1 = 54;
    static constexpr int STAR_UNLOCK_LEAGUE_2 = 66;
    static constexpr int STAR_UNLOCK_LEAGUE_3 = 78;
    static constexpr int DAILY_REWARD_MOTO_ID_1 = 4;
    static constexpr int DAILY_REWARD_MOTO_ID_2 = 6;
    static constexpr int DAILY_REWARD_HELMET_ID_1 = 13;
    static constexpr int DAILY_REWARD_HELMET_ID_2 = 19;
    static constexpr int DAILY_REWARD_SUIT_ID_1 = 14;
    static constexpr int DAILY_REWARD_SUIT_ID_2 = 20;
    static constexpr int FREE_CASH_ADS = 1000;
    static constexpr float AI_UPGRADE_SPEED = 80;
    static constexpr float AI_UPGRADE_TORQUE = 20.8f;
    static constexpr float AI_UPGRADE_CURVE = 257;
    static constexpr float AI_UPGRADE_BRAKE = 20.8f;
};
