/*
 * Reads the process id and memory sizes from the operating system; both memory figures come from a
 * fresh scan of the Linux status text on each call.
 */
#include "foundation/EnvironmentTool.h"

#include "engine/core/Debug.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

// A "Vm...:   1234 kB" field of the kernel's status of this process, in bytes; 0 when unreadable.
std::int64_t StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        try {
            // stoll skips the blanks before the number and stops at the unit, so 2048 kB gives
            // 2097152 bytes.
            return std::stoll(line.substr(key.size())) * 1024;
        } catch (...) {
            break;
        }
    }
    static std::atomic<bool> warned{false};
    // The flag is shared by both fields, so only the first failure of either is logged.
    if (!warned.exchange(true))
        engine::Debug::LogWarning(std::string("[EnvironmentTool] no ") + name + " in /proc/self/status; memory shows 0.");
    return 0;
}

}  // namespace

int EnvironmentTool::currentProcess() {
    static const int pid = static_cast<int>(::getpid());
    return pid;
}

std::int64_t EnvironmentTool::totalMemory() { return StatusField("VmSize"); }

std::int64_t EnvironmentTool::usedMemory() { return StatusField("VmData"); }
