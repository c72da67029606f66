/*
 * Stores int, float and string values by key in one process-wide table, loaded from a text file on
 * first use and guarded by a mutex. Each change rewrites the whole file straight away; Save only
 * repeats a write that failed. A line of the file holds a type letter, a key and a value separated
 * by tabs, with tabs, line breaks and backslashes escaped. Public methods take the lock and the
 * helpers expect it held, because the mutex is not recursive.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "platform/prefs/AtomicFile.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace platform {
namespace {

using Value = std::variant<int, float, std::string>;

struct Prefs {
    std::mutex mutex;
    bool loaded = false;
    std::string folder;  // empty: the app's data folder
    // std::less<> allows lookups by string_view without building a std::string for the key.
    std::map<std::string, Value, std::less<>> table;
    // True when the table holds changes that the last write could not save.
    bool dirty = false;
    bool failureReported = false;
};

Prefs& prefs() {
    static Prefs p;
    return p;
}

std::string pathOf(const Prefs& p) {
    const std::string& dir = p.folder.empty() ? engine::Application::persistentDataPath() : p.folder;
    return dir + "/" + std::string(PlayerPrefs::FILE_NAME);
}

// Keeps an entry on one line with its separators intact: a key of a, tab, b is written as a,
// backslash, t, b. The backslash is escaped as well, so unescape can tell it from the start of an
// escape.
void escapeInto(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the text is rejected, as it is for
        // an unknown escape.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// Accepts only text that is a number from end to end: "42" parses, while an empty text, "42x" and
// a value out of range for T give nothing.
template <class T>
std::optional<T> parseNumber(std::string_view s) {
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Splits at the first two tabs. For i, tab, coins, tab, 42 they are at 1 and 7, so the key is the
// 5 characters from 2 and the value starts at 8. An unknown type letter, a bad escape or a bad
// number gives nothing.
std::optional<std::pair<std::string, Value>> parseLine(std::string_view line) {
    auto t1 = line.find('\t');
    if (t1 == std::string_view::npos) return std::nullopt;
    auto t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) return std::nullopt;
    auto type = line.substr(0, t1);
    auto key = unescape(line.substr(t1 + 1, t2 - t1 - 1));
    auto raw = line.substr(t2 + 1);
    if (!key) return std::nullopt;
    if (type == "i") {
        if (auto v = parseNumber<int>(raw)) return std::pair{std::move(*key), Value(*v)};
    } else if (type == "f") {
        if (auto v = parseNumber<float>(raw)) return std::pair{std::move(*key), Value(*v)};
    } else if (type == "s") {
        if (auto v = unescape(raw)) return std::pair{std::move(*key), Value(std::move(*v))};
    }
    return std::nullopt;
}

// The map is ordered, so the same table always gives the same text. The type letters must match
// those parseLine accepts.
std::string render(const Prefs& p) {
    std::string out = "# motorace preferences\n";
    for (auto& [key, value] : p.table) {
        char buf[64];
        switch (value.index()) {
            case 0: out += "i\t"; break;
            case 1: out += "f\t"; break;
            default: out += "s\t"; break;
        }
        escapeInto(out, key);
        out += '\t';
        if (auto* i = std::get_if<int>(&value)) {
            auto r = std::to_chars(buf, buf + sizeof buf, *i);
            out.append(buf, r.ptr);
        } else if (auto* f = std::get_if<float>(&value)) {
            // to_chars without a precision writes the shortest text that reads back as the same
            // float, and does not depend on the locale.
            auto r = std::to_chars(buf, buf + sizeof buf, *f);
            out.append(buf, r.ptr);
        } else {
            escapeInto(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

void load(Prefs& p) {
    // Set before reading, so a missing file counts as loaded and leaves an empty table instead of
    // being looked for on each call.
    p.loaded = true;
    p.table.clear();
    p.dirty = false;
    const std::string path = pathOf(p);
    auto bytes = AtomicFile::Read(path);
    if (!bytes) return;

    int damaged = 0;
    std::size_t firstDamaged = 0;
    std::size_t lineNo = 0;
    std::string_view rest(*bytes);
    while (!rest.empty()) {
        auto nl = rest.find('\n');
        // On a last line without a newline nl is npos, and substr then takes all that is left.
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        // Counts blank and comment lines too, so the number in the warning matches what an editor
        // shows.
        ++lineNo;
        // Drops the carriage return of a file saved with Windows line ends. One that belongs to a
        // value is stored as an escape and is not affected.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto entry = parseLine(line);
        // For a repeated key the first line wins and later ones count as damaged.
        if (!entry || p.table.contains(entry->first)) {
            if (damaged++ == 0) firstDamaged = lineNo;
            continue;
        }
        p.table.emplace(std::move(entry->first), std::move(entry->second));
    }
    if (damaged > 0) {
        // The next change rewrites the file from the table alone, which would lose the skipped
        // lines, so the original bytes are put aside first.
        const std::string copy = path + ".damaged";
        bool kept = AtomicFile::Write(copy, *bytes, nullptr);
        engine::Debug::LogWarning("[PlatformPrefs] skipped " + std::to_string(damaged) + " damaged line(s) of " + path +
                                  " (first: line " + std::to_string(firstDamaged) + "); kept " +
                                  std::to_string(p.table.size()) + " value(s)" +
                                  (kept ? "; the file is copied to " + copy : std::string()));
    }
}

void ensureLoaded(Prefs& p) {
    if (!p.loaded) load(p);
}

bool write(Prefs& p) {
    const std::string path = pathOf(p);
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the write below fails and
    // gives the reason.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!AtomicFile::Write(path, render(p), &error)) {
        // Warns once for a run of failures; a write that succeeds, or a new folder, allows the
        // next warning.
        if (!p.failureReported) engine::Debug::LogWarning("[PlatformPrefs] could not save the preferences: " + error);
        p.failureReported = true;
        p.dirty = true;
        return false;
    }
    p.failureReported = false;
    p.dirty = false;
    return true;
}

// Values compare equal only if their types match too, so storing float 1 over int 1 changes the
// entry and writes the file. A failed write keeps the new value in the table and marks it dirty.
template <class T>
void set(std::string_view key, T value) {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    auto it = p.table.find(key);
    if (it == p.table.end()) p.table.emplace(std::string(key), Value(std::move(value)));
    else if (it->second == Value(value)) return;  // unchanged: nothing to write
    else it->second = Value(std::move(value));
    write(p);
}

// No conversion between types: asking for a float under a key that holds an int returns the
// default. D is separate from T so that a string_view default becomes a std::string only when it
// is needed.
template <class T, class D>
T get(std::string_view key, D defaultValue) {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    auto it = p.table.find(key);
    if (it != p.table.end())
        if (auto* v = std::get_if<T>(&it->second)) return *v;
    return T(defaultValue);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return get<float>(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { set(key, value); }
// Converted to std::string first, so that set is instantiated with a type the table can hold.
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    return p.table.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    auto it = p.table.find(key);
    // A key that is not there leaves the file untouched.
    if (it == p.table.end()) return;
    p.table.erase(it);
    write(p);
}

void PlayerPrefs::DeleteAll() {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    p.table.clear();
    write(p);
}

bool PlayerPrefs::Save() {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    ensureLoaded(p);
    // True when nothing is waiting to be saved; otherwise the result of another attempt.
    return !p.dirty || write(p);
}

// Loads from the new folder at once, replacing the table, so changes that could not be saved in
// the old folder are dropped.
void PlayerPrefs::SetFolder(const std::string& folder) {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    p.folder = folder;
    p.failureReported = false;
    load(p);
}

// Discards the table, unsaved changes included, and reads the file again.
void PlayerPrefs::Reload() {
    auto& p = prefs();
    std::lock_guard lock(p.mutex);
    load(p);
}

std::string PlayerPrefs::filePath() {
    auto& p = prefs();
    // The folder can be changed by SetFolder on another thread, so it is read under the lock.
    std::lock_guard lock(p.mutex);
    return pathOf(p);
}

}  // namespace platform
