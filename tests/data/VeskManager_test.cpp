// The game manager: one per run across scene loads, the campaign list and its unlock pass, the
// rating state, the deferred calls, the bot names, the frame-rate meter, the console gesture, the
// connectivity property, and the creative build's lap count.
#include "PlayerStateFixture.h"

#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "platform/network/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Each test gets a store in its own folder and a Lobby scene whose loading creates a manager, so
// loading it again offers a second one.
class VeskManagerTest : public PlayerStateTest {
protected:
    void SetUp() override {
        PlayerStateTest::SetUp();
        // Comes after the base SetUp, which provides dir, and before data->Load(), so that nothing
        // is read from another folder.
        platform::PlayerPrefs::SetFolder(dir.string());
        engine::SceneManager::RegisterScene("Lobby", [](engine::Scene) {
            engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        });
        data->Load();
    }
    // Loads the Lobby and runs one frame before handing out the manager. Anything the manager
    // reads when it starts, such as the stored rating, must be set before this call.
    VeskManager* Create() {
        engine::SceneManager::LoadScene("Lobby");
        world->Step();
        return VeskManager::Instance.get();
    }
    // Stars of the first levels of the campaign list, in list order.
    void SetStars(std::initializer_list<int> stars) {
        auto& groups = data->campaignGroupDatas;
        for (auto& race : groups[0].amateurs) race.star = -1;
        auto it = stars.begin();
        for (std::size_t i = 0; i < groups[0].amateurs.size() && it != stars.end(); ++i, ++it)
            groups[0].amateurs[i].star = *it;
    }
};

TEST_F(VeskManagerTest, OneManagerAfterThreeLobbyLoads) {
    VeskManager* first = Create();
    ASSERT_NE(first, nullptr);
    int deferred = 0;
    VeskManager::ExecuteInUpdate([&] { ++deferred; });
    for (int i = 0; i < 3; ++i) {
        engine::SceneManager::LoadScene("Lobby");
        // Every load creates another manager; the two frames give the surplus one time to go. The
        // first must survive the scene change, or the pointer compared below would not match.
        world->Step(2);
    }
    EXPECT_EQ(VeskManager::Instance.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<VeskManager>().size(), 1u);
    EXPECT_EQ(deferred, 1) << "one manager runs the queue";
}

TEST_F(VeskManagerTest, TheCampaignListHoldsTheFiftyLevelsInOrder) {
    VeskManager* manager = Create();
    ASSERT_EQ(manager->RaceDataCount(), 50);
    // Ids count from 0 and levels from 1. An id past the end gives the last level, so 75 gives the
    // same record as 49; a negative one gives the first and is logged.
    for (int id = 0; id < 50; ++id) EXPECT_EQ(manager->GetRaceData(id)->level, id + 1);
    EXPECT_EQ(manager->GetRaceData(75), manager->GetRaceData(49));
    engine::testing::LogCapture log;
    EXPECT_EQ(manager->GetRaceData(-1), manager->GetRaceData(0));
    EXPECT_TRUE(log.Contains("no level -1"));
    EXPECT_EQ(manager->GetLastRaceData()->level, 50);
    // References: the records of the player state themselves.
    EXPECT_EQ(manager->GetRaceData(6), &data->campaignGroupDatas[1].pros[0]);
    EXPECT_EQ(manager->GetRaceData(21), &data->campaignGroupDatas[4].championships[0]);
}

TEST_F(VeskManagerTest, TheUnlockPassOpensLevelsAfterAStar) {
    struct Case {
        std::vector<int> stars, want;
        int unlocked;
    };
    // A star of -1 is a locked level and 0 an open one without a star. In the second case level 2
    // has a star, so level 3 opens and three are unlocked; in the third, level 2 has none, so
    // level 3 stays locked.
    const Case cases[] = {
        {{0, -1, -1, -1}, {0, -1, -1, -1}, 1},
        {{3, 1, -1, -1}, {3, 1, 0, -1}, 3},
        {{2, 0, -1}, {2, 0, -1}, 2},
    };
    VeskManager* manager = Create();
    for (const Case& c : cases) {
        auto& amateurs = data->campaignGroupDatas[0].amateurs;
        for (auto& race : amateurs) race.star = -1;
        for (std::size_t i = 0; i < c.stars.size(); ++i) amateurs[i].star = c.stars[i];
        // The pass covers the whole list, so levels beyond the first six are locked too; otherwise
        // open ones among them would add to the count.
        for (auto* race : manager->listRaceDatas) if (race->level > 6) race->star = -1;
        manager->InitListLevelMap();
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(amateurs[i].star, c.want[i]) << i;
        EXPECT_EQ(manager->GetNumLevelMapUnlocked(), c.unlocked);
        EXPECT_EQ(data->numLevelUnlock, c.unlocked);
    }
}

TEST_F(VeskManagerTest, TheRatingStateReadsAndWritesBarSeparatedNumbers) {
    // Stored before the manager exists, because it reads the rating when it starts. The x is no
    // number and is dropped without losing the 12 after it.
    platform::PlayerPrefs::SetString(VeskManager::RATE_STATE_KEY, "3|x|12");
    VeskManager* manager = Create();
    EXPECT_EQ(manager->rateState, (std::vector<int>{3, 12}));
    manager->rateState = {3, 12, 20};
    manager->SaveRate();
    // Reads the store again, so the text below is what SaveRate stored and not a value still in
    // memory.
    platform::PlayerPrefs::Reload();
    EXPECT_EQ(platform::PlayerPrefs::GetString(VeskManager::RATE_STATE_KEY), "3|12|20");
    manager->rateState.clear();
    manager->SaveRate();
    EXPECT_EQ(platform::PlayerPrefs::GetString(VeskManager::RATE_STATE_KEY, "none"), "");
    manager->rateState = {7};
    manager->LoadRate();  // an empty text leaves the list as it is
    EXPECT_EQ(manager->rateState, (std::vector<int>{7}));
}

TEST_F(VeskManagerTest, DeferredCallsRunInOrderAndCallsQueuedDuringTheRunWaitAFrame) {
    Create();
    std::vector<std::string> order;
    VeskManager::ExecuteInUpdate([&] {
        order.push_back("a");
        // Queued while the queue is being run. If it ran in the same frame, a call that queues
        // itself again would never let the frame end.
        VeskManager::ExecuteInUpdate([&] { order.push_back("queued by a"); });
    });
    VeskManager::ExecuteInUpdate([&] { order.push_back("b"); });
    world->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    world->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "queued by a"}));
    world->Step();
    EXPECT_EQ(order.size(), 3u) << "each call runs once";
}

TEST_F(VeskManagerTest, DelayedCallsWaitForScaledTime) {
    VeskManager* manager = Create();
    int ran = 0;
    manager->DelayDoFunction(0.5f, [&] { ++ran; });
    // After 0.4 s the call is not due; at 0.6 s it has run, and the further second shows that it
    // does not repeat.
    world->StepSeconds(0.4f);
    EXPECT_EQ(ran, 0);
    world->StepSeconds(0.2f);
    EXPECT_EQ(ran, 1);
    world->StepSeconds(1.0f);
    EXPECT_EQ(ran, 1);
}

TEST_F(VeskManagerTest, BotNamesAreLinesWithoutLineEnds) {
    // A line that holds only a carriage return counts as blank, so the third and fourth lines give
    // no name.
    EXPECT_EQ(VeskManager::ParseBotNames("Ana\r\nBo\n\n\r\nCy\r\n"), (std::vector<std::string>{"Ana", "Bo", "Cy"}));
    EXPECT_TRUE(VeskManager::ParseBotNames("").empty());
    VeskManager* manager = Create();
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(manager->listBotNames.empty()) << "the shipped names are read";
    for (const auto& name : manager->listBotNames) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('\r'), std::string::npos);
    }
}

TEST_F(VeskManagerTest, TheRaceButtonFlagsStartReleased) {
    VeskManager* manager = Create();
    EXPECT_EQ(manager->inputHandle, 0);
    EXPECT_EQ(manager->inputAccleratorBrake, 0);
    EXPECT_FALSE(manager->isInputAcclerator);
    EXPECT_FALSE(manager->isInputBrake);
    // The one flag here that starts true: the brake counts as released before any input.
    EXPECT_TRUE(manager->isBrakeRelease);
    EXPECT_EQ(manager->motoIDShow, -1);
    EXPECT_TRUE(manager->isFirstOpen);
    // The factor from screen pixels to a layout 1920 wide; a screen 960 wide would give 2.
    EXPECT_FLOAT_EQ(VeskManager::widthScale, 1920.0f / engine::Screen::width());
}

TEST_F(VeskManagerTest, TheFrameRateIsMeasuredEveryThirtyFrames) {
    VeskManager* manager = Create();
    manager->showFPS = true;
    // This frame only starts the measurement. The 30 frames after it take half a second at 60
    // frames a second, so the rate appears on the 31st.
    world->Step();  // the first counted frame
    world->Step(29);
    EXPECT_EQ(manager->fps, 0);
    world->Step();
    EXPECT_NEAR(manager->fps, 60, 0.5);
    // Cleared so that the next measurement can be seen to arrive, and on which frame: 28 frames
    // are too few and the 29th brings it, at about 62.07.
    manager->fps = 0;
    world->Step(28);
    EXPECT_EQ(manager->fps, 0);
    world->Step();
    // Later periods are 29 frames counted as 30, as the developer display has always shown them.
    EXPECT_NEAR(manager->fps, 60.0 * 30 / 29, 0.01);
}

// Draws circles with the held mouse, one point a frame, 24 points a turn. A 785-pixel circle is
// just longer than a quarter of the 1920 + 1080 screen, so a loop counts near the end of each turn.
class Stroke {
public:
    Stroke(engine::testing::TestWorld& world, VeskManager& manager) : world_(world), manager_(manager) {}
    void Point() {
        // A step of 15 degrees, about 33 pixels along the circle. The angle is kept when the mouse
        // is lifted, so the next stroke goes on from the same place.
        angle_ += 2 * std::numbers::pi_v<float> / 24;
        MoveTo({900 + 125 * std::cos(angle_), 500 + 125 * std::sin(angle_)});
    }
    void MoveTo(engine::Vector2 p) {
        if (!down_) engine::ScriptedInput::MouseDown(p);
        else engine::ScriptedInput::MouseMove(p);
        down_ = true;
        trail_.push_back(p);
        // One frame for each point, so that the manager sees every point; several moves within a
        // frame would leave it only the last.
        world_.Step();
    }
    // The points it took to count the next loop; -1 when none was counted.
    int NextLoop() {
        const int before = manager_.gestureCount;
        // 60 points are two and a half turns, ample for a loop that takes about one. A change of
        // the count in either direction ends the search.
        for (int i = 1; i <= 60; ++i) {
            Point();
            if (manager_.gestureCount != before) return i;
        }
        return -1;
    }
    // Back over the last points the way it came.
    void Retrace(int points) {
        // The trail grows by one with each move, so the index has to step back by two. With 10
        // points the first move goes to index 8, the second, at size 11, to index 7, and the third
        // to index 6.
        for (int i = 0; i < points; ++i) MoveTo(trail_[trail_.size() - 2 - 2 * i]);
    }
    void Lift() {
        engine::ScriptedInput::MouseUp({900, 500});
        down_ = false;
        world_.Step();
    }

private:
    engine::testing::TestWorld& world_;
    VeskManager& manager_;
    std::vector<engine::Vector2> trail_;
    float angle_ = 0;
    bool down_ = false;
};

TEST_F(VeskManagerTest, TenLoopsInOneStrokeOpenTheConsole) {
    VeskManager* manager = Create();
    Stroke stroke(*world, *manager);
    EXPECT_EQ(stroke.NextLoop(), -1) << "the gesture is off until the keypad enables it";
    // Ends the stroke drawn while the gesture was off, so that the first counted loop starts
    // afresh.
    stroke.Lift();

    manager->consoleEnable = true;
    for (int loop = 1; loop <= 9; ++loop) {
        const int points = stroke.NextLoop();
        EXPECT_GE(points, 24) << loop;
        EXPECT_LE(points, 26) << loop;
        EXPECT_FALSE(manager->consoleVisible) << loop;
    }
    EXPECT_EQ(manager->gestureCount, 9);
    stroke.Lift();  // lifting the finger starts the count again
    EXPECT_EQ(manager->gestureCount, 0);
    // With the nine before the lift this makes 18 loops, and the console is still closed: only ten
    // in one stroke open it, which the next loop completes.
    for (int loop = 1; loop <= 9; ++loop) stroke.NextLoop();
    EXPECT_FALSE(manager->consoleVisible);
    EXPECT_GT(stroke.NextLoop(), 0);
    EXPECT_TRUE(manager->consoleVisible);
}

TEST_F(VeskManagerTest, ASharpTurnRestartsTheCount) {
    VeskManager* manager = Create();
    manager->consoleEnable = true;
    Stroke stroke(*world, *manager);
    stroke.NextLoop();
    stroke.NextLoop();
    ASSERT_EQ(manager->gestureCount, 2);
    // A quarter turn beyond the second loop, too little for a third, gives the stroke a clear
    // direction. Going back over it is then a turn of about 180 degrees.
    for (int i = 0; i < 6; ++i) stroke.Point();
    stroke.Retrace(3);
    EXPECT_EQ(manager->gestureCount, 0);
    EXPECT_LT(manager->gestureDetector.size(), 3u) << "the stroke starts again from the turn";
}

TEST_F(VeskManagerTest, ConnectivityChangesReachAnalyticsOnce) {
    // Made before the manager, so that the default pushed at its creation is captured as well.
    testsupport::AnalyticsCapture analytics(*world);
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    VeskManager* manager = Create();
    // Three frames in the same state must give one report, not three; the same holds after the
    // connection is lost.
    world->Step(3);
    EXPECT_TRUE(manager->lastInternetState);
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    world->Step(3);
    EXPECT_FALSE(manager->lastInternetState);
    std::vector<std::string> reports;
    for (const auto& line : analytics.Properties())
        if (line.dump().find("status_internet") != std::string::npos) reports.push_back(line.dump());
    // The default pushed at creation, then the two changes.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[1].find("\"1\""), std::string::npos) << reports[1];
    EXPECT_NE(reports[2].find("\"0\""), std::string::npos) << reports[2];
    // The forced state is shared by the process, so it is released for the tests that follow.
    platform::Reachability::Clear();
}

TEST_F(VeskManagerTest, TheCreativeBuildRacesTheOverriddenLapCount) {
    VeskManager* manager = Create();
    GamePlaying* playing = GamePlaying::instance();
    GameData::CampaignData* level = manager->GetRaceData(0);
    playing->raceType = GameData::RaceType::Campaign;
    playing->realRaceData = level;
    // The race runs on a copy, so a changed lap count does not reach the level's own record, which
    // the checks compare with.
    playing->raceData.Copy(*level);
    playing->overridedLapCount = 7;
    playing->StartRace(0);
    EXPECT_EQ(playing->raceData.lapCount, level->lapCount) << "the ordinary build keeps the record's laps";

    manager->BUILD_CREATIVE_VERSION = true;
    playing->StartRace(0);
    EXPECT_EQ(playing->raceData.lapCount, 7);

    // raceData still holds the 7 from the race before, so it is copied afresh; otherwise the check
    // could not tell an old override from a new one.
    playing->raceData.Copy(*level);
    playing->raceType = GameData::RaceType::Tournament;
    playing->StartRace(0);
    EXPECT_EQ(playing->raceData.lapCount, level->lapCount) << "tournament rounds keep theirs";
}

}  // namespace
