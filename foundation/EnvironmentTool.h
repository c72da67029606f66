#pragma once
// Memory figures of the running process, for the performance monitor.
#include <cstdint>

class EnvironmentTool {
public:
    // The running process (its id).
    static int currentProcess();
    // The process's virtual memory size in bytes.
    static std::int64_t totalMemory();
    // The process's private (data) memory size in bytes.
    static std::int64_t usedMemory();
};
