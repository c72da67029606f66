/*
 * Checks a static key-value store by driving its public calls and then looking at the bytes on
 * disk. A test puts values in through the setters, or plants a store file by hand, then calls
 * Restart so the table is read again from disk as in a new run. On disk the data is Base64 over
 * text records, each closed by a section marker, beside a backup, a temporary file and a copy kept
 * of damaged input. The later tests fix which of these files answers when one is missing,
 * unreadable or cut short.
 */
#include "data/VorPlayerPrefs.h"

#include "StoreTestFolder.h"

#include <cmath>
#include <cstdint>
#include <limits>

using Vor::PlayerPrefs;

namespace {

// The store is static, so a new fixture object alone does not empty it; what is in memory changes
// only through the store's own calls. The two paths below must match the names the store itself
// uses in the data folder.
class StoreFile : public StoreTestFolder {
protected:
    std::string path() const { return file("QuilPlayerPrefs.dat"); }
    std::string backup() const { return file("QuilPlayerPrefs.dat.bak"); }
    // Writes a store file by hand and starts the store as a new run would.
    void startWith(const std::string& plain) {
        // The helper takes plain record text and encodes it, because the store reads Base64. The
        // Restart after it also copies the file it just read to the backup path, so a test that
        // wants no backup has to remove it afterwards.
        writeFile(path(), base64(plain));
        PlayerPrefs::Restart();
    }
    std::string plainOnDisk() const { return unbase64(readFile(path())); }
    // Counts matches that do not overlap, since each search resumes behind the last match. The
    // searched text must not be empty, or the position would never move on.
    static int countOf(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
        return n;
    }
};

TEST_F(StoreFile, EveryTypeSurvivesARestart) {
    // The values sit at the edges of each type. The smallest integers are written as a subtraction
    // because 2147483648 does not fit in a 32-bit int, so its negation would have a wider type.
    // The text mixes multi-byte UTF-8, quotes and a carriage return with a line feed, all of which
    // must come back byte for byte.
    const std::vector<PlayerPrefs::Entry> entries = {
        {"text", std::string("h\xC3\xA9llo \xE2\x9C\x93 \"quoted\"\r\n")},
        {"empty", std::string()},
        {"int", std::int32_t{-2147483647 - 1}},
        {"int.max", std::int32_t{2147483647}},
        {"long", std::int64_t{9223372036854775807LL}},
        {"long.min", std::int64_t{-9223372036854775807LL - 1}},
        {"yes", true},
        {"no", false},
        {"half", 0.5f},
        {"tiny", 1e-5f},
        {"third", 1.0f / 3.0f},
        {"huge", 3.4028235e38f},
        {"negzero", -0.0f},
        {"[GameData] coin.value", std::int32_t{1234}},
    };
    PlayerPrefs::ReplaceEntries(entries);
    ASSERT_TRUE(PlayerPrefs::Save());

    // DeleteAll changes only the table in memory. As no Save follows, the file still holds the
    // entries, and whatever Restart finds must have come from disk.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Restart();
    // Compares keys, types, values and order in one go. Floats are compared exactly here, so the
    // written text needs enough digits for 1/3 to return to the same bits.
    EXPECT_EQ(PlayerPrefs::Entries(), entries);
    // The comparison above cannot tell -0 from 0, because the two compare equal as floats, so the
    // sign bit is checked by itself.
    EXPECT_TRUE(std::signbit(std::get<float>(*PlayerPrefs::Find("negzero"))));
    EXPECT_EQ(PlayerPrefs::GetString("text"), std::get<std::string>(entries[0].value));
    EXPECT_EQ(PlayerPrefs::GetInt("int.max"), 2147483647);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
}

TEST_F(StoreFile, WritesTheDocumentedBytes) {
    PlayerPrefs::SetString("k", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Spells the whole record out by hand: type tag, separator, key, separator, value, then the
    // section marker on a line of its own. The tests after this build their records with a helper,
    // and this line ties the format to literal text.
    EXPECT_EQ(readFile(path()), base64("s{QPP.Separator}k{QPP.Separator}x\n{QPP.Section}\n"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("a", -7);
    PlayerPrefs::SetFloat("b", 0.5f);
    PlayerPrefs::SetValue("c", true);
    PlayerPrefs::SetValue("d", std::int64_t{5000000000LL});
    PlayerPrefs::SetFloat("e", 1e-5f);
    PlayerPrefs::SetString("f", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Fixes how each type is written: a 32-bit integer under i, a 64-bit one under I, a bool as
    // True with a capital, and a small float in exponent form, so 1e-5 becomes 1E-05. An empty
    // text still gets its record, otherwise the key would be lost on the next start.
    EXPECT_EQ(plainOnDisk(), record("i", "a", "-7") + record("f", "b", "0.5") + record("b", "c", "True") +
                                 record("I", "d", "5000000000") + record("f", "e", "1E-05") + record("s", "f", ""));
}

TEST_F(StoreFile, ReadsAFileWrittenByHand) {
    // Reading is more lenient than writing: the store writes True, but true and FALSE are accepted
    // as well.
    startWith(record("s", "[GameSetting] language", "English") + record("i", "[GameData] coin.value", "-42") +
              record("I", "big", "5000000000") + record("b", "flag", "true") + record("b", "off", "FALSE") +
              record("f", "sens", "1E-05") + record("f", "vol", "0.75") + record("s", "blank", ""));
    EXPECT_EQ(PlayerPrefs::GetString("[GameSetting] language"), "English");
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value"), -42);
    // std::get throws if the stored type differs, so these lines check the type chosen by the tag
    // as well as the value.
    EXPECT_EQ(std::get<std::int64_t>(*PlayerPrefs::Find("big")), 5000000000LL);
    EXPECT_EQ(std::get<bool>(*PlayerPrefs::Find("flag")), true);
    EXPECT_EQ(std::get<bool>(*PlayerPrefs::Find("off")), false);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sens"), 1e-5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol"), 0.75f);
    // The key must exist with an empty value. The default passed to GetString on the next line
    // shows that empty is not treated as absent.
    ASSERT_TRUE(PlayerPrefs::HasKey("blank"));
    EXPECT_EQ(PlayerPrefs::GetString("blank", "default"), "");
    // Table order is the file's record order.
    auto entries = PlayerPrefs::Entries();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries.front().key, "[GameSetting] language");
    EXPECT_EQ(entries.back().key, "blank");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreFile, ReadsAFileWithAByteOrderMarkAndLineBreaks) {
    std::string encoded = base64(record("i", "a", "1") + record("i", "b", "2"));
    // The line break goes after 8 characters, which is two whole Base64 groups. The decoder has to
    // skip both the mark at the front and the break, with no effect on the records around them.
    writeFile(path(), "\xEF\xBB\xBF" + encoded.substr(0, 8) + "\r\n" + encoded.substr(8));
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(StoreFile, EmptyTableAndEmptyFile) {
    // An empty table is saved as a file of zero bytes. Reading that file back is a normal start
    // and logs nothing, unlike a file with unreadable content.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(readFile(path()), "");
    PlayerPrefs::SetInt("x", 1);
    // x was set but never saved, so Restart must drop it. If it stayed, the store would be keeping
    // memory from the run before.
    PlayerPrefs::Restart();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreFile, ReadingChecksTheExactType) {
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetInt("i", 3);
    // A getter never converts: the float 2.5 is not read as the integer 2, and the integer 3 is
    // not read as 3.0 or as a text. On a type mismatch the caller gets the default, just as for an
    // absent key.
    EXPECT_EQ(PlayerPrefs::GetInt("f", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);

    PlayerPrefs::SetInt("k", 5);
    // Setting a key with another type replaces the old value and its type. The count below
    // confirms that one record is written for k, not one for each type.
    PlayerPrefs::SetString("k", "a");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "a");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(countOf(plainOnDisk(), "{QPP.Separator}k{QPP.Separator}"), 1);

    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 3);  // the index survives a delete
}

TEST_F(StoreFile, ADamagedRecordIsSkippedAndTheRestRead) {
    struct Case {
        const char* name;
        std::string bad;
    };
    // Each bad record ends with its section marker, so the reader can find where the next record
    // starts. That makes it one damaged record inside a whole file, which costs only that record,
    // and not a file cut short, which would bring in the backup.
    const Case cases[] = {
        {"unreadable int", record("i", "bad", "12abc")},
        {"unreadable float", record("f", "bad", "one")},
        {"unreadable bool", record("b", "bad", "yes")},
        {"unknown tag", record("d", "bad", "1")},
        {"too few parts", "garbage without markers\n{QPP.Section}\n"},
        {"repeated key", record("i", "before", "99")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        startWith(record("i", "before", "1") + c.bad + record("s", "after", "kept") + record("i", "last", "3"));
        EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);  // the first of two equal keys wins
        EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
        EXPECT_EQ(PlayerPrefs::GetString("after"), "kept");
        EXPECT_EQ(PlayerPrefs::GetInt("last"), 3);
        // The three entries are before, after and last. The repeated key adds none, yet it is
        // reported like the others, so each case gives exactly one warning.
        EXPECT_EQ(PlayerPrefs::Entries().size(), 3u);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

// A hand-edited whole number past 32 bits is no damage to the file: it reads as the nearest value
// the record can hold, with a line that says so.
TEST_F(StoreFile, AWholeNumberPast32BitsReadsAsTheNearestOne) {
    warnings.clear();
    // 2147483648 is one more than the largest 32-bit value and reads as 2147483647; -99999999999
    // reads as the smallest one. Each of the two logs its own line, and the record behind them is
    // not disturbed.
    startWith(record("i", "up", "2147483648") + record("i", "down", "-99999999999") + record("i", "after", "3"));
    EXPECT_EQ(PlayerPrefs::GetInt("up"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt("down"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
    EXPECT_EQ(CountLog("past 32 bits"), 2);
}

TEST_F(StoreFile, MarkersInsideKeysAndTextsCannotSplitARecord) {
    // The texts hold whole markers, a marker inside another, the start of one and the escape word
    // itself. Each is used once as a value and once within a key, because both parts are written
    // between separators.
    const std::vector<std::string> texts = {
        "a{QPP.Separator}b",
        "line\n{QPP.Section}\nnext",
        "{QPP.Section}",
        "ends with\n",
        "{QPP.Escape}",
        "{QPP.{QPP.Separator}}",
        "{{QPP.",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PlayerPrefs::SetString("value " + std::to_string(i), texts[i]);
        PlayerPrefs::SetInt(texts[i] + " as key", static_cast<int>(i));
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string plain = plainOnDisk();
    // The 7 texts give 14 entries, so the file must hold 14 section markers and, at two per
    // record, 28 separators. A higher count would mean that a marker inside a key or value was
    // written unescaped and would split the record on reading.
    EXPECT_EQ(countOf(plain, "\n{QPP.Section}\n"), static_cast<int>(2 * texts.size()));
    EXPECT_EQ(countOf(plain, "{QPP.Separator}"), static_cast<int>(4 * texts.size()));

    PlayerPrefs::Restart();
    ASSERT_EQ(PlayerPrefs::Entries().size(), 2 * texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString("value " + std::to_string(i)), texts[i]);
        EXPECT_EQ(PlayerPrefs::GetInt(texts[i] + " as key", -1), static_cast<int>(i));
    }
    // Texts without the marker are written exactly as given.
    PlayerPrefs::DeleteAll();
    // The text has the pieces of a marker but nowhere the sequence {QPP. that starts one, so
    // nothing in it is escaped.
    PlayerPrefs::SetString("plain", "{QPP} {Separator} QPP.");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(plainOnDisk(), record("s", "plain", "{QPP} {Separator} QPP."));
}

TEST_F(StoreFile, AnOlderFileWithASeparatorInAValueKeepsTheWholeValue) {
    // The separator in this value is not escaped, so the record has three separators instead of
    // two. Only the first two divide it; the rest of the record, including the third, is the
    // value.
    startWith(record("s", "k", "left{QPP.Separator}right") + record("i", "n", "1"));
    EXPECT_EQ(PlayerPrefs::GetString("k"), "left{QPP.Separator}right");
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
}

TEST_F(StoreFile, TheBackupIsACopyOfTheFileTheRunFound) {
    startWith(record("i", "coin", "10"));
    const std::string firstFile = readFile(path());
    EXPECT_EQ(readFile(backup()), firstFile);

    PlayerPrefs::SetInt("coin", 20);
    ASSERT_TRUE(PlayerPrefs::Save());
    // After the save the file says 20 and the backup still says 10. Only the next Restart brings
    // the backup up to date, so during a run it holds the state the run began with.
    EXPECT_EQ(readFile(backup()), firstFile);  // refreshed once per run, not by saves

    PlayerPrefs::Restart();
    EXPECT_EQ(readFile(backup()), readFile(path()));
    EXPECT_FALSE(exists(path() + ".tmp"));
}

TEST_F(StoreFile, AFileThatIsNoStoreFileAtAllIsAnsweredFromTheBackup) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not Base64", "this is not a save file {}!"},
        {"binary noise", std::string("\x00\xFF\x10\x80", 4)},
        {"padding inside", "QUJD=REVG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        std::filesystem::remove(backup());
        startWith(record("i", "coin", "10") + record("s", "name", "old"));  // becomes the backup
        // The file now says 25 and the backup 10, so the value read after the damage shows which
        // of the two was used.
        PlayerPrefs::SetInt("coin", 25);
        ASSERT_TRUE(PlayerPrefs::Save());
        const std::string goodBackup = readFile(backup());

        writeFile(path(), c.bytes);
        warnings.clear();
        PlayerPrefs::Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 10);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "old");
        // Copying the unreadable file over the backup would destroy the only good state left. The
        // bytes found are kept under the .damaged name instead.
        EXPECT_EQ(readFile(backup()), goodBackup);  // not refreshed from a damaged file
        EXPECT_EQ(readFile(path() + ".damaged"), c.bytes);
        EXPECT_FALSE(warnings.empty());

        // The next save writes a sound file again.
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 10);
    }
}

// A newer file whose last record was cut short: the newer records win over the backup, the cut one
// is never read as a shorter value, and every key after the cut comes back from the backup.
TEST_F(StoreFile, AFileCutShortKeepsItsCompleteRecordsAndTakesTheRestFromTheBackup) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> cut;  // from the plain text of the newer file
    };
    // The last record ends in 4 digits and a 15-byte section marker. Dropping 15 bytes leaves 5000
    // without its marker, 17 leaves 50, 16 leaves 500, and 40 reaches back into the key and leaves
    // [GameData] coin. In each case the record is not closed, so its value must not be used even
    // where all the digits are there.
    const Case cases[] = {
        {"section marker missing", [](const std::string& p) { return base64(p.substr(0, p.size() - 15)); }},
        {"value cut", [](const std::string& p) { return base64(p.substr(0, p.size() - 17)); }},
        {"Base64 cut inside a group",
         [](const std::string& p) {
             std::string b = base64(p);
             // Base64 text comes in groups of 4, so taking 6 characters off ends it in the middle
             // of a group. The decoder must still deliver the whole groups before that point.
             return b.substr(0, b.size() - 6);
         }},
        {"Base64 cut on a group",
         [](const std::string& p) {
             std::string b = base64(p.substr(0, p.size() - 16));
             return b.substr(0, b.size() / 4 * 4);
         }},
        {"key cut", [](const std::string& p) { return base64(p.substr(0, p.size() - 40)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        std::filesystem::remove(backup());
        // The older run: cash 100, level 2 and a bought bike.
        startWith(record("i", "[GameData] coin.value", "100") + record("i", "[GameData] level.value", "2") +
                  record("i", "[GameData] purchaseMotorbikes.Count", "2"));
        // The newer file: level 9, a name, cash 5000 written last and cut.
        const std::string newer = record("i", "[GameData] level.value", "9") + record("s", "name", "rider") +
                                  record("i", "[GameData] coin.value", "5000");
        const std::string cut = c.cut(newer);
        writeFile(path(), cut);
        warnings.clear();
        PlayerPrefs::Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] level.value"), 9) << "newer records win";
        EXPECT_EQ(PlayerPrefs::GetString("name"), "rider");
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value"), 100) << "the cut key comes from the backup";
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.Count"), 2) << "so does every key after the cut";
        EXPECT_EQ(readFile(path() + ".damaged"), cut);
        EXPECT_EQ(CountLog("is cut short"), 1);
        // The two keys are the coins, whose new record was cut, and the motorbike count, which the
        // newer text does not contain at all. The level is in the backup too, but is not counted
        // because the newer file supplied it.
        EXPECT_EQ(CountLog("2 key(s) missing after the cut are read from the backup"), 1);

        // The next save keeps the merged state.
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] level.value"), 9);
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.Count"), 2);
    }
}

// Where the cut falls, whether there is a backup, and a whole file beside an older backup: what the
// store holds afterwards.
TEST_F(StoreFile, WhereTheCutFallsAndWhatTheBackupGivesBack) {
    const std::string older = record("i", "a", "1") + record("i", "b", "2") + record("i", "c", "3") +
                              record("i", "gone", "4");
    const std::string newer = record("i", "a", "10") + record("i", "b", "20") + record("i", "c", "30");
    // These sizes are the ends of the first and second record, so a cut 5 bytes further on falls
    // inside the next one. A record such as i, a, 10 takes 49 bytes, and keeping 54 leaves the
    // whole first record and i{QPP of the second.
    const std::size_t first = record("i", "a", "10").size();
    const std::size_t second = first + record("i", "b", "20").size();
    struct Case {
        const char* name;
        std::size_t keep;  // plain bytes of the newer file kept; npos = whole
        bool backup;
        // The key gone is only in the older state. It comes back after a cut, since it might have
        // stood in the lost part, but stays absent beside a whole file, where its absence means it
        // was deleted.
        std::vector<std::pair<std::string, int>> expected;  // -1 = absent
    };
    const Case cases[] = {
        {"cut in the first record, backup", 5, true, {{"a", 1}, {"b", 2}, {"c", 3}, {"gone", 4}}},
        {"cut in a middle record, backup", first + 5, true, {{"a", 10}, {"b", 2}, {"c", 3}, {"gone", 4}}},
        {"cut in the last record, backup", second + 5, true, {{"a", 10}, {"b", 20}, {"c", 3}, {"gone", 4}}},
        {"cut in the first record, no backup", 5, false, {{"a", -1}, {"b", -1}, {"c", -1}, {"gone", -1}}},
        {"cut in a middle record, no backup", first + 5, false, {{"a", 10}, {"b", -1}, {"c", -1}, {"gone", -1}}},
        {"cut in the last record, no backup", second + 5, false, {{"a", 10}, {"b", 20}, {"c", -1}, {"gone", -1}}},
        {"whole file beside an older backup", std::string::npos, true, {{"a", 10}, {"b", 20}, {"c", 30}, {"gone", -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        std::filesystem::remove(backup());
        // Written directly and not through startWith, because a start would replace the backup
        // with a copy of the file it read.
        if (c.backup) writeFile(backup(), base64(older));
        const std::string plain = c.keep == std::string::npos ? newer : newer.substr(0, c.keep);
        writeFile(path(), base64(plain));
        warnings.clear();
        PlayerPrefs::Restart();
        for (const auto& [key, value] : c.expected) {
            SCOPED_TRACE(key);
            if (value < 0) EXPECT_FALSE(PlayerPrefs::HasKey(key));
            else EXPECT_EQ(PlayerPrefs::GetInt(key, -1), value);
        }
        if (c.keep == std::string::npos) {
            EXPECT_TRUE(warnings.empty()) << "a whole file is never merged";
        }
    }
}

TEST_F(StoreFile, ATruncatedFileWithoutBackupKeepsItsCompleteRecords) {
    startWith(record("i", "a", "1") + record("i", "b", "2") + record("s", "c", "a text that gets cut"));
    std::filesystem::remove(backup());
    const std::string plain = unbase64(readFile(path()));
    // Cut inside the last record, on a whole Base64 group.
    std::string cut = base64(plain.substr(0, plain.size() - 10));
    writeFile(path(), cut.substr(0, cut.size() / 4 * 4));
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));  // a record cut short is not read as a shorter text
    // A start from a cut file must not make a backup of it either.
    EXPECT_FALSE(exists(backup()));
}

TEST_F(StoreFile, AMissingFileIsAFreshStartEvenBesideABackup) {
    writeFile(backup(), base64(record("i", "[GameData] level.value", "7")));
    PlayerPrefs::Restart();
    // The backup stands in for a damaged file, not for a missing one. Removing the store file is
    // therefore enough to start over, even with the level still in the backup.
    EXPECT_FALSE(PlayerPrefs::HasKey("[GameData] level.value"));
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreFile, EmptyingTheStoreEmptiesTheBackupSoNothingComesBack) {
    startWith(record("i", "[GameData] coin.value", "5000"));
    ASSERT_TRUE(exists(backup()));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    // An ordinary save leaves the backup alone, but saving an empty table empties it too.
    // Otherwise the coins would return as soon as the store file was damaged.
    EXPECT_EQ(readFile(backup()), "");
    PlayerPrefs::Restart();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    // Neither a store file damaged after the reset nor one cut short finds the older state.
    writeFile(path(), "damaged");
    PlayerPrefs::Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("[GameData] coin.value"));
    // One complete record followed by the start of another is read as a file cut short. The store
    // then looks for missing keys in the backup and must find none.
    writeFile(path(), base64(record("i", "x", "1") + "i{QPP.Separ"));
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("[GameData] coin.value"));
}

// A full or read-only disk: the backup the start refreshes is not written, and the log says so.
TEST_F(StoreFile, ABackupThatCannotBeWrittenIsLogged) {
    writeFile(path(), base64(record("i", "coin", "10")));
    // The folder inside makes the folder at the backup path non-empty, and a file cannot be
    // renamed over that. It is also why the end of the test needs remove_all.
    std::filesystem::create_directories(backup() + "/blocked");  // the rename over it fails
    warnings.clear();
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 10);
    EXPECT_EQ(CountLog("could not refresh the backup"), 1);
    std::filesystem::remove_all(backup());
}

TEST_F(StoreFile, AFirstRunStartsEmptyAndQuietly) {
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_FALSE(exists(backup()));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreFile, AMissingDataFolderIsCreatedBeforeTheFirstWrite) {
    const std::string nested = (dir / "a" / "b").string();
    engine::Application::SetPersistentDataPath(nested);
    PlayerPrefs::Restart();
    // Removing the folder after Restart means that Save itself has to create both missing levels,
    // whatever the start may have done.
    std::filesystem::remove_all(dir / "a");
    PlayerPrefs::SetInt("x", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(exists(nested + "/QuilPlayerPrefs.dat"));
}

TEST_F(StoreFile, AFailedWriteLeavesTheOldFileAndKeepsTheTable) {
    PlayerPrefs::SetInt("x", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = readFile(path());
    const int writes = PlayerPrefs::fileWriteCount();
    std::filesystem::create_directory(path() + ".tmp");  // the temporary file cannot be created

    PlayerPrefs::SetInt("x", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The second call must fail as well. Returning true would mean the store had taken the change
    // as written after the first failure.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(PlayerPrefs::fileWriteCount(), writes);
    EXPECT_EQ(warnings.size(), 1u);  // reported once, not on every save

    std::filesystem::remove(path() + ".tmp");
    // Nothing is set between the failed saves and this one, so x = 2 reaches the disk only if the
    // table stayed marked as unsaved.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 2);
}

TEST_F(StoreFile, ParseReplacesTheTableOnlyForAStoreText) {
    PlayerPrefs::SetInt("old", 1);
    // The text has to prove readable before the old table is given up, so a refused Parse leaves
    // old in place. An accepted one replaces the table as a whole and does not merge into it.
    EXPECT_FALSE(PlayerPrefs::Parse("%%% not base64"));
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_TRUE(PlayerPrefs::Parse(base64(record("i", "new", "2"))));
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
}

TEST_F(StoreFile, ReplaceEntriesKeepsTheFirstOfEqualKeys) {
    // The second a is dropped, neither overwriting the value 1 nor adding an entry, so b stays at
    // index 1. A file with a repeated key is read by the same rule.
    PlayerPrefs::ReplaceEntries({{"a", std::int32_t{1}}, {"b", std::string("x")}, {"a", std::int32_t{2}}});
    auto entries = PlayerPrefs::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(entries[1].key, "b");
}

}  // namespace
