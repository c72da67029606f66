#pragma once
// The game's save store: one table of typed values, kept in "QuilPlayerPrefs.dat" in the data folder
// and rewritten whole on every save.
//
// File: Base64 (standard alphabet, padded, one line) of UTF-8 text made of one record per entry:
//   tag "{QPP.Separator}" key "{QPP.Separator}" value "\n{QPP.Section}\n"
// with the tags s (text), i (32-bit int), I (64-bit int), b (bool, "True"/"False"), f (float).
//
// How this store keeps what it was given:
// - a save goes to a temporary file that is then renamed over the store, so a crash leaves either
//   the old file or the new one;
// - no store file is a fresh start (the backup is not read then);
// - the ".bak" copy is refreshed at start-up only from a store file that read cleanly; a damaged
//   store file is set aside as ".damaged" with a log line;
// - a store file cut short keeps every complete record; the record that was cut is dropped, never
//   read as a shorter value, and every key the file does not hold is taken from the backup;
// - a store file that is not Base64 at all is answered from the backup;
// - a damaged record or a repeated key is skipped, the records after it are still read;
// - emptying the store (a factory reset) empties the backup too;
// - a key or text that holds "{QPP." is written with that sequence as "{QPP.Escape}", so it can never
//   form a marker and split its record; texts without it are written unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Vor {

class PlayerPrefs {
public:
    // text, 32-bit int, 64-bit int, bool, float (tags s, i, I, b, f)
    using Value = std::variant<std::string, std::int32_t, std::int64_t, bool, float>;
    struct Entry {
        std::string key;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::string_view FILE_NAME = "QuilPlayerPrefs.dat";
    static constexpr std::string_view SEPARATOR = "{QPP.Separator}";
    static constexpr std::string_view SECTION = "\n{QPP.Section}\n";
    // What "{QPP." is written as inside keys and texts.
    static constexpr std::string_view ESCAPE = "{QPP.Escape}";

    static const std::string& PERSISTENT_DATA_PATH();
    static const std::string& PATH();
    static const std::string& BACKUP_PATH();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the table and the backup.
    static void DeleteAll();

    // The stored value when the key holds exactly that type, else the default.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Any of the five types (the game itself keeps only texts, ints and floats).
    static const Value* Find(std::string_view key);
    static void SetValue(std::string_view key, Value value);

    // The entries in table order (the file's record order for a freshly loaded store, then the order
    // keys were added), and a whole replacement of them (the save-key migration). Entries with a key
    // already seen are dropped by ReplaceEntries, the first one wins.
    static std::vector<Entry> Entries();
    static void ReplaceEntries(const std::vector<Entry>& entries);

    // Writes the file (temporary file, then rename). Returns whether the file was written.
    static bool Save();
    // The file text of the current table.
    static std::string BuildSaveContents();
    // Reads the store file; see above for a damaged one.
    static void Load();
    // Replaces the table with the records of a file text; false (table unchanged) when the text is not
    // a store file at all.
    static bool Parse(std::string_view fileText);
    // Copies the store file to the backup, when the store file reads cleanly.
    static bool Backup();

    // Counts the store files written in this run (saves that reached the disk).
    static int fileWriteCount();
    // Starts the store again as at the first use in a run: paths from the current data folder,
    // backup, load. Tests use it to simulate a restart.
    static void Restart();

private:
    static void EnsureStarted();
};

}  // namespace Vor
