// Store files edited by hand: counters of the wrong kind or out of range, absurd list counts, a
// million decals, values far outside what the game keeps; each is brought back into range with one
// log line, and the rest of the state is read. Also the factory reset's reach beyond the store.
#include "PlayerStateFixture.h"

#include "data/GameSetting.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Application.h"
#include "platform/prefs/PlayerPrefs.h"

#include <limits>

namespace {

using Vor::PlayerPrefs;

class HandEditedSave : public PlayerStateTest {
protected:
    // Warnings that name a key or a list.
    int LinesAbout(const std::string& what) const { return CountLog(what); }
};

// Counters on load: what the store holds, what the counter reads, and whether a line says so.
TEST_F(HandEditedSave, CountersAreClampedAndOtherKindsReadWithALogLine) {
    struct Case {
        const char* name;
        std::string records;
        std::function<int(GameData&)> read;
        int expected;
        const char* logged;  // text of the one log line, or empty for none
    };
    const int topLevel = static_cast<int>(GameData::instance()->levelExperienceDatas.size());
    const Case cases[] = {
        {"cash as a text that is a number", record("s", key("coin.value"), "5000"),
         [](GameData& d) { return d.coin.value(); }, 5000, "\"[GameData] coin.value\" holds a text instead of"},
        {"cash as a text that is no number", record("s", key("coin.value"), "lots"),
         [](GameData& d) { return d.coin.value(); }, 1000, "\"[GameData] coin.value\" holds a text that is no number"},
        {"oil as a real", record("f", key("oil.value"), "12.75"), [](GameData& d) { return d.oil.value(); }, 12,
         "\"[GameData] oil.value\" holds a real number instead of"},
        {"negative experience", record("i", key("experience.value"), "-10"),
         [](GameData& d) { return d.experience.value(); }, 0, "\"[GameData] experience.value\" holds -10 outside"},
        {"level past the experience table", record("i", key("level.value"), "99"),
         [](GameData& d) { return d.level.value(); }, topLevel, "\"[GameData] level.value\" holds 99 outside"},
        {"level past 32 bits", record("i", key("level.value"), "5000000000"),
         [](GameData& d) { return d.level.value(); }, topLevel, "past 32 bits"},
        {"level 0", record("i", key("level.value"), "0"), [](GameData& d) { return d.level.value(); }, 1,
         "\"[GameData] level.value\" holds 0 outside"},
        {"negative session count", record("i", key("session"), "-5"), [](GameData& d) { return d.session; }, 1,
         "\"[GameData] session\" holds -5 outside"},
        {"a whole level in range", record("i", key("level.value"), "7"), [](GameData& d) { return d.level.value(); }, 7,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        WriteStore(c.records);
        data->Load();
        EXPECT_EQ(c.read(*data), c.expected);
        if (*c.logged) EXPECT_EQ(LinesAbout(c.logged), 1);
        else EXPECT_TRUE(warnings.empty());
    }
}

// A store edited by hand with huge list counts and absurd values: the load reads what the lists can
// hold, clamps every value, and names each with one line.
TEST_F(HandEditedSave, HugeCountsAndAbsurdValuesAreBoundedWithOneLineEach) {
    WriteStore(record("i", key("purchaseMotorbikes.Count"), "2147483647") +
               record("i", key("purchaseMotorbikes.0.ID"), "3") +
               record("i", key("purchaseMotorbikes.0.decals.Count"), "1000000") +
               record("i", key("purchaseMotorbikes.0.decals.0.decalID"), "2") +
               record("i", key("purchaseMotorbikes.0.decals.1.decalID"), "9") +
               record("i", key("purchaseMotorbikes.0.decals.2.decalID"), "-4") +
               record("i", key("purchaseMotorbikes.0.decals.3.decalID"), "2") +
               record("i", key("purchaseRiders.Count"), "1000000") + record("i", key("purchaseSuits.Count"), "-7") +
               record("i", key("numLevelUnlock"), "-3") + record("i", key("lastLevelUnlock"), "999") +
               record("f", "[GameSetting] BGM", "1e30") + record("i", key("oil.value"), "12"));
    warnings.clear();
    GameSetting::instance()->Load();
    data->Load();

    const std::size_t bikes = data->motorbikeDatas.size();
    EXPECT_EQ(LinesAbout("\"[GameData] purchaseMotorbikes.Count\" holds 2147483647 outside 0.." + std::to_string(bikes)),
              1);
    EXPECT_EQ(LinesAbout(std::to_string(bikes - 1) + " saved bike(s) not in the catalogue are dropped"), 1);
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 1u);
    EXPECT_EQ(data->_purchaseMotorbikes[0].ID, 3);
    const int shop = data->DecalLimitOf(data->_purchaseMotorbikes[0]);
    EXPECT_EQ(LinesAbout("purchaseMotorbikes.0.decals.Count\" holds 1000000 outside 0.." + std::to_string(shop)), 1);
    EXPECT_EQ(data->_purchaseMotorbikes[0].decals, (std::vector<int>{0, 2}));
    EXPECT_EQ(LinesAbout("bike 3: 2 saved decal(s) outside its shop table"), 1);

    EXPECT_EQ(LinesAbout("\"[GameData] purchaseRiders.Count\" holds 1000000 outside 0.." +
                         std::to_string(data->riderDatas.size())),
              1);
    ASSERT_EQ(data->_purchaseRiders.size(), 1u);
    EXPECT_EQ(data->_purchaseRiders[0].ID, data->DEFAULT_RIDER_ID);
    EXPECT_EQ(LinesAbout("\"[GameData] purchaseSuits.Count\" holds -7 outside"), 1);
    ASSERT_EQ(data->_purchaseSuits.size(), 1u);

    EXPECT_EQ(data->numLevelUnlock, 1);
    EXPECT_EQ(LinesAbout("\"[GameData] numLevelUnlock\" holds -3 outside"), 1);
    EXPECT_EQ(data->lastLevelUnlock, 50);
    EXPECT_EQ(LinesAbout("\"[GameData] lastLevelUnlock\" holds 999 outside"), 1);
    EXPECT_FLOAT_EQ(GameSetting::instance()->BGM(), 1.0f);
    EXPECT_EQ(LinesAbout("\"[GameSetting] BGM\" holds 1e+30 outside"), 1);
    EXPECT_EQ(data->oil.value(), 12);  // the rest is read

    // Saving writes the bounded state back.
    data->Save();
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(PlayerPrefs::GetInt(key("purchaseMotorbikes.Count")), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(key("purchaseMotorbikes.0.decals.Count")), 2);
}

// Many saved decal records: the load reads the shop table's worth and checks them in one pass.
TEST_F(HandEditedSave, AHundredThousandDecalsReadOnlyTheShopTable) {
    std::string records = record("i", key("purchaseMotorbikes.Count"), "1") + record("i", key("purchaseMotorbikes.0.ID"), "2") +
                          record("i", key("purchaseMotorbikes.0.decals.Count"), "100000");
    for (int i = 0; i < 100000; ++i)
        records += record("i", key("purchaseMotorbikes.0.decals." + std::to_string(i) + ".decalID"), std::to_string(i % 7));
    WriteStore(records);
    warnings.clear();
    data->Load();
    ASSERT_EQ(data->_purchaseMotorbikes.size(), 1u);
    const int shop = data->DecalLimitOf(data->_purchaseMotorbikes[0]);
    std::vector<int> expected;
    for (int d = 0; d < shop && d < 7; ++d) expected.push_back(d);
    EXPECT_EQ(data->_purchaseMotorbikes[0].decals, expected);
    EXPECT_EQ(LinesAbout("decals.Count\" holds 100000 outside"), 1);
    EXPECT_LE(warnings.size(), 3u);
}

// A quit asked for while the state loads (SIGTERM) ends the load; nothing half-read is saved.
TEST_F(HandEditedSave, AQuitDuringTheLoadStopsItAndSavesNothing) {
    WriteStore(record("i", key("coin.value"), "4321") + record("i", key("session"), "8"));
    const std::string before = readFile(file("QuilPlayerPrefs.dat"));
    engine::Application::Quit();
    data->Load();
    engine::Application::ResetForNewRun();
    EXPECT_FALSE(data->loaded());
    EXPECT_EQ(CountLog("quit during the load"), 1);
    data->Save();
    EXPECT_EQ(readFile(file("QuilPlayerPrefs.dat")), before);
}

// A factory reset starts the next tournament at the first one and forgets the rating prompts.
TEST_F(HandEditedSave, AFactoryResetAlsoForgetsTheTournamentAndTheRatingPrompts) {
    data->Load();
    TournamentGameData* tournaments = TournamentGameData::Instance();
    ASSERT_GT(tournaments->tournamentGroups.size(), 2u);
    tournaments->easyData.currentTournamentIndex = 2;
    tournaments->easyData.currentTournamentRoundIndex = 1;
    tournaments->tournamentGroups[0].rounds[0].state = TournamentRoundData::RoundState::COMPLETED;
    tournaments->SaveData();
    platform::PlayerPrefs::SetString(VeskManager::RATE_STATE_KEY, "3|12");
    platform::PlayerPrefs::Save();

    data->ResetFactory();

    EXPECT_FALSE(platform::PlayerPrefs::HasKey(TournamentGameData::DATA_KEY));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(VeskManager::RATE_STATE_KEY));
    // What the tournament start reads afterwards (the controller's load).
    tournaments->LoadData();
    EXPECT_EQ(tournaments->easyData.currentTournamentIndex, 0);
    EXPECT_EQ(tournaments->Round(), 1);
    EXPECT_EQ(tournaments->Level(), 1);
    for (const auto& t : tournaments->tournamentGroups)
        for (const auto& round : t.rounds) EXPECT_EQ(round.state, TournamentRoundData::RoundState::NOT_COMPLETED);
    platform::PlayerPrefs::Reload();
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(TournamentGameData::DATA_KEY));
}

}  // namespace
