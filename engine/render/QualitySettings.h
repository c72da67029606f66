#pragma once
// Quality levels. The game picks 6 (VeryLow), 7 (Low) and 8 (Medium and High); each level sets the
// level-of-detail bias and the particle budget. Vertical sync is a setting the window reads.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static int GetQualityLevel();
    // Out-of-range levels are clamped (and logged).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static float lodBias();
    static void SetLodBias(float bias);
    // A level's share of each particle system's maxParticles (1 at the top levels).
    static float particleBudget();
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static void Reset();
};

}  // namespace engine
