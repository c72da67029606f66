// The service calls that the game's lower code makes.
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "platform/network/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "services/InternetConnectionManager.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>

namespace {

// These settings are static members, and tests below overwrite some of them (levelRateData,
// lucky_card_start, ai_map_balance), so the checks hold only while this test runs first in the
// process.
TEST(RemoteConfigControl, BuiltInDefaults) {
    EXPECT_EQ(RemoteConfigControl::require_internet, 1);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 1);
    EXPECT_EQ(RemoteConfigControl::levelRateData, "6|12|16");
    EXPECT_EQ(RemoteConfigControl::level_require_internet, 3);
    EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.01f);
    EXPECT_EQ(RemoteConfigControl::inter_per_crash, 1);
    EXPECT_EQ(RemoteConfigControl::inter_crash_max, -1);
    EXPECT_EQ(RemoteConfigControl::lucky_card_start, 3);
    EXPECT_FLOAT_EQ(RemoteConfigControl::respawn_immunitytime, 5);
    EXPECT_EQ(RemoteConfigControl::use_bid_floor, 0);
    EXPECT_EQ(RemoteConfigControl::ai_map_balance,
              "-1.2|-1  -1.4|-1.2  -1.6|-1.4  -1.8|-1.6  -2|-1.8  -2.2|-2  -2.4|-2.2  -2.6|-2.4  -2.8|-2.6");
    // The text above is not parsed by itself: the list stays empty until ParseRateLevelData runs.
    EXPECT_TRUE(RemoteConfigControl::rateLevels.empty());
}

// One bad piece discards the whole list, not just that piece: "6|x" gives 6, 12, 16 and not 6
// alone. An empty text, an empty piece as in "4||8" and a fraction as in "2.5|3" count as bad,
// while a list of any length, such as "20", is kept as it stands.
TEST(RemoteConfigControl, RateLevelsFallBackOnTheFirstBadPiece) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"6|12|16", {6, 12, 16}}, {"3|9", {3, 9}}, {"", {6, 12, 16}}, {"6|x", {6, 12, 16}},
        {"4||8", {6, 12, 16}},    {"20", {20}},    {"2.5|3", {6, 12, 16}},
    };
    for (const auto& [text, levels] : cases) {
        RemoteConfigControl::levelRateData = text;
        RemoteConfigControl::ParseRateLevelData();
        EXPECT_EQ(RemoteConfigControl::rateLevels, levels) << text;
    }
}

// The derived value is one more than the setting but at least 2: 0 and 1 both give 2, 2 gives 3
// and 5 gives 6.
TEST(RemoteConfigControl, LuckyCardStart) {
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {5, 6}};
    for (const auto& [start, derived] : cases) {
        RemoteConfigControl::lucky_card_start = start;
        EXPECT_EQ(RemoteConfigControl::LUCKY_CARD_START(), derived) << start;
    }
}

TEST(RemoteConfigControl, CachedValuesReachTheGameData) {
    engine::testing::TestWorld world;
    // The store is pointed at this world's folder before the load, so values kept in another
    // folder play no part.
    platform::PlayerPrefs::SetFolder(world.dataDir());
    GameData data;
    // Two entries are made beforehand to match the two pairs in the text below; the second pair,
    // "-5|-4", must land in entry 1 as its min and max.
    data.mapAIPositionBalanceDatas.resize(2);
    GameData::AllocInstance(&data);
    RemoteConfigControl::ai_map_balance = "-3|-2  -5|-4";
    RemoteConfigControl control;
    control.LoadCachedData();
    EXPECT_FLOAT_EQ(data.mapAIPositionBalanceDatas[1].upgrade.min, -5);
    EXPECT_FLOAT_EQ(data.mapAIPositionBalanceDatas[1].upgrade.max, -4);
    // Loading also fills the rate levels. The built-in text and the "2.5|3" left by the test above
    // both parse to 6, 12, 16, so the result is the same when this test runs alone.
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{6, 12, 16}));
}

TEST(InternetConnectionManager, ConnectionRuleByLevelAndNetwork) {
    engine::testing::TestWorld world;
    GameData data;
    GameData::AllocInstance(&data);
    using platform::NetworkReachability;
    struct Case {
        int unlocked;
        NetworkReachability network;
        bool has, world;
    };
    // With three levels unlocked the game counts as connected even offline; with four it needs a
    // network, which agrees with the built-in level_require_internet of 3. CanReachToTheWorld
    // ignores the level here: the local network gives false and the carrier network true, even at
    // level 1.
    const Case cases[] = {
        {3, NetworkReachability::NotReachable, true, false},
        {4, NetworkReachability::NotReachable, false, false},
        {4, NetworkReachability::ReachableViaLocalAreaNetwork, true, false},
        {9, NetworkReachability::ReachableViaCarrierDataNetwork, true, true},
        {1, NetworkReachability::ReachableViaCarrierDataNetwork, true, true},
    };
    for (const auto& c : cases) {
        data.numLevelUnlock = c.unlocked;
        platform::Reachability::Set(c.network);
        EXPECT_EQ(InternetConnectionManager::HasInternetConnection(), c.has) << c.unlocked;
        EXPECT_EQ(InternetConnectionManager::CanReachToTheWorld(), c.world) << c.unlocked;
    }
    // The forced network is process-wide, so it is dropped here for the tests that follow.
    platform::Reachability::Clear();
    // Headless runs are pinned to a network unless a test says otherwise.
    EXPECT_EQ(platform::Reachability::Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Settings, FilesOverrideAndSecretsStayMasked) {
    engine::testing::TestWorld world;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Reload reads it.
    std::ofstream(world.dataDir() + "/settings.json")
        << R"({"values": {"ads.key": "abc123", "ads.count": 4, "ads.on": true}, "secret": ["ads.key"]})";
    platform::Settings::Reload();
    EXPECT_EQ(platform::Settings::GetString("ads.key"), "abc123");
    // Listing a name under "secret" changes only its description; GetString above still returns
    // the real value.
    EXPECT_EQ(platform::Settings::Describe("ads.key"), "(secret)");
    EXPECT_EQ(platform::Settings::GetInt("ads.count"), 4);
    EXPECT_TRUE(platform::Settings::GetBool("ads.on"));
    EXPECT_EQ(platform::Settings::GetInt("missing", 7), 7);
    // A file that does not parse must also drop what the previous one supplied: after the reload
    // "ads.key" is gone rather than kept from the earlier read.
    std::ofstream(world.dataDir() + "/settings.json") << "{broken";
    engine::testing::LogCapture log;
    platform::Settings::Reload();
    EXPECT_FALSE(platform::Settings::Has("ads.key"));
    EXPECT_TRUE(log.Contains("not a JSON object"));
    platform::Settings::Reload();
}

// A settings file whose "values" is a list or a text holds no settings: it is said, not passed over.
TEST(Settings, ValuesThatAreNotAnObjectAreReported) {
    engine::testing::TestWorld world;
    // One value for each wrong JSON kind: a list, a text and a number. The last makes the file
    // {"values": 12}, which is itself a valid object, so only the inner check can report it.
    for (const char* values : {R"(["ads.key", "abc"])", R"("ads.key=abc")", "12"}) {
        SCOPED_TRACE(values);
        std::ofstream(world.dataDir() + "/settings.json") << std::string(R"({"values": )") + values + "}";
        // A new capture in each turn keeps the count below to this reload's messages, so exactly
        // one report is expected per file.
        engine::testing::LogCapture log;
        platform::Settings::Reload();
        EXPECT_FALSE(platform::Settings::Has("ads.key"));
        EXPECT_EQ(log.Count("\"values\" in " + world.dataDir() + "/settings.json is not an object"), 1);
    }
    // The file goes before the last reload, so that the settings held by the process no longer
    // come from it.
    std::filesystem::remove(world.dataDir() + "/settings.json");
    platform::Settings::Reload();
}

}  // namespace
