#pragma once
// Deployment values (ad unit ids, SDK keys, tokens, endpoints, developer codes) and the scripted
// behaviour of the platform stand-ins. They come from assets/settings.json, overridden key by key
// by settings.json in the data folder:
//   {"values": {"key": number, text or true/false, ...}, "secret": ["key", ...]}
// A missing file is no values; a broken file is logged and left out. Values of keys marked secret
// are never logged or shown: Describe() masks them.
#include <string>
#include <string_view>

namespace platform {

class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static double GetDouble(std::string_view key, double defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool Has(std::string_view key);
    static bool IsSecret(std::string_view key);
    // The value as it may be logged or shown: secrets are masked.
    static std::string Describe(std::string_view key);

    // Sets a value for the rest of the run (tests, the developer console); not saved.
    static void Set(std::string_view key, std::string_view value);
    // Reads both files again.
    static void Reload();
};

}  // namespace platform
