/*
 * Answers three independent, stateless queries through sysconf, /proc/cpuinfo (with uname as the
 * fallback) and statvfs, giving a plain fallback value instead of an error.
 */
#include "platform/device/DeviceInfo.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace platform {

int DeviceInfo::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // The product is formed in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / (1024 * 1024));
}

std::string DeviceInfo::processorType() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // The first "model name" line decides; without a colon or a value after it, the machine
        // name from uname is used.
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) break;
        const auto start = line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos) return line.substr(start);
        break;
    }
    utsname name{};
    if (uname(&name) == 0) return name.machine;
    return "unknown";
}

std::uint64_t DeviceInfo::fileSystemTotalBytes(const std::string& path) {
    struct statvfs stats {};
    if (path.empty() || statvfs(path.c_str(), &stats) != 0) return 0;
    // f_blocks counts in units of f_frsize; f_bsize stands in only when that is zero.
    return static_cast<std::uint64_t>(stats.f_frsize ? stats.f_frsize : stats.f_bsize) *
           static_cast<std::uint64_t>(stats.f_blocks);
}

}  // namespace platform
