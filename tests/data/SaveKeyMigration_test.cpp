// The guest-key migration on hand-written store files: every "[Guest." key moves to its current
// name with its value and type, the first of two forms wins, a set flag leaves the store alone, and
// a second start after the options were saved does nothing.
#include "PlayerStateFixture.h"

#include "data/BugFix.h"
#include "data/GameSetting.h"

#include <gtest/gtest.h>

namespace {

// Adds the start-up sequence and a list of the stored keys to the player state fixture. Tests that
// need only the first migration call it directly, without StartUp.
class SaveKeyMigrationTest : public PlayerStateTest {
protected:
    // The start-up order: options, migrations, player state.
    void StartUp() {
        // The options come first because they hold the flag that tells whether the migration has
        // been done. The player state comes last because it looks only for the current key names.
        GameSetting::instance()->Load();
        BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
        BugFix::_160502_ModifyDataByUserNameToDataByID();
        data->Load();
    }
    // Gives the keys in the order of the store, which the tests compare too: a moved key keeps its
    // place.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const auto& e : Vor::PlayerPrefs::Entries()) keys.push_back(e.key);
        return keys;
    }
};

TEST_F(SaveKeyMigrationTest, EveryGuestKeyMovesWithItsValueAndType) {
    // One record for each type letter, with "I" for 64-bit integers and "b" for bools. The ticks
    // value 9000000000 is above 2147483647, so it would not survive a pass through a 32-bit int.
    WriteStore(record("i", "[Guest.GameData] isTutBrakeDone", "1") + record("s", "[Guest.GameData] name", "Rider") +
               record("f", "[Guest.GameData] volume", "0.5") + record("I", "[Guest.GameData] ticks", "9000000000") +
               record("b", "[Guest.GameData] flag", "True"));
    const int before = writes();
    StartUp();
    // Five keys move with a single write. Loading the options and the player state adds none,
    // which is also why no session key appears in the list below.
    EXPECT_EQ(writes(), before + 1) << "the store file is written at once";
    EXPECT_EQ(Keys(), (std::vector<std::string>{"[GameData] isTutBrakeDone", "[GameData] name", "[GameData] volume",
                                                "[GameData] ticks", "[GameData] flag"}));
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameData] name"), "Rider");
    EXPECT_FLOAT_EQ(Vor::PlayerPrefs::GetFloat("[GameData] volume"), 0.5f);
    const auto* ticks = Vor::PlayerPrefs::Find("[GameData] ticks");
    ASSERT_NE(ticks, nullptr);
    // std::get throws if the variant holds another type, so this checks the stored type along with
    // the number.
    EXPECT_EQ(std::get<std::int64_t>(*ticks), 9000000000LL);
    const auto* flag = Vor::PlayerPrefs::Find("[GameData] flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(std::get<bool>(*flag));
    EXPECT_TRUE(data->isTutBrakeDone) << "the player state reads the moved key in the same run";

    // The file holds the new names too.
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameData] name"), "Rider");
    EXPECT_FALSE(Vor::PlayerPrefs::HasKey("[Guest.GameData] name"));
}

TEST_F(SaveKeyMigrationTest, TheFormMetFirstInTheFileWins) {
    // Both records end up with the same name. The guest form stands first here, so its value is
    // kept and the current one is dropped.
    WriteStore(record("s", "[Guest.GameData] name", "old guest") + record("s", "[GameData] name", "current"));
    StartUp();
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameData] name"), "old guest");
    EXPECT_EQ(Keys().size(), 1u);

    Vor::PlayerPrefs::DeleteAll();
    // The first half left the flag set in memory; without clearing it the migration would return
    // without doing anything.
    GameSetting::instance()->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = false;
    WriteStore(record("s", "[GameData] name", "current") + record("s", "[Guest.GameData] name", "old guest"));
    BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
    EXPECT_EQ(Vor::PlayerPrefs::GetString("[GameData] name"), "current");
    EXPECT_EQ(Keys().size(), 1u);
}

TEST_F(SaveKeyMigrationTest, OnlyThePrefixCountsAndOtherKeysStay) {
    // The seven characters "[Guest." are replaced by "[", whatever follows them. "[Guest.Other] x"
    // becomes "[Other] x" and the bare "[Guest." becomes "[", while the key without the opening
    // bracket does not match.
    WriteStore(record("i", "[Guest.Other] x", "4") + record("i", "[GameSetting] graphics", "1") +
               record("i", "Guest.GameData] y", "2") + record("i", "[Guest.", "3"));
    BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"[Other] x", "[GameSetting] graphics", "Guest.GameData] y", "["}));
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[Other] x"), 4);
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("["), 3);
}

TEST_F(SaveKeyMigrationTest, ASetFlagLeavesTheStoreAlone) {
    WriteStore(record("i", "[GameSetting] bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID", "1") +
               record("i", "[Guest.GameData] isTutBrakeDone", "1"));
    const int before = writes();
    StartUp();
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(Vor::PlayerPrefs::HasKey("[Guest.GameData] isTutBrakeDone"));
    // The stored 1 is still under the guest name, which the player state does not read, so the
    // default stays.
    EXPECT_FALSE(data->isTutBrakeDone);
}

TEST_F(SaveKeyMigrationTest, ASecondStartAfterTheOptionsWereSavedDoesNothing) {
    WriteStore(record("i", "[Guest.GameData] isTutBrakeDone", "1"));
    StartUp();
    GameSetting::instance()->Save();  // the flag reaches the file with the options
    Vor::PlayerPrefs::Restart();
    // The complete file text is kept for comparison, so a change in order or type would be noticed
    // as well as a changed value.
    const std::string file = Vor::PlayerPrefs::BuildSaveContents();
    const int before = writes();
    GameSetting::instance()->Load();
    EXPECT_TRUE(GameSetting::instance()->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(Vor::PlayerPrefs::BuildSaveContents(), file);
    data->Load();
    EXPECT_TRUE(data->isTutBrakeDone);
}

// The flag was set only in memory and is lost with the restart. A repeated run is harmless because
// no guest keys are left to move.
TEST_F(SaveKeyMigrationTest, WithoutTheOptionsSavedARestartMigratesAgainAndChangesNothing) {
    WriteStore(record("i", "[Guest.GameData] isTutBrakeDone", "1") + record("i", "[GameData] isRated", "1"));
    StartUp();
    const auto entries = Vor::PlayerPrefs::Entries();
    Vor::PlayerPrefs::Restart();
    GameSetting::instance()->Load();
    EXPECT_FALSE(GameSetting::instance()->bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    BugFix::_160502_ModifyDataByGuestUserNameToDataByGuestID();
    // Compares the entries in order, including isRated, which had its current name from the start.
    EXPECT_EQ(Vor::PlayerPrefs::Entries(), entries);
}

}  // namespace
