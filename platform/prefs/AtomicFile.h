#pragma once
// Whole-file reads and writes for saved state. A write goes to a temporary file next to the target,
// is flushed to the disk and renamed over the target, so a crash leaves the old file or the new one,
// never half of one.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    // The file's bytes; nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::string& path);
    // Replaces the file with the bytes. On failure the target is untouched, the temporary file is
    // removed and the reason goes to error (when given).
    static bool Write(const std::string& path, std::string_view bytes, std::string* error);
};

}  // namespace platform
