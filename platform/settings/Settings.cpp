/*
 * Keeps a process-wide table of text settings, filled from two JSON files at the first access.
 * Values are stored as texts, and the typed getters parse them on each call, falling back to the
 * caller's default. The public methods that touch the table lock its mutex and go through Loaded,
 * which does the reading; the others build on those methods and must not hold the mutex
 * themselves, as it is not recursive.
 */
#include "platform/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace platform {

namespace {

struct Table {
    std::mutex mutex;
    bool loaded = false;
    // std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> secrets;
};

Table& table() {
    static Table t;
    return t;
}

constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

// Adds to what the table already holds, overwriting equal keys. A file that is missing, too large
// or malformed changes nothing.
void ReadFile(Table& t, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > MAX_FILE_BYTES) {
        engine::Debug::LogWarning("[Settings] " + path + " is larger than its limit; it is left out");
        return;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Debug::LogWarning("[Settings] " + path + " is not a JSON object; it is left out");
        return;
    }
    if (auto it = json.find("secret"); it != json.end() && it->is_array())
        for (const auto& key : *it)
            if (key.is_string()) t.secrets.insert(key.get<std::string>());
    // Numbers and booleans are turned into texts, so 5 becomes "5" and true becomes "true", the
    // forms the typed getters parse.
    if (auto it = json.find("values"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            if (value.is_string()) t.values[key] = value.get<std::string>();
            else if (value.is_boolean()) t.values[key] = value.get<bool>() ? "true" : "false";
            else if (value.is_number()) t.values[key] = value.dump();
            else engine::Debug::LogWarning("[Settings] \"" + key + "\" in " + path + " is not a number or a text; left out");
        }
    } else if (it != json.end()) {
        engine::Debug::LogWarning("[Settings] \"values\" in " + path + " is not an object; none of its settings are read");
    }
}

// The caller must hold the table's mutex. The persistent folder's file is read second, so its
// values win over the data folder's, while the secret keys of both add up.
Table& Loaded() {
    Table& t = table();
    if (!t.loaded) {
        t.loaded = true;
        ReadFile(t, engine::Application::dataPath() + "/" + Settings::FILE_NAME);
        ReadFile(t, engine::Application::persistentDataPath() + "/" + Settings::FILE_NAME);
    }
    return t;
}

// The pointer leads into the map, so it may be used only while the lock is held; GetString copies
// the text before releasing it.
const std::string* Find(Table& t, std::string_view key) {
    auto it = t.values.find(key);
    return it == t.values.end() ? nullptr : &it->second;
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const std::string* v = Find(Loaded(), key);
    return v ? *v : std::string(defaultValue);
}

// The whole text must be an int: "12" gives 12, while "12px", "1.5", an empty text or a number out
// of range gives the default.
int Settings::GetInt(std::string_view key, int defaultValue) {
    const std::string text = GetString(key);
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return (!text.empty() && ec == std::errc() && end == text.data() + text.size()) ? n : defaultValue;
}

double Settings::GetDouble(std::string_view key, double defaultValue) {
    const std::string text = GetString(key);
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    return (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(d)) ? d
                                                                                                     : defaultValue;
}

// Matches exactly, so "True" or "yes" gives the default.
bool Settings::GetBool(std::string_view key, bool defaultValue) {
    const std::string text = GetString(key);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return defaultValue;
}

bool Settings::Has(std::string_view key) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return Find(Loaded(), key) != nullptr;
}

bool Settings::IsSecret(std::string_view key) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Table& l = Loaded();
    return l.secrets.find(key) != l.secrets.end();
}

// For display: a secret key shows only whether it is set, never its value.
std::string Settings::Describe(std::string_view key) {
    if (IsSecret(key)) return Has(key) ? "(secret)" : "(unset)";
    return GetString(key, "(unset)");
}

void Settings::Set(std::string_view key, std::string_view value) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Loading comes first; otherwise a later first read could overwrite this value from the files.
    // The change stays in memory and is lost at Reload.
    Loaded().values[std::string(key)] = std::string(value);
}

// Only empties the table; the files are read again at the next access.
void Settings::Reload() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.values.clear();
    t.secrets.clear();
    t.loaded = false;
}

}  // namespace platform
