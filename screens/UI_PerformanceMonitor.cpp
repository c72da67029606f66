/*
 * Measures the real time between updates, feeds it to a running average and writes that with
 * memory and frame figures into a label. Update gathers the values and Report turns them into text
 * without touching any state, so the text can be checked on its own.
 */
#include "screens/UI_PerformanceMonitor.h"

#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "foundation/CTime.h"
#include "foundation/FPS.h"
#include "foundation/Int32Tool.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace {

// The process's size and resident memory in bytes, 0 where the system does not say.
void ProcessMemory(long long& total, long long& used) {
    // Zeroed first, so a system without this file reports 0. The file gives kilobytes: "VmRSS:
    // 2048 kB" becomes 2097152 bytes.
    total = used = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream in(line);
        std::string key;
        long long kb = 0;
        in >> key >> kb;
        if (key == "VmSize:") total = kb * 1024;
        else if (key == "VmRSS:") used = kb * 1024;
    }
}

}  // namespace

// Without this, the first interval would count all the time since the program started.
void UI_PerformanceMonitor::Start() { _realtimeSinceStartup = engine::Time::realtimeSinceStartup(); }

std::string UI_PerformanceMonitor::Report(long long totalBytes, long long usedBytes, int fps, int averageFps,
                                          float averageInterval, float deltaTime, float gameDeltaTime) {
    // Whole megabytes, rounded down: 1572864 bytes shows as 1MB. Times go from seconds to
    // milliseconds.
    return "Total memory: " + Int32Tool::ToStringN0(totalBytes / 1048576) + "MB\n" + "Used memory: " +
           Int32Tool::ToStringN0(usedBytes / 1048576) + "MB\n" + "FPS: " + std::to_string(fps) + "/" + std::to_string(averageFps) +
           "\n" + "Update: " + fmt::format("{:.2f}", averageInterval * 1000) + "ms\n" + fmt::format("{:.2f}", deltaTime * 1000) +
           "ms\n" + "CTime.deltaTime: " + fmt::format("{:.2f}", gameDeltaTime * 1000) + "ms";
}

void UI_PerformanceMonitor::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // Comes before the label test, so the average keeps up without a label.
    _updateTimeAverage.Put(now - _realtimeSinceStartup);
    _realtimeSinceStartup = now;
    engine::Text* label = UI_label.get();
    if (!label) return;
    long long total = 0, used = 0;
    ProcessMemory(total, used);
    const FPS* fps = FPS::instance();
    label->text = Report(total, used, fps ? fps->value : 0, fps ? fps->averageValue : 0, _updateTimeAverage.value,
                         engine::Time::deltaTime(), CTime::deltaTime());
}
