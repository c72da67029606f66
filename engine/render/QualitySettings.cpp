/*
 * Holds the current world's quality level, level-of-detail bias and vertical sync count in one
 * state object and looks up per-level values in a fixed table. Choosing a level overwrites the
 * bias, so a custom bias has to be set after the level.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
struct Level {
    const char* name;
    float lodBias;
    float particles;
};
constexpr Level kLevels[] = {
    {"Fastest", 0.3f, 0.25f}, {"Fast", 0.4f, 0.5f},    {"Simple", 0.7f, 0.75f},
    {"Good", 1.0f, 1.0f},     {"Beautiful", 1.5f, 1.0f}, {"Fantastic", 2.0f, 1.0f},
    {"VeryLow", 0.5f, 0.5f},  {"Low", 0.75f, 0.75f},   {"Medium", 1.0f, 1.0f},
};
constexpr int kCount = static_cast<int>(sizeof(kLevels) / sizeof(kLevels[0]));
struct State {
    // An index into kLevels: 8 is Medium, whose bias of 1.0 agrees with the default below.
    int level = 8;
    float lodBias = 1.0f;
    int vsync = 0;
};
State& S() { return WorldState<State>(); }
}  // namespace

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int level, bool) {
    if (level < 0 || level >= kCount) {
        Debug::LogWarning("QualitySettings: no level " + std::to_string(level));
        // With nine levels, 12 becomes 8 and -3 becomes 0, so the table lookups stay in range.
        level = std::clamp(level, 0, kCount - 1);
    }
    S().level = level;
    S().lodBias = kLevels[level].lodBias;
}

const std::vector<std::string>& QualitySettings::names() {
    static std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (auto& l : kLevels) v.emplace_back(l.name);
        return v;
    }();
    return n;
}

float QualitySettings::lodBias() { return S().lodBias; }
// Zero, negative and NaN values fail the test and become 1.
void QualitySettings::SetLodBias(float b) { S().lodBias = b > 0 ? b : 1.0f; }
float QualitySettings::particleBudget() { return kLevels[S().level].particles; }
int QualitySettings::vSyncCount() { return S().vsync; }
void QualitySettings::SetVSyncCount(int c) { S().vsync = std::max(0, c); }
void QualitySettings::Reset() { S() = State(); }

}  // namespace engine
