// GameData: campaign stars, their saved text, the per-group counters, the chapter helpers and the
// developer read-outs of the campaign and catalogue.
#include "data/GameData.h"

#include "data/Constant.h"
#include "data/PlayerPrefsTool.h"
#include "data/StoreFormat.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <array>

// Walks the campaign and turns its star values into saved text, counters, chapter progress and log
// lines. A star value of -1 is a closed race, 0 an open race without stars, and above 0 a
// completed one. InitializeCampaign sets the starting stars, LoadCampaign lays the saved text over
// them, and Research derives each group's flags and counts, so it has to run again after stars
// change. The saved text has no names or ids: a race is known only by its place in the walk
// (groups in order, then amateurs, pros, championships), so reordering races moves saved stars to
// other races.
template <class F>
void GameData::ForEachCampaignRace(F&& f) {
    for (auto& group : campaignGroupDatas)
        for (auto* league : {&group.amateurs, &group.pros, &group.championships})
            for (auto& race : *league) f(race);
}

// Closes all races, then opens the first amateur race of the first group, so a fresh campaign has
// one race to start from. An empty catalogue or an empty first league leaves nothing open.
void GameData::InitializeCampaign() {
    ForEachCampaignRace([](CampaignData& race) { race.star = -1; });
    if (!campaignGroupDatas.empty() && !campaignGroupDatas.front().amateurs.empty())
        campaignGroupDatas.front().amateurs.front().star = 0;
}

// Lays the saved stars over the current ones, one character per race: "3-0" gives the first three
// races 3, -1 and 0. With no saved text the stars stay as they are, so the starting state must be
// set beforehand.
void GameData::LoadCampaign() {
    PlayerPrefsTool::category = playerPrefsCategory();
    const std::string text = PlayerPrefsTool::GetString("campaignDatas", "");
    if (text.empty()) return;
    std::size_t p = 0;
    ForEachCampaignRace([&](CampaignData& race) {
        // A text shorter than the campaign leaves the remaining races untouched; characters beyond
        // the last race are not read.
        if (p >= text.size()) return;
        const char c = text[p++];
        // A character that is neither '-' nor a digit opens the race with no stars.
        race.star = c == '-' ? -1 : (c >= '0' && c <= '9' ? c - '0' : 0);
    });
}

// Repeats the nested loops of ForEachCampaignRace because that one hands out mutable races. Both
// must visit races in the same order, or LoadCampaign gives stars to the wrong race.
std::string GameData::CampaignSaveString() const {
    std::string text;
    for (const auto& group : campaignGroupDatas)
        for (const auto* league : {&group.amateurs, &group.pros, &group.championships})
            for (const auto& race : *league) {
                // Stars stay 0..3; anything else written as one digit would not read back.
                if (race.star < 0) text += '-';
                else text += static_cast<char>('0' + std::min(race.star, 9));
            }
    return text;
}

void GameData::SaveCampaign() {
    const std::string text = CampaignSaveString();
    // The category is shared by all users of PlayerPrefsTool, so it is set again right before the
    // key is written.
    PlayerPrefsTool::category = playerPrefsCategory();
    PlayerPrefsTool::SetString("campaignDatas", text);
    PlayerPrefsTool::Save();
}

// Recounts from zero, so repeated calls do not add up. Amateur stars 3, 0 and -1 give
// amateurStarCount 3, amateurCompleteCount 1 and isAmateurEnable true.
void GameData::CampaignGroupData::Research() {
    isEnable = isAmateurEnable = isProEnable = isChampionshipEnable = false;
    starCount = completeCount = 0;
    amateurStarCount = amateurCompleteCount = proStarCount = proCompleteCount = 0;
    championshipStarCount = championshipCompleteCount = 0;
    // The references point at the group's own fields, so one loop fills the counters of all three
    // leagues and the group totals together.
    struct League {
        const std::vector<CampaignData>& races;
        bool& enable;
        int& stars;
        int& complete;
    };
    const League leagues[] = {{amateurs, isAmateurEnable, amateurStarCount, amateurCompleteCount},
                              {pros, isProEnable, proStarCount, proCompleteCount},
                              {championships, isChampionshipEnable, championshipStarCount, championshipCompleteCount}};
    for (const auto& league : leagues) {
        for (const auto& race : league.races) {
            // A closed race must be skipped here, or its -1 would be taken off the star sums.
            if (race.star == -1) continue;
            isEnable = league.enable = true;
            starCount += race.star;
            league.stars += race.star;
            if (race.star > 0) {
                ++completeCount;
                ++league.complete;
            }
        }
    }
}

namespace {
// False for an empty league, so a group without races is never enabled.
bool anyOpen(const std::vector<GameData::CampaignData>& races) {
    return std::any_of(races.begin(), races.end(), [](const GameData::CampaignData& r) { return r.star != -1; });
}
}  // namespace

// Refreshes isEnable alone; the league flags and the counters keep their last values.
bool GameData::CampaignGroupData::ResearchOnlyEnable() {
    isEnable = anyOpen(amateurs) || anyOpen(pros) || anyOpen(championships);
    return isEnable;
}

// Refreshes isEnable and raises the flag of each league with an open race. League flags already
// raised stay so until Research clears them, and the counters are not touched.
bool GameData::CampaignGroupData::ResearchEnable() {
    isEnable = false;
    if (anyOpen(amateurs)) isEnable = isAmateurEnable = true;
    if (anyOpen(pros)) isEnable = isProEnable = true;
    if (anyOpen(championships)) isEnable = isChampionshipEnable = true;
    return isEnable;
}

void GameData::ResearchCampaign() {
    for (auto& group : campaignGroupDatas) group.Research();
}

// Searches from the end, so gaps do not matter: stars 3, -1, 0, -1 give index 2. An empty or fully
// closed list gives -1.
int GameData::GetLastOpenCampaignIndex(const std::vector<CampaignData>& campaignDatas) {
    for (int i = static_cast<int>(campaignDatas.size()) - 1; i >= 0; --i)
        if (campaignDatas[static_cast<std::size_t>(i)].star != -1) return i;
    return -1;
}

// Sets each race to 0, earned stars included. The group counters and the saved text follow only
// after ResearchCampaign and SaveCampaign.
void GameData::UnlockCampaign() {
    ForEachCampaignRace([](CampaignData& race) { race.star = 0; });
}

// ---- chapters ---------------------------------------------------------------------------------------

bool GameData::IsCurrentChapter(int chapter) const { return chapter == (numLevelUnlock - 1) / Constant::MAP_PER_CHAPTER; }

// Chapters count from 0. With 10 maps per chapter, for example, chapter 2 opens once
// numLevelUnlock reaches 21.
bool GameData::IsChapterAvailable(int chapter) const { return Constant::MAP_PER_CHAPTER * chapter < numLevelUnlock; }

// The newest unlocked level is not counted as passed, hence the -1. With 10 maps per chapter and
// 14 levels unlocked, chapter 1 gives (14 - 10 - 1) / 10 = 0.3, while chapter 0 gives 1.3 and is
// clamped to 1.
float GameData::ChapterProgress(int chapter) const {
    const float progress = static_cast<float>(numLevelUnlock - Constant::MAP_PER_CHAPTER * chapter - 1) /
                           static_cast<float>(Constant::MAP_PER_CHAPTER);
    return std::clamp(progress, 0.0f, 1.0f);
}

// ---- developer read-outs ------------------------------------------------------------------------------

namespace {
// The four leagues of the first four campaign blocks, in level order.
std::vector<std::vector<GameData::CampaignData>*> firstFourBlocks(std::vector<GameData::CampaignGroupData>& groups) {
    std::vector<std::vector<GameData::CampaignData>*> out;
    // Each pair is a group index and a league: 0 amateurs, 1 pros, 2 championships. Group indexes
    // rise, so the first missing group ends the search.
    const std::pair<std::size_t, int> slices[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}};
    for (auto [g, league] : slices) {
        if (g >= groups.size()) break;
        auto& group = groups[g];
        out.push_back(league == 0 ? &group.amateurs : league == 1 ? &group.pros : &group.championships);
    }
    return out;
}

std::string number(float value) { return StoreFormat::FormatFloat(value); }
}  // namespace

// Writes to the campaign: the table is dealt out to the races in block order. It stops at
// whichever runs out first, and races past the table keep their power.
void GameData::ReadPower() {
    static constexpr std::array<int, 28> powers{234, 253, 273, 266, 259, 279, 300, 320, 341, 362,
                                                384, 406, 428, 450, 473, 496, 519, 543, 567, 591,
                                                615, 599, 607, 618, 628, 637, 645, 656};
    std::size_t i = 0;
    for (auto* league : firstFourBlocks(campaignGroupDatas))
        for (auto& race : *league)
            if (i < powers.size()) race.power = powers[i++];
    engine::Debug::LogFormat("[GameData] ReadPower: {} races set", i);
}

void GameData::ReadMapAILevel() {
    for (auto* league : firstFourBlocks(campaignGroupDatas)) {
        std::string line;
        // Each value is followed by '|', the last one too, with one log line per league.
        for (const auto& race : *league) line += number(race.AILevel) + "|";
        engine::Debug::Log(line);
    }
}

void GameData::ReadBikesPrice() {
    std::string line;
    for (std::size_t i = 0; i < motorbikeDatas.size(); ++i) {
        if (i) line += '|';
        line += std::to_string(motorbikeDatas[i].coin);
    }
    engine::Debug::Log(line);
}

// Prices of one bike are joined by '|' and each bike ends with two blanks, so a bike without
// upgrades still leaves its gap in the line.
void GameData::ReadBikesUpgradePrice() {
    std::string line;
    for (const auto& bike : motorbikeDatas) {
        for (std::size_t i = 0; i < bike.upgradeRequireds.size(); ++i) {
            if (i) line += '|';
            line += std::to_string(bike.upgradeRequireds[i].Coin());
        }
        line += "  ";
    }
    engine::Debug::Log(line);
}

void GameData::ReadBikesStats() {
    std::string line;
    for (const auto& b : motorbikeDatas) {
        const float stats[] = {b.speed, b.torque, b.brake, b.curve, b.upgradeSpeed, b.upgradeTorque, b.upgradeBrake,
                               b.upgradeCurve};
        for (std::size_t i = 0; i < std::size(stats); ++i) {
            if (i) line += '|';
            line += number(stats[i]);
        }
        line += "  ";
    }
    engine::Debug::Log(line);
}

// Writes one "min|max" pair per grid position, in record order, each followed by two blanks.
void GameData::ReadAIBalance() {
    std::string line;
    for (const auto& d : mapAIPositionBalanceDatas) line += number(d.upgrade.min) + "|" + number(d.upgrade.max) + "  ";
    engine::Debug::Log(line);
}
