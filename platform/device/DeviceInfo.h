#pragma once
// What the platform reports of the device: memory, processor and storage.
#include <cstdint>
#include <string>

namespace platform {

class DeviceInfo {
public:
    // Physical memory in megabytes, 0 when unknown.
    static int systemMemorySize();
    // The processor's model name ("x86_64" or the like when the system names none).
    static std::string processorType();
    // Block size times block count of the file system holding `path`; 0 when the query fails.
    static std::uint64_t fileSystemTotalBytes(const std::string& path);
};

}  // namespace platform
