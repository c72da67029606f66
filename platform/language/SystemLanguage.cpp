/*
 * Maps locale text to a SystemLanguage and a SystemLanguage to its name. systemLanguage takes a
 * set override first, then the first locale variable with a value, which it hands to FromLocale,
 * and otherwise English. The override is the one piece of changeable state; the name and code
 * tables are constant.
 */
#include "platform/language/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// A function static, so it exists before its first use whatever the order in which other statics
// are initialised.
std::optional<SystemLanguage>& overrideLanguage() {
    static std::optional<SystemLanguage> value;
    return value;
}

// Indexed by the enum's numeric value, so the order must match the declaration exactly: 0 is
// Afrikaans, 41 ChineseTraditional and 43 Hindi. A language added to the enum needs its name at
// the same position here.
constexpr std::array<const char*, 44> kNames{
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",   "Faroese",       "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",  "Icelandic",     "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian", "Norwegian",     "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",  "Slovenian",     "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown", "Hindi"};

// ISO 639-1 codes of the languages above.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},  {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},    {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},   {"sh", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi},
};

}  // namespace

SystemLanguage Language::FromLocale(const std::string& locale) {
    std::string_view text = locale;
    // The code ends at the first separator: "pt_BR.UTF-8" gives "pt". With no separator, end is
    // npos and the whole text is the code. Matching is case-sensitive.
    const auto end = text.find_first_of("_.@-");
    const std::string_view code = text.substr(0, end);
    // Chinese is handled apart from the table because the region chooses the script: "zh_TW.UTF-8"
    // gives region "TW" and so traditional, while "zh_CN" and a bare "zh" give simplified. The
    // plain Chinese value is never returned from here.
    if (code == "zh") {
        const std::string_view region = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1, 2);
        if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Several codes may share a language, as "nb", "nn" and "no" all give Norwegian, so the table
    // cannot be reversed to get one code per language.
    for (const auto& [c, language] : kCodes)
        if (c == code) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage Language::systemLanguage() {
    if (overrideLanguage()) return *overrideLanguage();
    // The order is the POSIX precedence, with LC_ALL overriding the others. An empty variable
    // counts as unset and the next is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string locale = value;
            // "C" and "POSIX" name no language; the desktop's default then is English.
            if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return SystemLanguage::English;
            // The first variable with a value decides, even when its language is Unknown; later
            // ones are not consulted.
            return FromLocale(locale);
        }
    }
    return SystemLanguage::English;
}

std::string Language::Name(SystemLanguage language) {
    const auto i = static_cast<std::size_t>(language);
    // The bounds check also covers negative values, which become very large when cast to
    // std::size_t.
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// An override of Unknown still counts as set and is returned; only an empty optional restores the
// locale lookup.
void Language::SetOverride(std::optional<SystemLanguage> language) { overrideLanguage() = language; }

}  // namespace platform
