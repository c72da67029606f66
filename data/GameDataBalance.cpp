// GameData: computer-rider balance records, game speed and the values from remote configuration.
#include "data/GameData.h"

#include "engine/core/Debug.h"
#include "services/RemoteConfigControl.h"

#include <charconv>
#include <cmath>

GameData::MapAIBalanceData* GameData::GetMapAIBalanceData(const std::string& mapName) {
    for (auto& d : mapAIBalanceDatas)
        if (d.mapName == mapName) return &d;
    return nullptr;
}

GameData::MapAIPositionBalanceData* GameData::GetMapAIPositionBalanceData(int position) {
    if (mapAIPositionBalanceDatas.empty()) {
        engine::Debug::LogError("[GameData] error: no AI grid-position records.");
        return nullptr;
    }
    if (position < 0) {
        engine::Debug::LogErrorFormat("[GameData] error: AI grid position {} is negative; the first record is used.",
                                      position);
        position = 0;
    }
    const int last = static_cast<int>(mapAIPositionBalanceDatas.size()) - 1;
    return &mapAIPositionBalanceDatas[static_cast<std::size_t>(std::min(position, last))];
}

GameData::MotorbikeUpgradeSetupData* GameData::GetMotorbikeUpgradeSetupData(const std::string& class_) {
    for (auto& d : motorbikeUpgradeSetupDatas)
        if (d.class_ == class_) return &d;
    return nullptr;
}

float GameData::GetTimeScale(float torque) const {
    const float min = gameSpeedData.torqueRange.min;
    const float max = gameSpeedData.torqueRange.max;
    if (!(max > min)) {
        // An empty or reversed span has no slope: race at normal speed rather than divide by zero.
        engine::Debug::LogErrorFormat(
            "[GameData] error: gameSpeedData.torqueRange {}..{} is empty or reversed; time scale 1 is used.", min, max);
        return 1.0f;
    }
    const float scale = (max - torque) * ((gameSpeedData.maxTimeScale - 1.0f) / (max - min)) + 1.0f;
    return scale < 1.0f ? 1.0f : scale;
}

void GameData::ParseData() { ParseAIMapPositions(); }

void GameData::ParseAIMapPositions() { ParseAIMapPositions(RemoteConfigControl::ai_map_balance); }

namespace {
// An invariant-culture real, blanks around it allowed; the whole text must be the number.
bool parseReal(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}
}  // namespace

void GameData::ParseAIMapPositions(const std::string& text) {
    // Pairs are separated by two blanks; pair i is the range of grid position i. A malformed pair
    // leaves its position as it was, and pairs beyond the records are ignored.
    std::string_view rest = text;
    std::size_t index = 0;
    while (true) {
        const auto gap = rest.find("  ");
        const std::string_view pair = rest.substr(0, gap);
        if (index >= mapAIPositionBalanceDatas.size()) {
            engine::Debug::LogErrorFormat(
                "[GameData] error: ai_map_balance has more pairs than the {} grid positions; \"{}\" and later are ignored.",
                mapAIPositionBalanceDatas.size(), pair);
            break;
        }
        const auto bar = pair.find('|');
        float lo = 0, hi = 0;
        if (bar == std::string_view::npos || pair.find('|', bar + 1) != std::string_view::npos ||
            !parseReal(pair.substr(0, bar), lo) || !parseReal(pair.substr(bar + 1), hi)) {
            engine::Debug::LogErrorFormat(
                "[GameData] error: ai_map_balance pair {} \"{}\" is not \"min|max\"; grid position {} keeps {}|{}.", index,
                pair, index, mapAIPositionBalanceDatas[index].upgrade.min, mapAIPositionBalanceDatas[index].upgrade.max);
        } else {
            mapAIPositionBalanceDatas[index].upgrade.min = lo;
            mapAIPositionBalanceDatas[index].upgrade.max = hi;
        }
        ++index;
        if (gap == std::string_view::npos) break;
        rest.remove_prefix(gap + 2);
    }
}
