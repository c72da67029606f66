// The language and country look-ups of the player state, on the device language.
#include "data/GameData.h"
#include "platform/language/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

using platform::Language;
using platform::SystemLanguage;

// Works on the shared GameData instance, so a language chosen by SetLocalize() stays current
// beyond the test that chose it.
class Localize : public ::testing::Test {
protected:
    // The override is global and would otherwise reach later tests. TearDown() also runs after a
    // failed assertion, so it is cleared in that case too.
    void TearDown() override { Language::SetOverride(std::nullopt); }
    GameData* data = GameData::instance();
};

TEST_F(Localize, TheSystemLanguageIsOneThatHasARecord) {
    Language::SetOverride(SystemLanguage::Japanese);
    EXPECT_EQ(data->systemLanguage(), "Japanese");
    Language::SetOverride(SystemLanguage::Korean);  // no record for it
    EXPECT_EQ(data->systemLanguage(), "English");
}

TEST_F(Localize, SetLocalizeFallsBackToEnglish) {
    // An assertion rather than an expectation, because the lines below read through localizeData.
    ASSERT_NE(data->SetLocalize("German"), nullptr);
    EXPECT_EQ(data->localizeData->language, "German");
    EXPECT_EQ(data->speedUnit(), data->localizeData->speedUnit);
    // The fallback also becomes the current record, so the mail address below is looked up with
    // English selected.
    EXPECT_EQ(data->SetLocalize("Klingon")->language, "English");
    EXPECT_EQ(data->helpMailURL(), data->defaultHelpMailURL);  // the record's own is empty

    GameData bare;  // no language records at all: none, and the current one stays
    EXPECT_EQ(bare.SetLocalize("English"), nullptr);
    EXPECT_EQ(bare.localizeData, nullptr);
    // With no current record the unit comes from the default instead of going through the null
    // pointer.
    EXPECT_EQ(bare.speedUnit(), bare.defaultSpeedUnit);
}

TEST_F(Localize, CountryByLanguage) {
    struct Case {
        SystemLanguage language;
        const char* country;
    };
    // Several languages may share a country, as Catalan and Spanish do, and those without one of
    // their own get "World".
    const Case cases[] = {
        {SystemLanguage::Afrikaans, "South-Africa"}, {SystemLanguage::Basque, "World"},
        {SystemLanguage::Catalan, "Spain"},          {SystemLanguage::Spanish, "Spain"},
        {SystemLanguage::English, "United-States"},  {SystemLanguage::SerboCroatian, "Croatia"},
        {SystemLanguage::Vietnamese, "Vietnam"},     {SystemLanguage::ChineseTraditional, "World"},
        {SystemLanguage::Hindi, "World"},
    };
    for (const auto& c : cases) {
        Language::SetOverride(c.language);
        EXPECT_EQ(GameData::systemCountry(), c.country) << Language::Name(c.language);
    }
    EXPECT_EQ(GameData::CountryOfLanguage(41), "World");
    // The look-up takes a plain number, so one that is no language must give "World" too.
    EXPECT_EQ(GameData::CountryOfLanguage(-1), "World");
}

TEST_F(Localize, LocaleTexts) {
    // The encoding after the dot does not matter. For Chinese the region decides the script: TW
    // gives traditional, CN simplified.
    EXPECT_EQ(Language::FromLocale("ja_JP.UTF-8"), SystemLanguage::Japanese);
    EXPECT_EQ(Language::FromLocale("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Language::FromLocale("zh_CN"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Language::FromLocale("nb_NO"), SystemLanguage::Norwegian);
    EXPECT_EQ(Language::FromLocale("xx"), SystemLanguage::Unknown);
    EXPECT_EQ(Language::Name(SystemLanguage::SerboCroatian), "SerboCroatian");
    // The number itself is pinned because CountryOfLanguage() works on numbers, so reordering the
    // enum could shift countries.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
}

}  // namespace
