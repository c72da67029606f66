/*
 * Puts saved counters and texts through assignment, loading, batching and direct changes to their
 * raw field, and checks the result against the preferences store. An item writes itself under a
 * category, its key and ".value" when value(...) gets something new, and keeps the size of the
 * last change in different. Initialize() puts the default in place and Load() then replaces it
 * with what the store holds, so the tests that load call them in that order. The fixture counts
 * store writes and collects log lines in warnings, which shows both what was saved and whether a
 * correction was reported.
 */
#include "data/intItemData.h"
#include "data/stringItemData.h"

#include "data/PlayerPrefsTool.h"
#include "data/VorPlayerPrefs.h"

#include "StoreTestFolder.h"

#include <limits>

using Vor::PlayerPrefs;

namespace {

// Reaches the raw fields the way a memory editor would.
struct TamperedInt : intItemData {
    using intItemData::intItemData;
    // Changes the stored number without going through value(...), so the item's own check no
    // longer agrees with it at the next read.
    void poke(std::int32_t v) { _value = v; }
};
struct TamperedString : stringItemData {
    using stringItemData::stringItemData;
    void poke(std::string v) { _value = std::move(v); }
};

class SavedValues : public StoreTestFolder {
protected:
    int writes() const { return writesSinceStart(); }
};

TEST_F(SavedValues, WritesClampSaveAndRecordTheChange) {
    struct Case {
        const char* name;
        std::int32_t max, from, to, stored, different;
    };
    // A max of -1 means no upper bound, while 0 is the lower bound in each row. The change is
    // taken from the requested value, not the clamped one: 20 to 150 with max 100 stores 100 but
    // leaves different at 130. Going from 100 to the smallest 32-bit number would need a
    // difference below the 32-bit range, so it stops at that smallest number.
    const Case cases[] = {
        {"plain", -1, 20, 150, 150, 130},
        {"above max", 100, 20, 150, 100, 130},
        {"below zero", -1, 20, -5, 0, -25},
        {"max exactly", 100, 20, 100, 100, 80},
        {"difference saturates", -1, 100, std::numeric_limits<std::int32_t>::min(), 0,
         std::numeric_limits<std::int32_t>::min()},
        {"to int max", -1, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        intItemData coin("coin", c.from, c.max);
        coin.Initialize();
        // The write count runs on through the whole table, so each row compares it with its own
        // starting point.
        const int before = writes();
        coin.value(c.to);
        EXPECT_EQ(coin.value(), c.stored);
        EXPECT_EQ(coin.different, c.different);
        EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value", -1), c.stored);
        EXPECT_EQ(writes() - before, 1);
    }
}

TEST_F(SavedValues, SumsBeyondThirtyTwoBitsSaturate) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    intItemData coin("coin", top - 10);
    coin.Initialize();
    // The sum is made in 64 bits, since top - 10 + 100 would overflow a 32-bit int before the
    // setter could clamp it. The value stops at top, yet different still reports the full 100
    // asked for.
    coin.value(std::int64_t{coin.value()} + 100);
    EXPECT_EQ(coin.value(), top);
    EXPECT_EQ(coin.different, 100);
    coin.value(std::int64_t{coin.value()} + top);
    EXPECT_EQ(coin.value(), top);
    EXPECT_EQ(coin.different, top);
    // The current value is top here, so a plain 64-bit subtraction would overflow as well. The
    // value must end at 0 and the change at the lowest 32-bit number.
    coin.value(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(coin.value(), 0);
    EXPECT_EQ(coin.different, std::numeric_limits<std::int32_t>::min());

    intItemData capped("oil", 5, 1000);
    capped.Initialize();
    // The low 32 bits of 2^40 are all zero, so narrowing before clamping would give 0 instead of
    // the maximum of 1000.
    capped.value(std::int64_t{1} << 40);
    EXPECT_EQ(capped.value(), 1000);
}

TEST_F(SavedValues, WritingTheCurrentValueWritesNothing) {
    intItemData coin("coin", 50);
    coin.Initialize();
    coin.value(50);
    EXPECT_EQ(writes(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("[GameData] coin.value"));
}

TEST_F(SavedValues, InitializeAndLoad) {
    intItemData level("level", 1);
    // A leftover change is planted here to show that Initialize() clears it.
    level.different = 9;
    level.Initialize();
    EXPECT_EQ(level.value(), 1);
    EXPECT_EQ(level.different, 0);
    level.value(4);
    EXPECT_EQ(level.different, 3);
    // The store is changed behind the item's back. Load() takes over the 12 but does not count the
    // step from 4 as a change, so different is 0.
    PlayerPrefs::SetInt("[GameData] level.value", 12);
    level.Load();
    EXPECT_EQ(level.value(), 12);
    EXPECT_EQ(level.different, 0);

    intItemData absent("oil", 3);
    absent.Initialize();
    absent.Load();
    EXPECT_EQ(absent.value(), 3);  // an absent key keeps the default
}

TEST_F(SavedValues, ALoadedCounterIsBroughtIntoItsRange) {
    struct Case {
        std::int32_t stored, max, loaded;
        bool logged;
    };
    // Both bounds are inclusive: 100 with max 100 loads without a log line, 150 is cut to 100 with
    // one. With max -1 even the largest int loads as it is, but -5 still becomes 0.
    const Case cases[] = {{-5, -1, 0, true},    {-5, 100, 0, true},  {150, 100, 100, true}, {100, 100, 100, false},
                          {0, 100, 0, false},   {7, -1, 7, false},   {2147483647, -1, 2147483647, false},
                          {-2147483647 - 1, 50, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt("[GameData] level.value", c.stored);
        intItemData level("level", 1, c.max);
        level.Initialize();
        // Cleared after Initialize(), so that only lines logged by Load() decide the row.
        warnings.clear();
        level.Load();
        EXPECT_EQ(level.value(), c.loaded);
        EXPECT_EQ(!warnings.empty(), c.logged);
        if (c.logged) {
            EXPECT_NE(warnings.front().find("level.value"), std::string::npos) << warnings.front();
        }
    }
}

TEST_F(SavedValues, SavingUsesThePlayerCategoryAndRestoresTheCallers) {
    // The caller is in the middle of another category. The item must save under its own one and
    // put this one back, or the caller's next keys would land in the wrong group.
    PlayerPrefsTool::category = "[GameSetting] ";
    intItemData coin("coin", 0);
    coin.value(10);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value"), 10);
    EXPECT_EQ(PlayerPrefsTool::category, "[GameSetting] ");

    const auto previous = EncryptionItemData::playerPrefsCategory;
    // The category is asked for at each save, so the same coin object moves to the new prefix at
    // once. The function is shared by all items, which is why the previous one is restored below.
    EncryptionItemData::playerPrefsCategory = [] { return std::string("[Guest.GameData] "); };
    coin.value(11);
    EXPECT_EQ(PlayerPrefs::GetInt("[Guest.GameData] coin.value"), 11);
    EncryptionItemData::playerPrefsCategory = previous;
}

TEST_F(SavedValues, ValuesInsideABatchAreWrittenOnce) {
    intItemData coin("coin", 0), oil("oil", 0);
    // Assignments inside the callback are held back and written together when it ends: three
    // assignments make one write, and the later 7 replaces the 5.
    PlayerPrefsTool::Save([&] {
        coin.value(5);
        oil.value(6);
        coin.value(7);
        return true;
    });
    EXPECT_EQ(writes(), 1);
    PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] oil.value"), 6);
}

TEST_F(SavedValues, ATamperedCounterFailsItsCheck) {
    TamperedInt coin("coin", 0);
    coin.value(100);
    coin.poke(999999);
    // The read notices that the raw field disagrees and returns the last properly assigned value.
    // The second read gives the same answer without a second log line.
    EXPECT_EQ(coin.value(), 100);
    EXPECT_EQ(coin.value(), 100);
    EXPECT_TRUE(coin.integrityFailed());
    EXPECT_EQ(warnings.size(), 1u);  // reported once

    // Saving stores the verified value, not the tampered one.
    coin.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("[GameData] coin.value"), 100);

    // The value's own operations keep working.
    coin.value(150);
    EXPECT_EQ(coin.value(), 150);
    // The change is counted from the recovered 100, giving 50; from the raw 999999 it would have
    // been -999849.
    EXPECT_EQ(coin.different, 50);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SavedValues, AnUntouchedCounterPassesItsCheck) {
    intItemData fresh;
    EXPECT_EQ(fresh.value(), 0);
    // Copies must carry along whatever the check relies on, or reading a copy would be reported as
    // a changed value.
    intItemData copy = intItemData("level", 3);
    EXPECT_EQ(copy.value(), 3);
    copy.value(4);
    intItemData second = copy;
    EXPECT_EQ(second.value(), 4);
    EXPECT_FALSE(second.integrityFailed());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SavedValues, SavedTexts) {
    stringItemData name("name", "rider");
    name.Initialize();
    EXPECT_EQ(name.value(), "rider");
    name.value("rider");
    EXPECT_EQ(writes(), 0);
    name.value("ace");
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("[GameData] name.value"), "ace");

    // A second item with the same key but another default picks up "ace", so the key alone ties an
    // item to its saved text.
    stringItemData other("name", "none");
    other.Initialize();
    other.Load();
    EXPECT_EQ(other.value(), "ace");

    TamperedString tampered("title", "a");
    tampered.value("b");
    tampered.poke("zzz");
    EXPECT_EQ(tampered.value(), "b");
    EXPECT_TRUE(tampered.integrityFailed());
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace

#include <nlohmann/json.hpp>

namespace {

TEST_F(SavedValues, AuthoredFieldsComeFromTheAssetRecord) {
    intItemData coin;
    coin.Deserialize(nlohmann::json::parse(R"({"key": "coin", "default_": 500, "max": 999999999})"));
    EXPECT_EQ(coin.key, "coin");
    EXPECT_EQ(coin.default_, 500);
    EXPECT_EQ(coin.max, 999999999);

    intItemData level("level", 1, 60);
    // Fields are read one by one: the text in default_ is refused with a log line, max is still
    // taken, and the absent key keeps "level" without a line of its own.
    level.Deserialize(nlohmann::json::parse(R"({"default_": "one", "max": 80})"));
    EXPECT_EQ(level.default_, 1);  // the wrong type keeps the value
    EXPECT_EQ(level.max, 80);
    EXPECT_EQ(level.key, "level");
    EXPECT_EQ(warnings.size(), 1u);

    stringItemData text("t", "x");
    text.Deserialize(nlohmann::json::parse(R"({"default_": "y"})"));
    // Deserialize() supplies the default; Initialize() then makes it the current value.
    text.Initialize();
    EXPECT_EQ(text.value(), "y");
    // An array is no record, so the fields read earlier stay as they are.
    text.Deserialize(nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(text.key, "t");
}

}  // namespace
