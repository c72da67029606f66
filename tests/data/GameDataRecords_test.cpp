// Race records, best-lap tables, bike classes and the small look-ups on GameData.
#include "data/GameData.h"
#include "data/StoreFormat.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LapTime = ResultBoard::LapTime;

// The record is built without arguments, so what is read here are the starting values of RaceData
// itself. Helmet 1, lap count 2, AI level -1 and the full player count are the ones that a zeroed
// record would not give.
TEST(RaceData, DefaultsAreThoseOfAFreshRecord) {
    const GameData::RaceData race;
    EXPECT_EQ(race.level, 0);
    EXPECT_EQ(race.helmet, 1);
    EXPECT_EQ(race.star, 0);
    EXPECT_EQ(race.mapID, 0);
    EXPECT_EQ(race.mapType, GameData::MapType::Normal);
    EXPECT_EQ(race.raceMode, GameData::RaceMode::CLASSIC);
    EXPECT_EQ(race.raceRule, GameData::RaceRule::NPC);
    EXPECT_EQ(race.lapCount, 2);
    EXPECT_EQ(race.playerCount, GameData::PLAYER_MAX_COUNT);
    EXPECT_FLOAT_EQ(race.AILevel, -1);
    EXPECT_FALSE(race.postfixForIOS);
    EXPECT_TRUE(race.title.empty() && race.class_.empty() && race.mapName.empty() && race.AIClass.empty());

    const GameData::CampaignData campaign;
    EXPECT_EQ(campaign.lapCount, 2);
    // The six reward fields are checked through one sum, which is 0 when a fresh campaign record
    // pays nothing for any place or for clearing.
    EXPECT_EQ(campaign.rewardExperience + campaign.reward1PositionCoin + campaign.reward2PositionCoin +
                  campaign.reward3PositionCoin + campaign.rewardElsePositionCoin + campaign.rewardClearCoin,
              0);
    // One byte has to be asked for in the declaration; an enum class without a stated type is as
    // large as int.
    EXPECT_EQ(sizeof(GameData::MapType), 1u);
}

// The values are chosen away from the defaults, such as level 40 instead of 0, helmet 4 instead of
// 1 and lap count 4 instead of 2. A field that Copy forgets therefore shows up in the target as
// its untouched default.
GameData::CampaignData sampleRace() {
    GameData::CampaignData r;
    r.title = "GLORY SUMMIT 3";
    r.level = 40;
    r.class_ = "S";
    r.helmet = 4;
    r.star = 2;
    r.power = 800;
    r.powerMin = 680;
    r.mapName = "Osaka Grand Loop";
    r.mapNameBanner = "Osaka by night";
    r.mapID = 13;
    r.mapType = GameData::MapType::Tokyo;
    r.raceMode = GameData::RaceMode::KNOCKOUT;
    r.raceRule = GameData::RaceRule::TimeAttack;
    r.lapCount = 4;
    r.playerCount = 7;
    r.AIClass = "SS";
    r.AILevel = 12.5f;
    r.postfixForIOS = true;
    r.reward1PositionCoin = 999;
    return r;
}

TEST(RaceData, CopyTakesTheRaceFieldsButNotBannerPlatformFlagOrKindFields) {
    const GameData::CampaignData source = sampleRace();
    GameData::CampaignData target;
    // These two are filled before the copy with values the source does not have ("Osaka by night"
    // and 999), so an overwrite would be visible. Copy has to leave them as they are even though
    // both sides are campaign records.
    target.mapNameBanner = "kept banner";
    target.reward1PositionCoin = 5;
    target.Copy(source);

    EXPECT_EQ(target.title, source.title);
    EXPECT_EQ(target.level, 40);
    EXPECT_EQ(target.class_, "S");
    EXPECT_EQ(target.helmet, 4);
    EXPECT_EQ(target.star, 2);
    EXPECT_EQ(target.power, 800);
    EXPECT_EQ(target.powerMin, 680);
    EXPECT_EQ(target.mapName, "Osaka Grand Loop");
    EXPECT_EQ(target.mapID, 13);
    EXPECT_EQ(target.mapType, GameData::MapType::Tokyo);
    EXPECT_EQ(target.raceMode, GameData::RaceMode::KNOCKOUT);
    EXPECT_EQ(target.raceRule, GameData::RaceRule::TimeAttack);
    EXPECT_EQ(target.lapCount, 4);
    EXPECT_EQ(target.playerCount, 7);
    EXPECT_EQ(target.AIClass, "SS");
    EXPECT_FLOAT_EQ(target.AILevel, 12.5f);

    EXPECT_EQ(target.mapNameBanner, "kept banner");
    // The source has this flag set and the target started with it cleared, so false here means
    // that it was not carried over.
    EXPECT_FALSE(target.postfixForIOS);
    EXPECT_EQ(target.reward1PositionCoin, 5);
}

// Reduces a table to its plain times in table order, so that two lists can be compared with one
// EXPECT_EQ. The record flag of the entries does not take part in such a comparison.
std::vector<float> times(const std::vector<LapTime>& list) {
    std::vector<float> out;
    for (const auto& t : list) out.push_back(t.time());
    return out;
}

// Builds a table that is exactly full. The times go in from fast to slow, so each one lands at the
// end and the slowest, 70, holds the tenth place that a newcomer has to beat.
GameData::LapTimeData fullTable() {
    GameData::LapTimeData data;
    for (int i = 1; i <= 10; ++i) data.PutTotalTime(LapTime(60.0f + i));  // 61 .. 70
    return data;
}

TEST(LapTimeData, InsertionKeepsTheTenBest) {
    struct Case {
        const char* what;
        float time;
        int place;
        // The time expected in the tenth place after the insertion. A run of 50 goes in at 0 and
        // moves 61 to 69 down one place, which pushes 70 out and leaves 69 as the last.
        float last;
    };
    // A newcomer has to be strictly faster than an entry to stand before it. A second 70 is
    // therefore turned away with -1, and a second 61 is placed at 1, behind the one that was there
    // first.
    const Case cases[] = {
        {"slower than all", 75.0f, -1, 70.0f},
        {"equal to the tenth", 70.0f, -1, 70.0f},
        {"faster than the tenth", 69.5f, 9, 69.5f},
        {"fastest of all", 50.0f, 0, 69.0f},
        {"equal to the first goes after it", 61.0f, 1, 69.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = fullTable();
        EXPECT_EQ(data.PutTotalTime(LapTime(c.time)), c.place);
        // This has to stop the test on failure, because back() and the index below rely on there
        // being entries.
        ASSERT_EQ(data.totalLapTimes.size(), 10u);
        EXPECT_FLOAT_EQ(data.totalLapTimes.back().time(), c.last);
        auto t = times(data.totalLapTimes);
        // is_sorted accepts equal neighbours, which the tied 61 needs.
        EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
        // A place of -1 means that nothing was inserted. Cast to an unsigned index it would point
        // far outside the list, so the look-up is skipped.
        if (c.place >= 0) {
            EXPECT_FLOAT_EQ(t[static_cast<std::size_t>(c.place)], c.time);
        }
    }
}

TEST(LapTimeData, BestLapsFillFromEmptyAndStoreCopies) {
    GameData::LapTimeData data;
    LapTime lap(30.9f);
    EXPECT_EQ(data.PutBestTime(lap), 0);
    lap.time(10.0f);  // the table keeps its own copy
    EXPECT_FLOAT_EQ(data.bestLapTimes[0].time(), 30.9f);
    EXPECT_TRUE(data.bestLapTimes[0].record);
    EXPECT_EQ(data.PutBestTime(LapTime(30.125f)), 0);
    // 31.0 is slower than both stored laps. While the table is not full such a time is still
    // taken, at the end, so the place returned equals the old size, 2.
    EXPECT_EQ(data.PutBestTime(LapTime(31.0f)), 2);
    EXPECT_EQ(times(data.bestLapTimes), (std::vector<float>{30.125f, 30.9f, 31.0f}));
    // The two lists fill independently: best laps do not appear among the total times.
    EXPECT_TRUE(data.totalLapTimes.empty());
}

// The total times come before the ampersand and the best laps after it, separated by single
// spaces. The times are put in out of order here and come out sorted because insertion sorts them,
// not the writer. An empty record still writes the ampersand, which the reader needs.
TEST(LapTimeData, TextFormWritesBothListsAroundTheAmpersand) {
    GameData::LapTimeData data;
    data.PutTotalTime(LapTime(63.5f));
    data.PutTotalTime(LapTime(61.25f));
    data.PutBestTime(LapTime(30.9f));
    data.PutBestTime(LapTime(30.125f));
    EXPECT_EQ(data.ToSaveString(), "61.25 63.5&30.125 30.9");
    EXPECT_EQ(GameData::LapTimeData{}.ToSaveString(), "&");

    // The times take the save store's number text.
    GameData::LapTimeData odd;
    // One very small and one very large time, to force the exponent form of the number text.
    odd.PutTotalTime(LapTime(0.00001f));
    odd.PutTotalTime(LapTime(1.5e8f));
    EXPECT_EQ(odd.ToSaveString(), StoreFormat::FormatFloat(0.00001f) + " " + StoreFormat::FormatFloat(1.5e8f) + "&");
    // The line above follows the formatter wherever it goes; this one fixes the literal text, so a
    // change of the formatter that would alter saved data fails here.
    EXPECT_EQ(odd.ToSaveString(), "1E-05 1.5E+08&");
    GameData::LapTimeData oddBack;
    oddBack.ParseSaveString(odd.ToSaveString());
    EXPECT_EQ(times(oddBack.totalLapTimes), times(odd.totalLapTimes));

    GameData::LapTimeData back;
    back.ParseSaveString(data.ToSaveString());
    EXPECT_EQ(times(back.totalLapTimes), times(data.totalLapTimes));
    EXPECT_EQ(times(back.bestLapTimes), times(data.bestLapTimes));
}

TEST(LapTimeData, ReadingTheTextForm) {
    struct Case {
        const char* text;
        std::vector<float> total, best;
    };
    // Reading is all or nothing: a missing ampersand or one word that is not a number, on either
    // side, leaves both lists empty. Extra spaces are ignored, and so is whatever follows a second
    // ampersand, as the 99 in the last case shows.
    const Case cases[] = {
        {"61.25 63.5&30.125 30.9", {61.25f, 63.5f}, {30.125f, 30.9f}},
        {"61.25 63.5&", {61.25f, 63.5f}, {}},
        {"61.25 63.5", {}, {}},
        {"", {}, {}},
        {"61.25 fast&30.5", {}, {}},
        {"61.25&30.5 x", {}, {}},
        {"  61.25   63.5 &30.5", {61.25f, 63.5f}, {30.5f}},
        {"70 61&", {70.0f, 61.0f}, {}},  // taken as stored, not sorted
        {"61&30&99", {61.0f}, {30.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameData::LapTimeData data;
        data.PutTotalTime(LapTime(1.0f));  // reading replaces what was there
        data.ParseSaveString(c.text);
        EXPECT_EQ(times(data.totalLapTimes), c.total);
        EXPECT_EQ(times(data.bestLapTimes), c.best);
    }
}

// Campaign, world record and practice times carry their kind in front of the track name, while a
// tournament uses the bare name. The same track thus has separate tables for these kinds.
TEST(LapTimeData, DictionaryKeysByRaceKindInInsertionOrder) {
    GameData data;
    EXPECT_EQ(GameData::LapTimeKey(GameData::RaceType::Campaign, "Dust Raceway"), "Campaign - Dust Raceway");
    EXPECT_EQ(GameData::LapTimeKey(GameData::RaceType::WorldRecord, "Dust Raceway"), "WorldRecord - Dust Raceway");
    EXPECT_EQ(GameData::LapTimeKey(GameData::RaceType::Practice, "Dust Raceway"), "Practice - Dust Raceway");
    EXPECT_EQ(GameData::LapTimeKey(GameData::RaceType::Tournament, "Dust Raceway"), "Dust Raceway");

    data.GetLapTimeData(GameData::RaceType::Practice, "B").PutTotalTime(LapTime(80.0f));
    // Asking for a table is enough to create it, even if no time is put in. The second request for
    // "Practice - B" below finds the existing table, so 80 and 79 end up together and the
    // dictionary has two entries, not three.
    data.GetLapTimeData("A");
    data.GetLapTimeData(GameData::RaceType::Practice, "B").PutTotalTime(LapTime(79.0f));
    ASSERT_EQ(data.lapTimeDatas().size(), 2u);
    EXPECT_EQ(data.lapTimeDatas()[0].first, "Practice - B");
    EXPECT_EQ(data.lapTimeDatas()[0].second.totalLapTimes.size(), 2u);
    EXPECT_EQ(data.lapTimeDatas()[1].first, "A");
}

TEST(BikeClasses, RanksAndTheirTexts) {
    // The look-up is exact about case and falls back to 0, the rank of "C", for text it does not
    // know. A caller cannot tell an unknown class from a real "C" by the rank.
    const std::pair<const char*, int> ranks[] = {{"C", 0}, {"B", 1}, {"A", 2}, {"S", 3}, {"SS", 4},
                                                 {"ss", 0}, {"b", 0}, {"", 0},  {"SSS", 0}};
    for (const auto& [text, rank] : ranks) EXPECT_EQ(GameData::ClassToInt(text), rank) << text;
    const std::pair<int, const char*> texts[] = {{0, "C"}, {1, "B"}, {2, "A"}, {3, "S"}, {4, "SS"}, {7, "C"}, {-1, "C"}};
    for (const auto& [n, text] : texts) EXPECT_EQ(GameData::IntToClass(n), text) << n;
    EXPECT_LT(GameData::ClassCompareTo("B", "SS"), 0);
    EXPECT_GT(GameData::ClassCompareTo("S", "A"), 0);
    // The comparison works on ranks, not on letters: "x" is unknown and counts as 0, the same as
    // "C", so the two are equal.
    EXPECT_EQ(GameData::ClassCompareTo("C", "x"), 0);
}

// Gives each test a new GameData and registers it as the shared instance. RaceData::GetMapBanner
// takes no argument, so the banners it looks through have to be reachable that way; the tests fill
// the lists on data_ themselves.
class GameDataPictures : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::make_unique<GameData>();
        GameData::AllocInstance(data_.get());
    }
    std::unique_ptr<GameData> data_;
};

// The picture is found by name, built from the track number and the number of the map type: track
// 12 with Tokyo, which is 4, asks for "12-4". With no banners at all the result is null, so
// callers have to check it.
TEST_F(GameDataPictures, RaceBannerByTrackAndVariant) {
    GameData::RaceData race;
    race.mapID = 12;
    race.mapType = GameData::MapType::Tokyo;
    EXPECT_EQ(race.GetMapBanner(), nullptr);
    data_->mapBanners = {"1-0", "12-4", "12-5"};
    ASSERT_NE(race.GetMapBanner(), nullptr);
    EXPECT_EQ(*race.GetMapBanner(), "12-4");
    // There is no banner of track 12 for this type, so the first one in the list is used instead
    // of null.
    race.mapType = GameData::MapType::Monza;
    EXPECT_EQ(*race.GetMapBanner(), "1-0");
}

// A level is used as an index and held inside the list: -4 gives the first banner and 49 the last
// of three, the latter with a log line.
TEST_F(GameDataPictures, LevelBannerClampsAndMinimapNeedsAValidTrack) {
    data_->mapBanners = {"b0", "b1", "b2"};
    EXPECT_EQ(*data_->GetMapBanner(-4), "b0");
    EXPECT_EQ(*data_->GetMapBanner(2), "b2");
    engine::testing::LogCapture log;
    EXPECT_EQ(*data_->GetMapBanner(49), "b2");
    EXPECT_TRUE(log.Contains("no map banner for level 49"));

    data_->miniMaps = {"Dust Raceway", "Bali Coastal Circuit"};
    // The minimap is matched by track name, not by position: track 19 is found although its
    // picture is second in a list of two. Track 1 is valid but has no picture here, while 0 and 20
    // are no tracks; null is returned for all three.
    ASSERT_NE(data_->GetMinimapByID(19), nullptr);
    EXPECT_EQ(*data_->GetMinimapByID(19), "Bali Coastal Circuit");
    EXPECT_EQ(data_->GetMinimapByID(1), nullptr);
    EXPECT_EQ(data_->GetMinimapByID(0), nullptr);
    EXPECT_EQ(data_->GetMinimapByID(20), nullptr);
    EXPECT_TRUE(log.Contains("mapID 20 is outside 1..19"));
}

TEST(EventData, SortOrderIsRewardNoneAchieveThenCompleteThenIndex) {
    auto make = [](GameData::EventState s, bool complete, int index) {
        GameData::EventData e;
        e.state = s;
        e.complete = complete;
        e.index = index;
        return e;
    };
    using S = GameData::EventState;
    // The entries are laid out so that each rule has to decide something. Index 9 comes first by
    // its Reward state, 2 and 5 precede 1 because they are complete, and index 0 ends last because
    // its Achieve state outweighs both its completion and its low index.
    std::vector<GameData::EventData> list = {make(S::Achieve, true, 0), make(S::None, false, 1), make(S::None, true, 5),
                                             make(S::Reward, false, 9), make(S::None, true, 2)};
    // SortEventDatas gives a signed result, while std::sort wants a strict "comes before". Testing
    // for less than zero makes equal entries false in both directions, as the algorithm requires.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return GameData::SortEventDatas(a, b) < 0; });
    std::vector<int> order;
    for (const auto& e : list) order.push_back(e.index);
    EXPECT_EQ(order, (std::vector<int>{9, 2, 5, 1, 0}));
}

}  // namespace
