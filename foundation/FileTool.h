#pragma once
// Line-list text files (UTF-8) and whole-file reads. Touches no engine state: safe on any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FileTool {
public:
    // A finished file read: the bytes, the same as text, and an error text (empty on success).
    struct LoadResult {
        std::vector<std::uint8_t> bytes;
        std::string text;
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // Reads the whole file.
    static LoadResult Load(const std::string& path);

    // The file's lines: "\r\n" read as "\n", trailing line feeds dropped, empty lines inside kept, a
    // UTF-8 byte-order mark skipped. An empty file is one empty line. None when the file cannot be read.
    static std::optional<std::vector<std::string>> File2List(const std::string& path);

    // Writes each line followed by "\r\n", through a temporary file renamed over the target, so a
    // failed write never leaves half a file. A passing failure (busy file, interrupted write) is tried
    // again, up to 10 attempts with a short wait between them; a failure that cannot pass (missing
    // folder, no permission, the path is a folder) gives up at once. The cause is logged.
    // assetUpdate only mattered to the editor; the game ignores it.
    static bool List2File(const std::string& path, const std::vector<std::string>& list, bool assetUpdate = true);

    static constexpr int MaxAttempts = 10;
    // The wait between two attempts. Short, so a write that keeps failing holds its caller well under
    // a second in all.
    static constexpr std::chrono::milliseconds RetryWait{20};

    // How a retry waits; tests replace it to count the waits without sleeping.
    using SleepFunction = std::function<void(std::chrono::milliseconds)>;
    static void SetSleepFunction(SleepFunction sleep);
};
