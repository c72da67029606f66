// The country picker: the grid of the game's 20 flags four to a row, where it opens, an unknown
// stored country, a pick that reaches the options screen at once and the store only when that
// screen closes, and the flags-per-row setting kept within the row template.
#include "content/screens/ScreenTemplates.h"
#include "content/screens/SettingsPictures.h"
#include "content/screens/SettingsScreenTemplates.h"
#include "data/GameData.h"
#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/CountryFlags.h"
#include "screens/UI_SelectCountry.h"
#include "screens/UI_Setting.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the country picker on the settings of a fresh data folder. The world is declared before the
// analytics capture and the UI driver because both are built from it, and members are destroyed in
// reverse order, so it also outlives them.
class CountryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is chosen first, then the store restarted, then the settings loaded, so Load
        // reads this test's folder and not values left over from an earlier test.
        platform::PlayerPrefs::SetFolder(world.dataDir());
        Vor::PlayerPrefs::Restart();
        content::RegisterScreenTemplates();
        content::RegisterSettingsScreenTemplates();
        setting = GameSetting::instance();
        setting->Load();
    }
    void TearDown() override { Vor::PlayerPrefs::DeleteAll(); }
    UI_SelectCountry* Open() {
        // Counting starts again at each opening, so `changes` holds only the calls made to the
        // latest opener.
        changes = 0;
        UI_SelectCountry* screen = UI_SelectCountry::Show([this] { ++changes; });
        world.Step(2);
        return screen;
    }
    void Press(const std::string& path) {
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // message carries the path and a dump of the UI to explain later failures.
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
    }
    // The flag cells shown, by row (the rows' names are their buffer numbers).
    int ShownCells(UI_SelectCountry* screen, int row) const {
        // Searches by item index, since a buffer's place in the list need not be its row. Buffers
        // that are switched off are skipped. The result is -1 when no visible buffer shows the
        // row, which keeps that apart from 0, a row that is there with all its cells hidden.
        for (const auto& b : screen->UI_scrollViewHelper->_itemBuffers) {
            if (!b.t->gameObject()->activeSelf() || b.uiLinker->itemIndex != row) continue;
            int n = 0;
            for (const auto& cell : static_cast<UI_SelectCountry_UILinker*>(b.uiLinker.get())->flagUILinkers)
                n += cell->gameObject()->activeSelf();
            return n;
        }
        return -1;
    }
    engine::testing::TestWorld world;
    testsupport::AnalyticsCapture analytics{world};
    engine::testing::UIDriver ui{world};
    GameSetting* setting = nullptr;
    int changes = 0;
};

TEST_F(CountryScreen, TwentyFlagsFourToARowMakeSixRowsTheLastEmpty) {
    ASSERT_EQ(GameData::instance()->countrys.size(), 20u);
    setting->country = "Japan";
    UI_SelectCountry* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (const std::string& country : GameData::instance()->countrys) EXPECT_TRUE(CountryFlags::Has(country)) << country;
    EXPECT_EQ(screen->widthCount(), 4);
    // The row count is 20 / 4 + 1 = 6: five full rows and one more that has no flags left to show.
    EXPECT_EQ(screen->rowCount(), 6);
    EXPECT_EQ(screen->UI_scrollViewHelper->_itemCount, 6);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(ShownCells(screen, row), 4) << row;
    EXPECT_EQ(ShownCells(screen, 5), 0) << "the sixth row is all hidden cells";
    EXPECT_EQ(changes, 1) << "opening tells the opener once";
    // Names show with blanks; the stored country's cell is the one on.
    EXPECT_EQ(ui.text("Flags/Content/2/Flag4/Label"), "South Korea");
    // Rows count from 0 and flags from 1, so 0/Flag4 is country 0 * 4 + 3 = 3 in the list, and
    // 2/Flag4 above is country 11.
    auto* japan = ui.find("Flags/Content/0/Flag4")->GetComponent<UI_SelectCountry_FlagUILinker>();
    EXPECT_EQ(japan->country(), "Japan");
    EXPECT_TRUE(japan->toggle->isOn());
    EXPECT_FALSE(ui.find("Flags/Content/0/Flag1")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(screen->UI_titleFlag->sprite, CountryFlags::Find("Japan"));
}

TEST_F(CountryScreen, TheListOpensWithTheCountrysRowFourthFromTheTop) {
    setting->country = "Norway";  // the last, on row 4
    UI_SelectCountry* screen = Open();
    UIScrollViewHelper* list = screen->UI_scrollViewHelper.get();
    EXPECT_EQ(list->_itemIndex, 0) << "six rows fit the seven views";
    // Norway's row 4 comes fourth from the top when one row of 150 is scrolled away. The six rows
    // are 900 high and the view 520, so the bar stands at 150 / 380, about 0.39.
    EXPECT_NEAR(list->_scrollBar, 150.0f * 1 / (150.0f * 6 - 520), 1e-4f);
}

TEST_F(CountryScreen, AnUnknownCountryShowsTheWorldFlagAndOpensAtTheTop) {
    // One name is merely unknown, the other has the form of a path; both must fall back to the
    // world flag in the same way.
    for (const char* stored : {"Atlantis", "../../assets/Resources/Prefab/Manager/GameData"}) {
        setting->country = stored;
        UI_SelectCountry* screen = Open();
        EXPECT_EQ(screen->UI_titleFlag->sprite, CountryFlags::Find(CountryFlags::WORLD)) << stored;
        EXPECT_EQ(screen->UI_scrollViewHelper->_itemIndex, 0);
        EXPECT_FLOAT_EQ(screen->UI_scrollViewHelper->_scrollBar, 0);
        EXPECT_EQ(setting->country, stored) << "opening keeps the stored name";
        screen->OnBack();
        // Gives the closed screen time to go before the next name opens another one.
        world.StepSeconds(1.2f);
    }
}

TEST_F(CountryScreen, AnEmptyCountryBecomesTheSystemCountry) {
    setting->country.clear();
    Open();
    // Unlike an unknown name, which is kept, an empty one is replaced in the settings as soon as
    // the picker opens.
    EXPECT_EQ(setting->country, GameData::systemCountry());
}

TEST_F(CountryScreen, APickShowsAtOnceOnBothScreensAndIsSavedWhenTheOptionsClose) {
    setting->country = "France";
    // Puts France in the store, so the later reads can tell the saved country from the picked one.
    setting->Save();
    UI_Setting* options = UI::Show<UI_Setting>();
    world.Step();
    Press("Tabs/User");
    Press("UserPage/Flag");
    world.Step(2);
    ASSERT_TRUE(ui.shown("UI_SelectCountry/Frame/Flags")) << ui.dump();
    Press("Flags/Content/0/Flag4");
    EXPECT_EQ(setting->country, "Japan");
    EXPECT_EQ(ui.find("UI_SelectCountry/Frame/TitleFlag")->GetComponent<engine::Image>()->sprite, CountryFlags::Find("Japan"));
    EXPECT_EQ(options->UI_flag->sprite, CountryFlags::Find("Japan"));
    EXPECT_TRUE(ui.find("Flags/Content/0/Flag4")->GetComponent<engine::Toggle>()->isOn());
    // France is country 4 in the list, which with four to a row is row 1, first flag.
    EXPECT_FALSE(ui.find("Flags/Content/1/Flag1")->GetComponent<engine::Toggle>()->isOn()) << "France is no longer on";
    // Pressing the chosen flag again keeps it.
    Press("Flags/Content/0/Flag4");
    EXPECT_EQ(setting->country, "Japan");
    EXPECT_TRUE(ui.find("Flags/Content/0/Flag4")->GetComponent<engine::Toggle>()->isOn());
    // Read while both screens are still open: the pick has changed the setting and the pictures
    // but not yet the store.
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameSetting] country", ""), "France");
    Press("UI_SelectCountry/Frame/Close");
    world.StepSeconds(0.2f);
    Press("UI_Setting/Close");
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameSetting] country", ""), "Japan");
}

TEST_F(CountryScreen, FlagsToARowStayWithinOneAndTheRowsCells) {
    struct Case {
        int asked, used, rows;
    };
    // The asked number is held between 1 and the 4 cells of a row, and the rows follow from the
    // used one: 20 / 1 + 1 = 21, 20 / 4 + 1 = 6, and 20 / 3 + 1 = 7 with the division rounded
    // down.
    for (const Case& c : {Case{0, 1, 21}, Case{-3, 1, 21}, Case{9, 4, 6}, Case{3, 3, 7}}) {
        setting->country = "World";
        UI_SelectCountry* screen = UI_SelectCountry::Show(nullptr);
        // Set after Show but before the first step, so the screen lays out its rows with this
        // value.
        screen->WIDTH_COUNT = c.asked;
        world.Step(2);
        EXPECT_EQ(screen->widthCount(), c.used) << c.asked;
        EXPECT_EQ(screen->rowCount(), c.rows) << c.asked;
        EXPECT_EQ(ShownCells(screen, 0), c.used) << c.asked;
        screen->OnBack();
        world.StepSeconds(1.2f);
    }
}

TEST(CountryFlagPictures, InitialsAndTheWorldGlobe) {
    // The first letter of each part between hyphens is taken, so a name without a hyphen gives one
    // letter.
    EXPECT_EQ(content::CountryInitials("United-States"), "US");
    EXPECT_EQ(content::CountryInitials("World"), "W");
    EXPECT_EQ(content::CountryInitials("Czech-Republic"), "CR");
    auto flag = content::MakeCountryFlag("France");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->name(), "France");
    EXPECT_EQ(static_cast<int>(flag->rect().width), content::FLAG_WIDTH);
}

}  // namespace
