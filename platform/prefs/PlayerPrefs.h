#pragma once
// The phone platform's small key-value preferences store (ints, floats and texts), kept in
// "PlayerPrefs.txt" in the data folder.
//
// Every change is written through at once (temporary file, then rename), so nothing set is lost to
// a crash or a missing Save. The file holds one entry per line: type (i, f, s), tab, key, tab, value,
// with backslash, tab, line feed and carriage return escaped in keys and texts. A damaged line is
// skipped with a log line and the rest is kept; a file with damaged lines is copied to
// "PlayerPrefs.txt.damaged" before it is rewritten. Thread-safe.
#include <string>
#include <string_view>

namespace platform {

class PlayerPrefs {
public:
    static constexpr std::string_view FILE_NAME = "PlayerPrefs.txt";

    // The stored value when the key holds that type, else the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Store the value under the key, replacing a value of any type.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file when a change has not reached it yet (after a failed write). Returns whether
    // the file now holds every change.
    static bool Save();

    // Points the store at a folder and reads it from there, as at a fresh start. An empty folder
    // means the app's data folder.
    static void SetFolder(const std::string& folder);
    // Drops the table and reads the file again, as after a restart.
    static void Reload();
    static std::string filePath();
};

}  // namespace platform
