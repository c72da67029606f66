// Remote configuration against the desktop backend's "server" file.
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/RunOnGameThread.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/remoteconfig/RemoteConfigBackend.h"
#include "services/IAAController.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The configuration values are static and survive from one test to the next, so they are set back
// before and after each fixture test. The two parsed lists are emptied as well, because they
// derive from the text values and would still show an earlier parse.
void ResetValues() {
    RemoteConfigControl::require_internet = 1;
    RemoteConfigControl::interstitialAds_Interval = 30;
    RemoteConfigControl::interstitialAds_MinLevel = 1;
    RemoteConfigControl::levelRateData = "6|12|16";
    RemoteConfigControl::level_require_internet = 3;
    RemoteConfigControl::taichi_Threshold = 0.01f;
    RemoteConfigControl::id_Admob_Bidding.clear();
    RemoteConfigControl::inter_per_crash = 1;
    RemoteConfigControl::inter_crash_max = -1;
    RemoteConfigControl::lucky_card_start = 3;
    RemoteConfigControl::ai_map_balance = RemoteConfigControl::DEFAULT_AI_MAP_BALANCE;
    RemoteConfigControl::respawn_immunitytime = 5;
    RemoteConfigControl::use_bid_floor = 0;
    RemoteConfigControl::rateLevels.clear();
    RemoteConfigControl::IdsAdmobBidding.clear();
}

// Drives a whole fetch by hand. Server writes the answer file, InitializeBackend starts the fetch,
// the backend's work piles up in the pending list instead of running on threads, and Deliver runs
// it together with the main-thread queue. Until Deliver is called nothing has changed, so a test
// can look at the state between the two halves.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetValues();
        // The folder is chosen before the wipe, so that the wipe hits this test's own data folder.
        platform::PlayerPrefs::SetFolder(world.dataDir());
        platform::PlayerPrefs::DeleteAll();
        data = std::make_unique<GameData>();
        // Nine records, one for each place the balance text can fill. The parser writes into
        // existing records and does not add any.
        data->mapAIPositionBalanceDatas.resize(9);
        // The fixture keeps ownership through its unique_ptr and hands out a plain pointer, so the
        // data must live as long as the controller may parse into it.
        GameData::AllocInstance(data.get());
        platform::FileRemoteConfigBackend::Options options;
        options.folder = world.dataDir();
        // Replaces the backend's threads: work is only stored, which makes the order of events
        // repeatable.
        options.executor = [this](std::function<void()> work) { pending.push_back(std::move(work)); };
        backend = std::make_shared<platform::FileRemoteConfigBackend>(options);
        // Installed before the controller is created, so that the controller finds this backend
        // from its first frame on.
        platform::RemoteConfigBackend::SetInstance(backend);
        control = engine::GameObject::Create("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
        world.Step();
    }
    void TearDown() override {
        platform::RemoteConfigBackend::SetInstance(nullptr);
        platform::PlayerPrefs::DeleteAll();
        ResetValues();
        // These two flags belong to another class and ResetValues does not touch them. A test that
        // raises one would change how later fetches behave.
        InAppAdvertising::IAAController::DoneInitMAX = false;
        InAppAdvertising::IAAController::DoneLoadAdsBidFloor = false;
    }

    void Server(const std::string& json) {
        // Replaces any earlier answer. The temporary stream closes at the end of the statement, so
        // the text is on disk before a fetch reads it.
        std::ofstream(backend->filePath()) << json;
    }
    // Runs what the backend's threads would: every answer, then the main-thread queue.
    void Deliver() {
        // Handling one answer on the main thread can start further backend work, which lands in
        // the list again, so one pass is not enough.
        for (int round = 0; round < 4; ++round) {
            // The list is moved out before it is run, because a job may append to it and that
            // would invalidate the loop's iterators. The clear gives the moved-from vector a known
            // state.
            auto work = std::move(pending);
            pending.clear();
            for (auto& w : work) w();
            RunOnGameThread::instance()->Drain();
        }
    }

    engine::testing::TestWorld world;
    std::unique_ptr<GameData> data;
    std::shared_ptr<platform::FileRemoteConfigBackend> backend;
    std::vector<std::function<void()>> pending;
    RemoteConfigControl* control = nullptr;
};

TEST_F(RemoteConfigTest, ASuccessfulFetchPutsTheServerValuesInForceAndCachesThem) {
    // The answer mixes values that must be taken with two that must be ignored, levelRateData and
    // inter_per_crash, and leaves out lucky_card_start on purpose.
    Server(R"({"result": "success", "values": {"interstitialAds_Interval": 45, "taichi_Threshold": 0.5,
               "respawn_immunitytime": 3, "use_bid_floor": 1, "inter_crash_max": 4, "levelRateData": "1|2",
               "inter_per_crash": 9, "id_Admob_Bidding": "a | b|", "ai_map_balance": "-3|-2  -5|-4"}})");
    int fetchDone = 0;
    control->OnFetchDone = [&] { ++fetchDone; };
    // Raised before the fetch. With use_bid_floor at 1 in the answer, the bid-floor flag is
    // expected to be up at the end.
    InAppAdvertising::IAAController::DoneInitMAX = true;
    control->InitializeBackend();
    Deliver();
    EXPECT_TRUE(control->isDataFetched);
    EXPECT_EQ(fetchDone, 1);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 45);
    EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.5f);
    EXPECT_FLOAT_EQ(RemoteConfigControl::respawn_immunitytime, 3);
    EXPECT_EQ(RemoteConfigControl::inter_crash_max, 4);
    // Not read after a fetch: the server cannot change these two.
    EXPECT_EQ(RemoteConfigControl::levelRateData, "6|12|16");
    EXPECT_EQ(RemoteConfigControl::inter_per_crash, 1);
    // Not registered and not sent: reads as 0.
    EXPECT_EQ(RemoteConfigControl::lucky_card_start, 0);
    // The result is one more than the stored value but at least 2: 0 + 1 gives 1, which is lifted
    // to 2.
    EXPECT_EQ(RemoteConfigControl::LUCKY_CARD_START(), 2);
    // The text is split at the bars and each piece is trimmed. The bar at the end leaves an empty
    // last piece, which is kept.
    EXPECT_EQ(RemoteConfigControl::IdsAdmobBidding, (std::vector<std::string>{"a", "b", ""}));
    // Two spaces separate the pairs and a bar separates the ends of a pair, so "-3|-2  -5|-4" puts
    // -5 into the minimum of the second record.
    EXPECT_FLOAT_EQ(data->mapAIPositionBalanceDatas[1].upgrade.min, -5);
    EXPECT_TRUE(InAppAdvertising::IAAController::DoneLoadAdsBidFloor);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("interstitialAds_Interval"), 45);
    EXPECT_EQ(platform::PlayerPrefs::GetString("ai_map_balance"), "-3|-2  -5|-4");
    // The fallback of -7 tells a stored 0 from a missing key: the value that read as 0 was itself
    // written to the cache.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("lucky_card_start", -7), 0);
}

TEST_F(RemoteConfigTest, FailuresAndPendingAgainstTheCache) {
    struct Case {
        const char* server;  // nullptr: no server file
        bool cached;
        int interval;
        bool fetched;
    };
    // The cached interval is 50 and the built-in one is 30, so the interval alone shows whether
    // the cache was read. It is read after a failure for "error" or "throttled", when there is no
    // server file and when the file cannot be parsed, but not while the fetch is pending or
    // unanswered.
    const Case cases[] = {
        {nullptr, false, 30, false},                                            // first run offline
        {nullptr, true, 50, false},                                             // offline, cache read
        {R"({"result": "failure", "reason": "throttled", "throttledUntil": 1900000000})", true, 50, false},
        {R"({"result": "failure", "reason": "error"})", true, 50, false},
        {R"({"result": "failure", "reason": "other"})", true, 30, false},       // any other reason: nothing
        {R"({"result": "pending"})", true, 30, false},
        {R"({"result": "silent"})", true, 30, false},                           // never answers
        {"this is not json", true, 50, false},                                  // refused: a failed fetch
    };
    for (const auto& c : cases) {
        ResetValues();
        platform::PlayerPrefs::DeleteAll();
        if (c.cached) platform::PlayerPrefs::SetInt("interstitialAds_Interval", 50);
        // Without this the answer of the previous row would still be there, and a row without a
        // server file would not be offline.
        std::remove(backend->filePath().c_str());
        if (c.server) Server(c.server);
        // All rows share one controller, so a flag left from an earlier fetch must not count for
        // this one.
        control->isDataFetched = false;
        control->InitializeBackend();
        Deliver();
        EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, c.interval) << (c.server ? c.server : "offline");
        EXPECT_EQ(control->isDataFetched, c.fetched);
        // The cache holds no value for this key, and a missing key keeps the built-in 3. That
        // differs from a successful fetch, where a missing value reads as 0.
        EXPECT_EQ(RemoteConfigControl::lucky_card_start, 3);
    }
}

TEST_F(RemoteConfigTest, HostileValuesKeepTheValueInForce) {
    // One character over the limit, the shortest text that is too long.
    const std::string longText(RemoteConfigControl::TEXT_LIMIT + 1, 'x');
    // Seven values are refused, each for its own reason: negative interval, integer too large for
    // an int, number too large for a float, negative time, text for a number, a fraction for a
    // whole number, and text over the limit. Two sound ones are mixed in, to show that values are
    // judged one by one.
    Server(R"({"result": "success", "values": {"interstitialAds_Interval": -5, "interstitialAds_MinLevel": 99999999999,
               "taichi_Threshold": 1e300, "respawn_immunitytime": -1, "require_internet": "many",
               "level_require_internet": 2.5, "lucky_card_start": 7, "inter_crash_max": 3,
               "ai_map_balance": ")" + longText + R"("}})");
    engine::testing::LogCapture log;
    control->InitializeBackend();
    Deliver();
    // Refused values do not turn the fetch into a failed one.
    EXPECT_TRUE(control->isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_MinLevel, 1);
    EXPECT_FLOAT_EQ(RemoteConfigControl::taichi_Threshold, 0.01f);
    EXPECT_FLOAT_EQ(RemoteConfigControl::respawn_immunitytime, 5);
    EXPECT_EQ(RemoteConfigControl::require_internet, 1);
    EXPECT_EQ(RemoteConfigControl::level_require_internet, 3);
    EXPECT_EQ(RemoteConfigControl::ai_map_balance, RemoteConfigControl::DEFAULT_AI_MAP_BALANCE);
    // The sound values of the same answer are taken.
    EXPECT_EQ(RemoteConfigControl::lucky_card_start, 7);
    EXPECT_EQ(RemoteConfigControl::inter_crash_max, 3);
    // At least one log line for each of the seven refused values. Further lines are allowed.
    EXPECT_GE(log.Count("the value in force stays"), 7);
}

// A failed fetch falls back to the cache, whose values pass the same checks as the server's.
TEST_F(RemoteConfigTest, CachedValuesOutOfRangeKeepTheDefaults) {
    // Three bad values and one sound one are planted in the cache, and the failed fetch below is
    // what makes the controller read them.
    platform::PlayerPrefs::SetInt("interstitialAds_Interval", -3600);
    platform::PlayerPrefs::SetFloat("respawn_immunitytime", -5);
    platform::PlayerPrefs::SetString("ai_map_balance", std::string(RemoteConfigControl::TEXT_LIMIT + 1, 'x'));
    platform::PlayerPrefs::SetInt("inter_crash_max", 6);  // a sound one is taken
    Server(R"({"result": "failure", "reason": "error"})");
    engine::testing::LogCapture log;
    control->InitializeBackend();
    Deliver();
    EXPECT_FALSE(control->isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    EXPECT_FLOAT_EQ(RemoteConfigControl::respawn_immunitytime, 5);
    EXPECT_EQ(RemoteConfigControl::ai_map_balance, RemoteConfigControl::DEFAULT_AI_MAP_BALANCE);
    EXPECT_EQ(RemoteConfigControl::inter_crash_max, 6);
    // Exactly the three planted bad values are reported. Keys missing from the cache are not
    // logged as refused.
    EXPECT_EQ(log.Count("the value in force stays"), 3);
}

TEST(RemoteConfigControl, TheLuckyCardStartNeverWraps) {
    const int saved = RemoteConfigControl::lucky_card_start;
    // One is added only where it fits: the largest int stays as it is, the one below it reaches
    // the largest, and the smallest int is lifted to 2. Signed overflow would be undefined
    // behaviour in C++.
    const std::pair<int, int> cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::min(), 2},
                                         {1, 2},
                                         {3, 4}};
    for (const auto& [start, expected] : cases) {
        RemoteConfigControl::lucky_card_start = start;
        EXPECT_EQ(RemoteConfigControl::LUCKY_CARD_START(), expected) << start;
    }
    // This test has no fixture to reset the static value, so it puts the old one back itself.
    RemoteConfigControl::lucky_card_start = saved;
}

TEST_F(RemoteConfigTest, TenBalancePairsFillTheNineGridRecordsAndStop) {
    Server(R"({"result": "success", "values": {"ai_map_balance":
               "-1|0  -2|0  -3|0  -4|0  -5|0  -6|0  -7|0  -8|0  -9|0  -10|0"}})");
    control->InitializeBackend();
    Deliver();
    // The size is still nine, so the tenth pair was dropped instead of adding a record.
    ASSERT_EQ(data->mapAIPositionBalanceDatas.size(), 9u);
    EXPECT_FLOAT_EQ(data->mapAIPositionBalanceDatas[0].upgrade.min, -1);
    // The last record holds -9 from the ninth pair. A -10 here would mean that the tenth pair had
    // overwritten it.
    EXPECT_FLOAT_EQ(data->mapAIPositionBalanceDatas[8].upgrade.min, -9);
}

TEST_F(RemoteConfigTest, TheFetchReachesGameStateOnlyOnTheMainThread) {
    Server(R"({"result": "success", "values": {"interstitialAds_Interval": 12}})");
    control->InitializeBackend();
    // The backend's answers ran, the main-thread queue did not.
    for (int i = 0; i < 3; ++i) {
        auto work = std::move(pending);
        pending.clear();
        for (auto& w : work) w();
    }
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 30);
    Deliver();
    EXPECT_EQ(RemoteConfigControl::interstitialAds_Interval, 12);
}

TEST(RemoteConfigControl, BiddingUnitsAndRateLevelsParse) {
    // An empty text gives no units at all, while a bar at the end gives one empty unit.
    const std::pair<const char*, std::vector<std::string>> bidding[] = {
        {"a | b|", {"a", "b", ""}}, {"", {}}, {"one", {"one"}}};
    for (const auto& [text, units] : bidding) {
        RemoteConfigControl::id_Admob_Bidding = text;
        RemoteConfigControl::ParseIdAdmobBidding();
        EXPECT_EQ(RemoteConfigControl::IdsAdmobBidding, units) << text;
    }
    // One bad piece rejects the whole text, so the valid 4 is dropped with it and the levels fall
    // back to 6, 12 and 16.
    RemoteConfigControl::levelRateData = "4|99999999999";  // a piece that overflows is not a whole number
    RemoteConfigControl::ParseRateLevelData();
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{6, 12, 16}));
    ResetValues();
}

}  // namespace
