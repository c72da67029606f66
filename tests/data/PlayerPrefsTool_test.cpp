/*
 * Checks the typed layer over the key-value store from both sides: values written through
 * PlayerPrefsTool are looked up raw in PlayerPrefs under their full key, and raw values are read
 * back through the tool. The key prefix and the batch depth are static state of the tool, so they
 * outlive a single call and have to be back at their old value after each list, dictionary or
 * batch. Lists and dictionaries work by lengthening the prefix for each element while a callback
 * reads or writes it. The batch tests count file writes and restart the store to see what really
 * reached the disk.
 */
#include "data/PlayerPrefsTool.h"

#include "data/VorPlayerPrefs.h"

#include "StoreTestFolder.h"

#include <array>
#include <map>
#include <stdexcept>

using Vor::PlayerPrefs;

namespace {

class TypedStore : public StoreTestFolder {
protected:
    void SetUp() override {
        StoreTestFolder::SetUp();
        // The prefix is static and some tests change it, so without this a test would look under
        // whatever prefix the one before had left.
        PlayerPrefsTool::category = "[GameData] ";
    }
};

// A list element that holds a list itself, so that nested prefixes are exercised.
struct Bike {
    int id = 0;
    std::vector<int> decals;
    bool operator==(const Bike&) const = default;
};

// Uses short keys only. SetList has already lengthened the prefix when it calls this, so "ID" of
// the second bike lands in "purchaseMotorbikes.1.ID".
void writeBike(const Bike& b) {
    PlayerPrefsTool::SetInt("ID", b.id);
    PlayerPrefsTool::SetList("decals", b.decals, [](int d) { PlayerPrefsTool::SetInt("decalID", d); });
}

Bike readBike() {
    Bike b;
    // The default is -1 and not the struct's own 0, so a key that was not found shows up in the
    // comparison.
    b.id = PlayerPrefsTool::GetInt("ID", -1);
    PlayerPrefsTool::GetList("decals", b.decals, [] { return PlayerPrefsTool::GetInt("decalID", -1); });
    return b;
}

TEST_F(TypedStore, KeysAreTheCategoryFollowedByTheKey) {
    PlayerPrefsTool::category = "[GameSetting] ";
    PlayerPrefsTool::SetInt("graphics", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameSetting] graphics"), 2);
    EXPECT_TRUE(PlayerPrefsTool::HasKey("graphics"));
    PlayerPrefsTool::category.clear();
    // The value is still stored under its prefixed key; without the prefix the same short name is
    // another key.
    EXPECT_FALSE(PlayerPrefsTool::HasKey("graphics"));
    PlayerPrefsTool::SetString("deviceUniqueID", "abc");
    EXPECT_EQ(PlayerPrefs::GetString("deviceUniqueID"), "abc");
}

TEST_F(TypedStore, ScalarTypesAndTheirStoredForms) {
    PlayerPrefsTool::Set("flag", true);
    PlayerPrefsTool::Set("off", false);
    PlayerPrefsTool::Set("n", 7);
    PlayerPrefsTool::Set("x", 0.25f);
    // A string literal converts to bool more readily than to std::string, so this also checks that
    // text is stored as text and not as a flag.
    PlayerPrefsTool::Set("s", "text");
    // 2 to the power of 40 does not fit a 32-bit int, which is why a long is kept as its decimal
    // digits.
    PlayerPrefsTool::Set("big", std::int64_t{1} << 40);
    PlayerPrefsTool::Set("money", 12.75);

    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] flag"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] off"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] big"), "1099511627776");
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] money"), "12.75");
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] s"), "text");

    EXPECT_TRUE(PlayerPrefsTool::GetBool("flag", false));
    EXPECT_FALSE(PlayerPrefsTool::GetBool("off", true));
    EXPECT_EQ(PlayerPrefsTool::GetInt("n", 0), 7);
    EXPECT_FLOAT_EQ(PlayerPrefsTool::GetFloat("x", 0), 0.25f);
    EXPECT_EQ(PlayerPrefsTool::GetLong("big", 0), std::int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(PlayerPrefsTool::GetDecimal("money", 0), 12.75);

    PlayerPrefs::SetInt("[GameData] three", 3);
    EXPECT_TRUE(PlayerPrefsTool::GetBool("three", false));  // any value but 0 is true
    EXPECT_TRUE(PlayerPrefsTool::GetBool("absent", true));
    EXPECT_FALSE(PlayerPrefsTool::GetBool("absent", false));
}

TEST_F(TypedStore, LongAndDecimalFallBackToTheirDefaults) {
    PlayerPrefsTool::SetString("letters", "abc");
    PlayerPrefsTool::SetInt("asInt", 5);
    // 8589934592 is 2 to the power of 33: it has to survive as a long, and it also reads as a
    // decimal.
    PlayerPrefsTool::SetString("beyond", "8589934592");
    EXPECT_EQ(PlayerPrefsTool::GetLong("letters", -3), -3);
    EXPECT_EQ(PlayerPrefsTool::GetLong("asInt", -3), -3);  // a value of another type
    EXPECT_EQ(PlayerPrefsTool::GetLong("absent", 42), 42);
    EXPECT_EQ(PlayerPrefsTool::GetLong("beyond", 0), 8589934592LL);
    EXPECT_DOUBLE_EQ(PlayerPrefsTool::GetDecimal("letters", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(PlayerPrefsTool::GetDecimal("beyond", 0), 8589934592.0);
}

TEST_F(TypedStore, BoolArrays) {
    const std::array<bool, 3> written = {true, false, true};
    PlayerPrefsTool::SetBools("shown", written);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] shown"), "101");

    std::array<bool, 5> five{};
    PlayerPrefsTool::GetBools("shown", five, true);
    // Three stored characters fill the first three flags, and the default fills the other two.
    EXPECT_EQ(five, (std::array<bool, 5>{true, false, true, true, true}));

    std::vector<bool> two(2, false);
    PlayerPrefsTool::SetString("odd", "1x1");
    PlayerPrefsTool::GetBools("odd", two, true);  // read only as far as the array reaches
    // In "1x1" the "x" reads as false even though the default is true: the default is for missing
    // characters, not for unknown ones. The third character has no place in an array of two.
    EXPECT_EQ(two, (std::vector<bool>{true, false}));

    // Starts as false, so the result shows that the default is really written when the key is
    // absent.
    std::vector<bool> none(3, false);
    PlayerPrefsTool::GetBools("absent", none, true);
    EXPECT_EQ(none, (std::vector<bool>{true, true, true}));
}

TEST_F(TypedStore, ListsKeepTheCountAndOneKeyGroupPerElement) {
    const std::vector<Bike> bikes = {{3, {}}, {5, {10, 11}}};
    PlayerPrefsTool::SetList("purchaseMotorbikes", bikes, writeBike);
    EXPECT_EQ(PlayerPrefsTool::category, "[GameData] ");  // restored
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.Count"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.0.ID"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.1.ID"), 5);
    // The fallback of -1 tells a stored count of 0 from a count that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.0.decals.Count", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] purchaseMotorbikes.1.decals.1.decalID"), 11);

    // The old element has to disappear, as reading replaces the list and does not add to it.
    std::vector<Bike> read = {{99, {}}};
    PlayerPrefsTool::GetList("purchaseMotorbikes", read, readBike);
    EXPECT_EQ(read, bikes);
    EXPECT_EQ(PlayerPrefsTool::category, "[GameData] ");

    // A shorter list leaves the old element's keys behind; reading stops at the count.
    PlayerPrefsTool::SetList("purchaseMotorbikes", std::vector<Bike>{{8, {}}}, writeBike);
    // The count is now 1, so the keys of element 1 are still stored but not read.
    EXPECT_TRUE(PlayerPrefs::HasKey("[GameData] purchaseMotorbikes.1.ID"));
    PlayerPrefsTool::GetList("purchaseMotorbikes", read, readBike);
    EXPECT_EQ(read, (std::vector<Bike>{{8, {}}}));
}

TEST_F(TypedStore, EmptyAndAbsentLists) {
    PlayerPrefsTool::SetList("riders", std::vector<int>{}, [](int) { FAIL() << "no element to write"; });
    // The one entry is the count, which is written for an empty list too.
    EXPECT_EQ(PlayerPrefs::Entries().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] riders.Count", -1), 0);

    std::vector<int> list = {1, 2};
    PlayerPrefsTool::GetList("absent", list, [] { return 0; });
    // An absent list empties the target and does not leave the 1 and 2 in it. A negative count
    // below has the same effect.
    EXPECT_TRUE(list.empty());
    PlayerPrefs::SetInt("[GameData] negative.Count", -4);
    PlayerPrefsTool::GetList("negative", list, [] { return 0; });
    EXPECT_TRUE(list.empty());
}

TEST_F(TypedStore, Dictionaries) {
    const std::map<int, std::string> laps = {{2, "1:02"}, {7, "0:58"}};
    PlayerPrefsTool::SetDictionary(
        "laps", laps, [](int k) { PlayerPrefsTool::SetInt("track", k); },
        [](const std::string& v) { PlayerPrefsTool::SetString("time", v); });
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] laps.Count"), 2);
    // Pairs are numbered in the map's order, so key 7 is pair 1, with its key and value under
    // separate prefixes.
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] laps.1.Key.track"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] laps.1.Value.time"), "0:58");

    // A repeated key and a pair whose key reads as nothing.
    PlayerPrefs::SetInt("[GameData] laps.Count", 4);
    // Pair 2 repeats the key of pair 0 with another time, while pair 3 gets a value but no key.
    PlayerPrefs::SetInt("[GameData] laps.2.Key.track", 2);
    PlayerPrefs::SetString("[GameData] laps.2.Value.time", "9:99");
    PlayerPrefs::SetString("[GameData] laps.3.Value.time", "no key");

    std::map<int, std::string> read = {{100, "stale"}};
    int valuesRead = 0;
    PlayerPrefsTool::GetDictionary(
        "laps", read,
        []() -> std::optional<int> {
            // Returning nothing makes the reader drop the pair without asking for its value.
            if (!PlayerPrefsTool::HasKey("track")) return std::nullopt;
            return PlayerPrefsTool::GetInt("track", -1);
        },
        [&] {
            ++valuesRead;
            return PlayerPrefsTool::GetString("time", "");
        });
    EXPECT_EQ(read, laps);  // the first of two equal keys wins
    // Values are read for pairs 0, 1 and 2 but not for pair 3. The value of the repeated key is
    // therefore read and then thrown away.
    EXPECT_EQ(valuesRead, 3);
    EXPECT_EQ(PlayerPrefsTool::category, "[GameData] ");
}

class Batches : public TypedStore {
protected:
    int writes() const { return writesSinceStart(); }
};

TEST_F(Batches, SaveOutsideABatchWritesAtOnce) {
    PlayerPrefsTool::SetInt("a", 1);
    PlayerPrefsTool::Save();
    EXPECT_EQ(writes(), 1);
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefsTool::GetInt("a", 0), 1);
}

TEST_F(Batches, NestedBatchesWriteOnceAtTheEndOfTheOutermost) {
    struct Case {
        const char* name;
        bool outer;
        bool inner;
        // Follows the outer result alone: an inner false does not stop the write, and an inner
        // true does not force one.
        int expectedWrites;
    };
    const Case cases[] = {
        {"both true", true, true, 1},
        {"inner false", true, false, 1},
        {"outer false", false, true, 0},
        {"both false", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = writes();
        // Starts at -1 so that a batch whose function did not run fails the check for 0.
        int writesSeenInside = -1;
        PlayerPrefsTool::Save([&] {
            PlayerPrefsTool::SetInt("outer", 1);
            PlayerPrefsTool::Save();  // skipped inside a batch
            PlayerPrefsTool::Save([&] {
                PlayerPrefsTool::SetInt("inner", 2);
                PlayerPrefsTool::Save();
                // The lock counts the open levels, here the outer and the inner batch.
                EXPECT_EQ(PlayerPrefsTool::saveLock(), 2);
                return c.inner;
            });
            writesSeenInside = writes() - before;
            return c.outer;
        });
        EXPECT_EQ(writesSeenInside, 0);
        EXPECT_EQ(writes() - before, c.expectedWrites);
        EXPECT_EQ(PlayerPrefsTool::saveLock(), 0);
    }
}

TEST_F(Batches, AFalseBatchKeepsItsChangesForTheNextSave) {
    PlayerPrefsTool::Save([] {
        PlayerPrefsTool::SetInt("kept", 5);
        return false;
    });
    EXPECT_EQ(writes(), 0);
    // Returning false skips only the write: the value is in memory at once, and the next save
    // takes it to the file.
    EXPECT_EQ(PlayerPrefsTool::GetInt("kept", 0), 5);
    PlayerPrefsTool::Save();
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefsTool::GetInt("kept", 0), 5);
}

TEST_F(Batches, AThrowingBatchReleasesItsLevel) {
    EXPECT_THROW(PlayerPrefsTool::Save([]() -> bool { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(PlayerPrefsTool::saveLock(), 0);
    // Had the exception left the level counted, this save would be skipped as if it were inside a
    // batch.
    PlayerPrefsTool::Save();
    EXPECT_EQ(writes(), 1);
}

TEST_F(Batches, DeleteAllWritesNothing) {
    PlayerPrefsTool::SetInt("a", 1);
    // Clears the entries in memory only, so the write count stays at 0.
    PlayerPrefsTool::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    EXPECT_EQ(writes(), 0);
}

}  // namespace
