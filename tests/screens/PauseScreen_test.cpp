// The pause screen: continue at once, restart and quit after the interstitial (or at once without
// one) with the level event sent at the press, one leave per screen, and the back action.
#include "content/screens/ScreenTemplates.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Pause.h"
#include "support/AnalyticsCapture.h"
#include "support/ScriptedAdNetwork.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// These tests run the pause screen over a hand-made manager and player, without loading a race.
// Open shows the screen with a handler that logs the key it is given and how many level events had
// been sent by then. The tests press buttons through the driver or call the screen's methods
// directly, then compare that log with the captured analytics and the scripted ad network. The
// setup fills in the league, track, mode and crash count that the level event is made from.
class PauseScreen : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterScreenTemplates();
        vesk = GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        vesk->currentLeague = "amateur";
        // The event is expected to carry level_map=4 for this value, as the track index counts
        // from zero and the reported level from one.
        vesk->currentTrackID = 3;
        GamePlaying::instance()->raceType = GameData::RaceType::Campaign;
        GamePlaying::instance()->raceData.raceMode = GameData::RaceMode::CLASSIC;
        manager = GameObject::Create("InGameManager")->AddComponent<InGameManager>();
        // Ends whatever coroutines the new component may have started, so the manager doesn't run
        // a race sequence of its own while a test steps the world.
        manager->StopAllCoroutines();
        auto link = std::make_shared<LinkController>();
        GameObject* bike = GameObject::Create("Player");
        link->motorbike = bike->AddComponent<MotorbikeController>();
        link->motorbike->model = bike->AddComponent<MotorbikeModel>();
        link->motorbike->model->crashCount = 2;
        manager->userLink = link;
    }
    // Shows the screen and steps one frame before handing it over. The handler stands in for the
    // race: it closes the screen on "2" and leaves it open for other keys, which lets the leave
    // tests go on pressing after the report.
    UI_InGame_Pause* Open() {
        UI_InGame_Pause* pause = UI_InGame_Pause::Show([this](UI_InGame_Pause* screen, const std::string& key) {
            keys.push_back(key);
            // Counted inside the handler, since this is the one moment that tells whether the
            // event went out before or after the report.
            levelEventsAtReport.push_back(static_cast<int>(LevelEvents().size()));
            if (key == "2" && screen) screen->Close();
        });
        world.Step(1);
        return pause;
    }
    std::vector<std::string> LevelEvents() {
        std::vector<std::string> found;
        // True only when the text begins with the prefix; the bar at its end keeps out events
        // whose names merely start the same way.
        for (const std::string& e : analytics.EventTexts())
            if (e.rfind("level_status|", 0) == 0) found.push_back(e);
        return found;
    }

    engine::testing::TestWorld world;
    // Must stay below the world, which it is built from: members are constructed in order of
    // declaration and destroyed in reverse.
    testsupport::AnalyticsCapture analytics{world};
    VeskManager* vesk = nullptr;
    InGameManager* manager = nullptr;
    std::vector<std::string> keys;
    std::vector<int> levelEventsAtReport;
};

TEST_F(PauseScreen, ContinueReportsAtOnceWithoutAnAd) {
    // The ad rig is set up before the screen opens, so an ad request made by the press would be
    // recorded in its placements.
    testsupport::ScriptedAdRig ads(world);
    Open();
    engine::testing::UIDriver ui(world);
    ASSERT_TRUE(ui.press("UI_InGame_Pause/Frame/Continue")) << ui.press("UI_InGame_Pause/Frame/Continue").describe();
    EXPECT_EQ(keys, std::vector<std::string>{"2"});
    EXPECT_TRUE(ads.network->placements.empty());
    EXPECT_TRUE(LevelEvents().empty());
}

// One way of leaving: the button to press, the key the handler should get, and the ad placement
// and event action that go with it. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct LeaveCase {
    const char* name;
    const char* button;
    const char* key;
    const char* placement;
    const char* action;
    bool fill;  // an interstitial is there to show
};

// Takes the fixture from one base and GetParam from the other, so the plain tests of PauseScreen
// run once and not once per case.
class PauseLeave : public PauseScreen, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PauseLeave, ReportsAfterTheAdOnceWithTheEventSentAtThePress) {
    const LeaveCase& c = GetParam();
    testsupport::ScriptedAdRig ads(world);
    // Set before the press, which is when the screen asks for its interstitial.
    ads.network->fill = c.fill;
    UI_InGame_Pause* pause = Open();
    engine::testing::UIDriver ui(world);
    const std::string path = std::string("UI_InGame_Pause/Frame/") + c.button;
    ASSERT_TRUE(ui.press(path)) << ui.press(path).describe();
    const std::vector<std::string> events = LevelEvents();
    // Fatal, because the checks below index the first event. It also fixes the moment: the event
    // is there right after the press, with the ad still up.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(std::string("action_name=") + c.action), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("level_map=4"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("crash=2"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("mode_campaign=amateur"), std::string::npos) << events[0];

    if (c.fill) {
        EXPECT_EQ(ads.network->placements, std::vector<std::string>{c.placement});
        EXPECT_TRUE(keys.empty()) << "the handler waits for the ad";
        // Presses and the back action while the ad is up or after it start nothing more.
        pause->UI_OnButtonClick(1);
        pause->UI_OnButtonClick(3);
        pause->OnBack();
        world.Step(1);
        EXPECT_TRUE(keys.empty());
        // No step follows before the key is checked, so closing the ad must call the handler
        // directly.
        ads.network->Close();
    }
    EXPECT_EQ(keys, std::vector<std::string>{c.key});
    // The event follows the ad request: before the handler when an ad is up, after it when none is.
    EXPECT_EQ(levelEventsAtReport, std::vector<int>{c.fill ? 1 : 0});
    // With the leave already reported, neither the numbered buttons, continue included, nor the
    // direct restart call may report again.
    pause->UI_OnButtonClick(1);
    pause->UI_OnButtonClick(2);
    pause->UI_OnRestartClick();
    world.Step(1);
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_TRUE(pause->leaving());
}

// Both leaving buttons, each with and without an ad to show. The expected keys "1" and "3" are the
// same numbers that the test passes to UI_OnButtonClick.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseLeave,
    ::testing::Values(LeaveCase{"RestartAfterAd", "Restart", "1", "pause_ingame_restart", "_restart", true},
                      LeaveCase{"RestartNoAd", "Restart", "1", "pause_ingame_restart", "_restart", false},
                      LeaveCase{"QuitAfterAd", "Quit", "3", "pause_ingame_quit", "_quit", true},
                      LeaveCase{"QuitNoAd", "Quit", "3", "pause_ingame_quit", "_quit", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseScreen, BackReportsCloseOnlyWhileOpen) {
    UI_InGame_Pause* pause = Open();
    pause->OnBack();
    EXPECT_EQ(keys, std::vector<std::string>{"Close"});
    EXPECT_FALSE(pause->isClose) << "the opener leaves the screen open on Close";
    // Once closed, the back action must add nothing, so the log still holds the single entry from
    // the first call.
    pause->Close();
    pause->OnBack();
    EXPECT_EQ(keys, std::vector<std::string>{"Close"});
}

TEST_F(PauseScreen, OtherKeysDoNothing) {
    UI_InGame_Pause* pause = Open();
    // 0 and 4 lie just outside the button numbers 1 to 3, so they test both edges of the range.
    pause->UI_OnButtonClick(0);
    pause->UI_OnButtonClick(4);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(pause->leaving());
}

}  // namespace
