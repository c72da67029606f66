#pragma once
// A development label: the process's memory, the frame rate and the frame times.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/floatAverage.h"

#include <string>

namespace engine {
class Text;
}

class UI_PerformanceMonitor : public engine::Behaviour {
public:
    engine::Ref<engine::Text> UI_label;
    float _realtimeSinceStartup = 0;
    floatAverage _updateTimeAverage{20};

    void Start() override;
    void Update() override;
    // The six lines for the given memory (bytes) and times (seconds).
    static std::string Report(long long totalBytes, long long usedBytes, int fps, int averageFps, float averageInterval,
                              float deltaTime, float gameDeltaTime);
};
