// The analytics facade, read back from the JSON lines the desktop backend writes.
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "services/AppEventTracker.h"
#include "services/Tracker.h"
#include "services/TrackerController.h"
#include "support/AnalyticsCapture.h"
#include "support/RaceFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <fstream>

#include <filesystem>
#include <functional>
#include <memory>

using namespace Analytics;
using testsupport::AnalyticsCapture;

namespace {

// The tests send through the static facade and read back what the capture collected. The facade
// takes level and balance from the GameData instance, which is why the fixture puts its own in
// place first.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<GameData>();
        // This value turns up as level=3 or level_map=3 in many of the expected texts, although
        // the calls do not pass it.
        data->numLevelUnlock = 3;
        // The instance is a plain pointer to an object the fixture owns. Tests change data
        // directly, for example its coins, and the facade sees the change.
        GameData::AllocInstance(data.get());
    }
    engine::testing::TestWorld world;
    std::unique_ptr<GameData> data;
};

TEST_F(AnalyticsTest, EachEventKindWithItsNameAndParametersInOrder) {
    AnalyticsCapture capture(world);
    // An expected text is the event name followed by its key=value pairs in sending order, joined
    // with "|". One call may produce more than one event.
    struct Case {
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // A click and a cash change are each sent in two shapes, so those cases expect two lines.
    // Durations are rounded to two decimals: 2.346 becomes 2.35 and 0 becomes 0.00. A value of 0
    // is still sent, as the free decal shows.
    const Case cases[] = {
        {[] { AppEventTracker::PushEvent_ClickButton("lobby", "setting"); },
         {"click_button|level=3|position=lobby|button_name=setting",
          "ui_track|action_name=_click|placement=lobby|action_type=_action|button_name=setting"}},
        {[] { AppEventTracker::PushEvent_Cash(Feature_CASH::TYPE::_out, 250, "garage", "shop"); },
         {"cash|type=_out|position=garage|level=3|cost=250",
          "soft_currency|value=250|group_placement=shop|placement=garage|action_type=_action|currency=_cash|action_name=_out"}},
        {[] { AppEventTracker::PushEvent_Loading(Feature_LOADING_SCREEN::ACTION_NAME::_finish, 2.346f); },
         {"loading_screen|action_name=_finish|duration=2.35"}},
        {[] { AppEventTracker::PushEvent_Loading(Feature_LOADING_SCREEN::ACTION_NAME::_start, 0); },
         {"loading_screen|action_name=_start|duration=0.00"}},
        {[] { AppEventTracker::PushEvent_ChestReward("500", false); },
         {"chestreward|value=500|action_type=_ads|level=3"}},
        {[] { AppEventTracker::PushEvent_UnlockDecal(true, 4, 2, 900); },
         {"unlock_decal|item_id=4|decal_id=2|unlock_type=_cash|level=3|value=900"}},
        {[] { AppEventTracker::PushEvent_UnlockDecal(false, 4, 1, 0); },
         {"unlock_decal|item_id=4|decal_id=1|unlock_type=_chest_reward|level=3|value=0"}},
        {[] { AppEventTracker::PushEvent_ShopRecom("1200", "3000"); },
         {"shop_recommend|level_map=3|soft_currency=1200|item_value=3000"}},
        {[] {
             // The caller passes only the two ratings and the choices; level_map is filled in from
             // the game data.
             AppEventTracker::PushEvent_PopupRecom("480", "520", Feature_POPUP_RECOMMEND::ACTION_TYPE::_click,
                                                   Feature_POPUP_RECOMMEND::POPUP_TYPE::_upgrade,
                                                   Feature_POPUP_RECOMMEND::ACTION_NAME::_play_anyway);
         },
         {"popup_recommend|level_map=3|PR_user=480|PR_opponent=520|action_type=_click|popup_type=_upgrade|action_name=_play_anyway"}},
        {[] {
             // The item type and unlock type are sent under their enumerator names, and a cost of
             // 0 is kept in the event.
             AppEventTracker::PushEvent_UnlockItem(AppEventTracker::ItemType::helmet, 7,
                                                   AppEventTracker::UnlockType::daily_reward, 0);
         },
         {"unlock_item|item_type=helmet|item_id=7|level=3|unlock_type=daily_reward|cost=0"}},
        {[] { AppEventTracker::PushEvent_SelectItem(AppEventTracker::ItemType::suit, 2); },
         {"select_item|item_type=suit|item_id=2|level=3"}},
        {[] { AppEventTracker::PushEvent("custom_event"); }, {"custom_event"}},
        {[] { AppEventTracker::PushEvent_EntryClick("season"); }, {"click_season|level=1"}},
        {[] { AppEventTracker::LogEventML(ML_EVENT_TYPE::feature_selecterd_level_fail_01); },
         {"feature_selecterd_level_fail_01"}},
    };
    std::size_t seen = 0;
    for (const auto& c : cases) {
        c.send();
        const auto texts = capture.EventTexts();
        // Asserted, not just expected, because the loop below indexes the texts up to this size.
        // The capture keeps growing, so seen marks where the current case begins.
        ASSERT_EQ(texts.size(), seen + c.expected.size()) << c.expected[0];
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(texts[seen + i], c.expected[i]);
        seen = texts.size();
    }
}

TEST_F(AnalyticsTest, LevelEventsLeaveOutAnUnsetResultAndSendZeroes) {
    AnalyticsCapture capture(world);
    // RESULT::NONE means there is no result and drops the key. The zeroes are real measurements
    // and must arrive as "0", so a filter on empty-looking values would lose data here.
    AppEventTracker::PushEvent_Level("amateur", 5, 1, 0, 0, 0, Feature_LEVEL_STATUS::ACTION_NAME::_quit,
                                     Feature_LEVEL_STATUS::RESULT::NONE, "classic", 0);
    const auto events = capture.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "level_status");
    EXPECT_FALSE(events[0]["parameters"].contains("result"));
    EXPECT_EQ(events[0]["parameters"]["position"], "0");
    EXPECT_EQ(events[0]["parameters"]["duration"], "0");
    EXPECT_EQ(events[0]["parameters"]["speed"], "0");
    EXPECT_EQ(events[0]["parameters"]["action_name"], "_quit");
    EXPECT_EQ(events[1]["name"], "level_track");
    EXPECT_FALSE(events[1]["parameters"].contains("result"));
    // The two events name the same moment differently: _quit in level_status becomes _surrender
    // with the type _end in level_track.
    EXPECT_EQ(events[1]["parameters"]["action_name"], "_surrender");
    EXPECT_EQ(events[1]["parameters"]["action_type"], "_end");
    EXPECT_EQ(events[1]["parameters"]["die"], "0");
}

TEST_F(AnalyticsTest, LevelResultsCrossOverToTheTrackEnumeration) {
    AnalyticsCapture capture(world);
    // One call fills both events. The 61.5 is the duration and the final 181 the speed.
    AppEventTracker::PushEvent_Level("amateur", 5, 1, 1, 61.5f, 2, Feature_LEVEL_STATUS::ACTION_NAME::_finish,
                                     Feature_LEVEL_STATUS::RESULT::_win, "classic", 181);
    const auto events = capture.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["parameters"]["result"], "_win");
    EXPECT_EQ(events[0]["parameters"]["duration"], "61.5");
    // The two result enumerations give _win different numbers, 2 and 1, so the value has to be
    // mapped; a plain cast would not arrive at _win.
    EXPECT_EQ(events[1]["parameters"]["result"], "_win");
    EXPECT_EQ(events[1]["parameters"]["action_name"], "_end");
    // level_status keeps its own field order; with no race running and no bike selected the top
    // speed and the player's power are left out.
    std::vector<std::string> keys;
    // Collects the keys in the order they were written, so moving a field in the record fails the
    // test even when its value is right.
    for (auto& [key, value] : events[0]["parameters"].items()) keys.push_back(key);
    const std::vector<std::string> order = {"position", "upgrade_level", "speed", "result", "level", "action_name",
                                            "duration", "mode_campaign", "item_id", "level_map", "crash", "mode",
                                            "PR_opponent"};
    EXPECT_EQ(keys, order);
}

TEST_F(AnalyticsTest, TournamentRacesReportOnlyThroughKnockoutMode) {
    AnalyticsCapture capture(world);
    // In a tournament the three level calls below send nothing, and only the knockout call gets
    // through. The race type sits on a shared instance, so it is set back before the campaign
    // check.
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    AppEventTracker::PushEvent_Level_Intro(true, 4);
    AppEventTracker::PushEvent_Level_Progress(1, 4);
    AppEventTracker::PushEvent_Level("amateur", 4, 1, 1, 60, 0, Feature_LEVEL_STATUS::ACTION_NAME::_finish,
                                     Feature_LEVEL_STATUS::RESULT::_win, "knockout", 100);
    AppEventTracker::PushEvent_Knockout(Feature_KNOCKOUT_MODE::ACTION_NAME::_finish,
                                        Feature_KNOCKOUT_MODE::RESULT::_lose, 7, 2);
    const auto events = capture.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "knockout_mode");
    EXPECT_EQ(events[0]["parameters"]["action_name"], "_finish");
    EXPECT_EQ(events[0]["parameters"]["result"], "_lose");
    EXPECT_EQ(events[0]["parameters"]["position"], "7");
    EXPECT_EQ(events[0]["parameters"]["map"], "_1");         // round 1
    EXPECT_EQ(events[0]["parameters"]["tournament"], "1");   // the first tournament, first loop
    EXPECT_EQ(events[0]["parameters"]["crash"], "2");
    GamePlaying::instance()->raceType = GameData::RaceType::Campaign;

    AppEventTracker::PushEvent_Level_Intro(false, 4);
    // One knockout event from before plus two from the campaign intro makes three, which shows the
    // level calls are open again.
    EXPECT_EQ(capture.Events().size(), 3u);
}

TEST_F(AnalyticsTest, BeforeReadyRecordsAreDroppedAndPropertiesWaitForReady) {
    // Before the backend is ready three things can happen: facade records are dropped, user
    // properties are held with their latest value, and a direct event such as select_item goes out
    // at once.
    AnalyticsCapture capture(world, /*ready=*/false);
    AppEventTracker::PushEvent_ClickButton("lobby", "race");
    // The balance is set before the cash call because that call takes it over as a property. The
    // cash event itself is lost, yet its balance of 100 arrives later.
    data->coin.value(100);
    AppEventTracker::PushEvent_Cash(Feature_CASH::TYPE::_in, 100, "finish_game", "reward");
    AppEventTracker::PushUserProperty_Level(3);
    AppEventTracker::PushUserDefaults();
    AppEventTracker::PushUserProperty_Internet(true);  // the last value of a property wins
    AppEventTracker::PushEvent_SelectItem(AppEventTracker::ItemType::moto, 1);  // direct: not held back
    EXPECT_FALSE(Tracker::IsReady());
    EXPECT_EQ(capture.EventTexts(), (std::vector<std::string>{"select_item|item_type=moto|item_id=1|level=3"}));
    EXPECT_TRUE(capture.Properties().empty());

    int readyCalls = 0;
    // Subscribed before MakeReady, so the single call counted below comes from the change to
    // ready.
    Tracker::OnBackendReady().Add([&] { ++readyCalls; });
    capture.MakeReady();
    EXPECT_TRUE(Tracker::IsReady());
    EXPECT_EQ(readyCalls, 1);
    const auto properties = capture.Properties();
    // A property pushed more than once while waiting is sent as one entry, so the pushes above
    // leave three, in this order.
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0]["name"], "soft_currency_current");
    EXPECT_EQ(properties[0]["value"], "100");
    EXPECT_EQ(properties[1]["name"], "unlock_level");
    EXPECT_EQ(properties[1]["value"], "3");
    EXPECT_EQ(properties[2]["name"], "status_internet");
    EXPECT_EQ(properties[2]["value"], "1");

    // Ready: the next cash event carries the balance of the moment.
    data->coin.value(175);
    AppEventTracker::PushEvent_Cash(Feature_CASH::TYPE::_in, 75, "daily", "reward");
    // One direct event from before ready plus the two shapes of a cash change gives three.
    EXPECT_EQ(capture.Events().size(), 3u);
    EXPECT_EQ(capture.Properties().back()["value"], "175");
}

TEST_F(AnalyticsTest, AnUnavailableBackendStaysNotReadyWithTwoLogLines) {
    // The log capture has to exist first, since the lines it looks for are written while the
    // analytics capture is being built.
    engine::testing::LogCapture log;
    // The capture is asked to be ready, but the failed dependency status wins and the tracker
    // stays closed.
    AnalyticsCapture capture(world, true, platform::DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(Tracker::IsReady());
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_TRUE(log.Contains("remote configuration"));
    AppEventTracker::PushEvent_ClickButton("lobby", "race");
    EXPECT_TRUE(capture.Events().empty());
}

TEST_F(AnalyticsTest, DeviceProperties) {
    AnalyticsCapture capture(world);
    AppEventTracker::PushUserPropertiesDevice();
    const auto properties = capture.Properties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0]["name"], "device_ram");
    // The values come from the machine running the test, so only bounds are checked. The
    // conversion also throws on text that does not begin with a number.
    EXPECT_GT(std::stoi(properties[0]["value"].get<std::string>()), 0);
    EXPECT_EQ(properties[1]["name"], "device_chip");
    EXPECT_FALSE(properties[1]["value"].get<std::string>().empty());
    EXPECT_EQ(properties[2]["name"], "device_capacity");
    EXPECT_GE(std::stoi(properties[2]["value"].get<std::string>()), 0);
}

TEST_F(AnalyticsTest, ASecondControllerRemovesItself) {
    AnalyticsCapture capture(world);
    // Read before the second controller is added, so the comparison below can tell whether the
    // newcomer took over the instance.
    TrackerController* first = TrackerController::Instance();
    auto* go = engine::GameObject::Create("Second");
    go->AddComponent<TrackerController>();
    world.Step();
    EXPECT_EQ(TrackerController::Instance(), first);
    // The whole game object goes, not just its component, and one frame is enough for that.
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

TEST_F(AnalyticsTest, AFailingWriteIsLoggedOnceAndTheGameGoesOn) {
    AnalyticsCapture capture(world);
    // Point the backend at a folder that cannot hold the file.
    platform::JsonLinesAnalyticsBackend::Options options;
    // Neither folder of this path exists, so opening the file fails.
    options.folder = capture.folder() + "/missing/deeper";
    auto broken = std::make_shared<platform::JsonLinesAnalyticsBackend>(options);
    // Replaces the capture's backend, so the facade now writes to the broken one.
    platform::AnalyticsBackend::SetInstance(broken);
    engine::testing::LogCapture log;
    // Five clicks give ten records, as each click is sent in two shapes, yet the failure may be
    // logged only once.
    for (int i = 0; i < 5; ++i) AppEventTracker::PushEvent_ClickButton("lobby", "race");
    broken->Flush();
    world.Step();
    EXPECT_EQ(log.Count("cannot write"), 1);
    EXPECT_FALSE(std::filesystem::exists(broken->filePath()));
}

// Across runs the file stays under its cap: a full file becomes the one older file, whose own older
// lines are let go.
TEST(AnalyticsFile, AFullFileIsRotatedKeepingOneOlderFile) {
    engine::testing::TestWorld world;
    const std::string folder = world.dataDir() + "/rotation";
    std::filesystem::create_directories(folder);
    platform::JsonLinesAnalyticsBackend::Options options;
    options.folder = folder;
    options.rotateBytes = 2000;
    // Drops whatever job the backend hands over, so writing rests on the explicit Flush calls and
    // the sizes do not depend on timing.
    options.executor = [](std::function<void()>) {};
    // Counts the lines that are not empty; a file that cannot be opened counts as zero.
    auto lines = [](const std::string& path) {
        std::ifstream in(path);
        int n = 0;
        for (std::string text; std::getline(in, text);) n += text.empty() ? 0 : 1;
        return n;
    };
    std::string path;
    // Each pass builds a new backend on the same folder and destroys it at the end, like one run
    // of the game after another. Over four runs 48 events and four user lines are written.
    for (int run = 0; run < 4; ++run) {
        platform::JsonLinesAnalyticsBackend backend(options);
        path = backend.filePath();
        backend.SetUserId("player-" + std::to_string(run));
        for (int i = 0; i < 12; ++i) {
            backend.LogEvent("click_button", {{"position", "lobby"}, {"button_name", "race"}});
            // Flushing after each event keeps the writes small, so the file passes its cap by
            // little before it is rotated.
            backend.Flush();
        }
        // The 200 bytes allow for the write that goes past the cap of 2000.
        EXPECT_LE(std::filesystem::file_size(path), options.rotateBytes + 200) << run;
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), options.rotateBytes + 200);
    EXPECT_GT(lines(path) + lines(path + ".1"), 0);
    // The newest file starts with whatever came after the last rotation; the user line of the last
    // run is in one of the two.
    std::ifstream newest(path), older(path + ".1");
    std::stringstream both;
    // The older file goes first to keep the order of time. This also matters for the stream:
    // inserting an empty buffer sets its fail bit, which does no harm when the possibly empty
    // newest file comes last.
    both << older.rdbuf() << newest.rdbuf();
    EXPECT_NE(both.str().find("\"value\":\"player-3\""), std::string::npos);
}

TEST(AnalyticsRecords, FieldsSetAndUnset) {
    // Scratch lists shared by the first two blocks. Their size says nothing about the record:
    // count tells how many entries are valid, and those behind it may be left from an earlier
    // record.
    std::vector<std::string> names(4), values(4);
    {
        FieldWriter w(names, values);
        Feature_SESSION_START{}.Fields(w);
        // The event name itself takes the first slot, so a record with no fields set counts one.
        EXPECT_EQ(w.count(), 1);
        EXPECT_EQ(values[0], "session_start");
    }
    {
        FieldWriter w(names, values);
        Feature_CASH cash;
        // The text "NONE" is treated as no value, so only the event name and the cost remain and
        // the count is two.
        cash.position = "NONE";  // read like an unset field
        cash.cost = "";           // an empty text is still sent
        cash.Fields(w);
        ASSERT_EQ(w.count(), 2);
        EXPECT_EQ(names[1], "cost");
        EXPECT_EQ(values[1], "");
    }
    {
        // More fields than the scratch lists hold at first: they grow.
        std::vector<std::string> n(2), v(2);
        // Starts with two slots for five entries, the event name and four fields, so the writer
        // has to enlarge both lists.
        FieldWriter w(n, v);
        Feature_LEVEL_TRACK track;
        track.level = "1";
        track.mode = "m";
        track.speed = "3";
        track.action_name = Feature_LEVEL_TRACK::ACTION_NAME::_end;
        track.Fields(w);
        EXPECT_EQ(w.count(), 5);
        // The speed was assigned before the action name but comes out last: the record's own order
        // decides, not the order of assignment.
        EXPECT_EQ(n.back(), "speed");
    }
}

TEST(AnalyticsRecords, TheTwoResultEnumerationsAreNumberedTheOtherWayRound) {
    // Pins the numbers themselves, because the conversion between the two enumerations exists only
    // on account of this difference.
    EXPECT_EQ(static_cast<int>(Feature_LEVEL_STATUS::RESULT::_win), 2);
    EXPECT_EQ(static_cast<int>(Feature_LEVEL_TRACK::RESULT::_win), 1);
    EXPECT_EQ(AppEventTracker::GetLevelTrackResultType(Feature_LEVEL_STATUS::RESULT::_lose),
              Feature_LEVEL_TRACK::RESULT::_lose);
    // Each expected text is the level_track action name, a slash and its action type. Several
    // actions can share a type, as _finish and _quit both give _end, and NONE stays NONE on both
    // sides.
    const std::pair<Feature_LEVEL_STATUS::ACTION_NAME, const char*> cases[] = {
        {Feature_LEVEL_STATUS::ACTION_NAME::_finish, "_end/_end"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_quit, "_surrender/_end"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_restart, "_revive/_action"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_start, "_start/_start"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_cutscrene_start, "_cutscrene_start/_cutscrene"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_cutscrene_end, "_cutscrene_end/_cutscrene"},
        {Feature_LEVEL_STATUS::ACTION_NAME::_check_point, "_check_point/_check_point"},
        {Feature_LEVEL_STATUS::ACTION_NAME::NONE, "NONE/NONE"},
    };
    for (const auto& [action, expected] : cases) {
        const std::string text = std::string(Feature_LEVEL_TRACK::Name(AppEventTracker::GetLevelTrackActionName(action))) +
                                 "/" + Feature_LEVEL_TRACK::Name(AppEventTracker::GetLevelTrackActionType(action));
        EXPECT_EQ(text, expected);
    }
}

}  // namespace

namespace {

// The league a race reports as its campaign: the chapter of a campaign level, the tournament in a
// tournament.
TEST(LeagueName, ChapterOfTheLevelOrTheTournament) {
    engine::testing::TestWorld world;
    // Tracks count from 0. The first chapter covers 0 to 6 and the second begins at 7. From 42 on
    // the tested tracks fall back to the first chapter and do not wrap round: 49 modulo 42 would
    // be 7 and give "MOTO TORNADO".
    const std::pair<int, const char*> campaign[] = {
        {0, "SUPREME CIRCUIT"}, {6, "SUPREME CIRCUIT"}, {7, "MOTO TORNADO"}, {30, "SUPER CHALLENGE"},
        {42, "SUPREME CIRCUIT"}, {49, "SUPREME CIRCUIT"}, {75, "SUPREME CIRCUIT"}};
    for (const auto& [track, name] : campaign)
        EXPECT_EQ(VeskManager::LeagueName(GameData::RaceType::Campaign, track), name) << track;
    // Track 41 sits directly before that fall-back and still has a chapter of its own.
    EXPECT_EQ(VeskManager::LeagueName(GameData::RaceType::Campaign, 41), "GLORY SUMMIT");
    // The number is read from the live tournament data, so the expectation holds whatever level
    // that data is at.
    EXPECT_EQ(VeskManager::LeagueName(GameData::RaceType::Tournament, 0),
              "TOURNAMENT " + std::to_string(TournamentGameData::Instance()->Level()));
    // Practice belongs to no league and gives an empty name.
    EXPECT_EQ(VeskManager::LeagueName(GameData::RaceType::Practice, 3), "");
}

// A campaign race set up by the race manager reports its chapter in "mode_campaign".
TEST(LeagueName, TheLevelStartEventNamesTheChapter) {
    racefixture::Options options;
    // Level 9 is track 8 when counted from 0, which falls into the chapter that begins at track 7.
    options.level = 9;
    racefixture::RaceFixture race(options);
    // Built on the race's own world and before Load, since the start events are sent during
    // loading.
    AnalyticsCapture analytics(race.world());
    VeskManager* vesk = VeskManager::Instance.get();
    // Created only when no instance exists, so the test works whether or not the race fixture
    // brought one.
    if (!vesk) vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    vesk->currentTrackID = options.level - 1;
    // Emptied so that the name checked below can only have been set by loading the race.
    vesk->currentLeague.clear();
    ASSERT_TRUE(race.Load());
    EXPECT_EQ(vesk->currentLeague, "MOTO TORNADO");
    bool status = false, track = false;
    for (const auto& event : analytics.Events()) {
        const auto& p = event["parameters"];
        // Events without these keys are skipped before being indexed, because reading a key that
        // is absent from a constant JSON object is not allowed.
        if (!p.contains("action_name") || !p.contains("mode_campaign")) continue;
        // Both start events must carry the chapter, so each has its own flag. If a start event
        // came twice, the later one would decide.
        if (event["name"] == "level_status" && p["action_name"] == "_start") status = p["mode_campaign"] == "MOTO TORNADO";
        if (event["name"] == "level_track" && p["action_name"] == "_start") track = p["mode_campaign"] == "MOTO TORNADO";
    }
    EXPECT_TRUE(status);
    EXPECT_TRUE(track);
}

}  // namespace
