#pragma once
// The device's language, numbered as the phone platform numbers its system languages (Afrikaans 0
// ... Vietnamese 39, then simplified and traditional Chinese, Unknown, Hindi). On the desktop it is
// read from the locale variables (LC_ALL, LC_MESSAGES, LANG); tests may set it.
#include <optional>
#include <string>

namespace platform {

enum class SystemLanguage : int {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown, Hindi
};

class Language {
public:
    static SystemLanguage systemLanguage();
    // The language's name as the platform gives it ("English", "Japanese", "ChineseSimplified").
    static std::string Name(SystemLanguage language);
    // The language of a locale text such as "ja_JP.UTF-8"; Unknown when it names none.
    static SystemLanguage FromLocale(const std::string& locale);
    // Replaces the device's language (tests); nothing goes back to the locale.
    static void SetOverride(std::optional<SystemLanguage> language);
};

}  // namespace platform
