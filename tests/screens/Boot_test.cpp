// The boot to the lobby and the scene switches, headless.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/RunOnGameThread.h"
#include "race/InGameManager.h"
#include "screens/UI.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/TrackerController.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr const char* TEST_RACE = "InGame - Test Ring (Normal)";

// Each test gets its own world, with templates and scenes registered and the first scene
// requested. SetUp steps no frames itself, so a test has to step the world to the lobby before it
// can use the loading screen.
class Boot : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterAudioControllerTemplate();
        content::RegisterScreenTemplates();
        content::RegisterBootScenes();
        // The game's own bikes and riders, so the showroom objects are made as in the game.
        BikeTestScene::Register();
        content::RegisterRiderTemplates();
        engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
        engine::SceneManager::RegisterScene(TEST_RACE, [](engine::Scene) {
            engine::GameObject::Create("Race Manager")->AddComponent<InGameManager>()->initProcessFinished = true;
        });
        engine::SceneManager::LoadScene(content::FIRST_SCENE);
        CTime::instance();
        RunOnGameThread::instance();
    }
    // Steps until the condition holds (at most `limit` seconds); returns the simulated seconds.
    float StepUntil(const std::function<bool()>& done, float limit = 10) {
        float t = 0;
        // The condition is checked before each step, so one that already holds costs no frame and
        // returns 0. Running out of time is no failure here: the loop just ends, and callers must
        // check the state they wanted.
        while (!done() && t < limit) {
            world.Step();
            t += world.frameTime();
        }
        return t;
    }
    // False also while no loading screen exists yet, which is why callers pair it with a scene
    // name: "no overlay" alone would already hold before the boot has begun.
    static bool overlayShown() {
        ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance();
        return loading && loading->rootBG && loading->rootBG->activeSelf();
    }
    static bool in(const char* scene) { return engine::SceneManager::GetActiveScene().name() == scene; }
    engine::testing::TestWorld world;
};

TEST_F(Boot, ReachesTheLobbyWithTheMandatedWaitsAndNothingLonger) {
    testsupport::AnalyticsCapture analytics(world);
    const float t = StepUntil([] { return in("Lobby") && !overlayShown(); });
    // One second of overlay, two waits of 0.2 s, and a few frames of scene work.
    EXPECT_GE(t, 1.4f);
    // The upper bound leaves 0.1 s for those frames. A boot that hangs fails here too, as
    // StepUntil then returns about 10.
    EXPECT_LE(t, 1.4f + 0.1f);
    EXPECT_NE(engine::GameObject::Find("Lobby Camera"), nullptr);
    EXPECT_NE(AudioController::instance(), nullptr);
    const auto events = analytics.EventTexts();
    // Stops the test when there are fewer than two events, because events[0] and the search from
    // begin() + 1 both rely on them.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "loading_screen|action_name=_start|duration=0.00");
    // The lobby's own start may report between the two.
    const auto finish = std::find_if(events.begin() + 1, events.end(),
                                     [](const std::string& e) { return e.rfind("loading_screen|", 0) == 0; });
    ASSERT_NE(finish, events.end());
    // The prefix ends after "1.", so a duration from 1.00 to 1.99 passes and the exact frame count
    // does not matter.
    EXPECT_EQ(finish->rfind("loading_screen|action_name=_finish|duration=1.", 0), 0u) << *finish;
}

TEST_F(Boot, LobbyToRaceAndBackTwiceLeavesOneOfEachKeptObject) {
    StepUntil([] { return in("Lobby") && !overlayShown(); });
    // The second round shows whether entering the lobby again makes another copy of an object that
    // is kept across scenes; the counts after the loop would then be 2 or more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ZoreLoadingScreen::Instance()->OpenInGame(TEST_RACE, "Test Ring");
        world.Step();
        EXPECT_TRUE(overlayShown());
        StepUntil([] { return in(TEST_RACE) && !overlayShown(); });
        ASSERT_TRUE(in(TEST_RACE));
        EXPECT_EQ(engine::GameObject::Find("Lobby Camera"), nullptr);
        ZoreLoadingScreen::Instance()->OpenLobby();
        StepUntil([] { return in("Lobby") && !overlayShown(); });
        ASSERT_TRUE(in("Lobby"));
        EXPECT_EQ(engine::GameObject::Find("Race Manager"), nullptr);
        EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    }
    EXPECT_EQ(engine::FindObjectsOfType<ZoreLoadingScreen>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AudioController>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Analytics::TrackerController>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<VeskManager>(true).size(), 1u);
}

TEST_F(Boot, AnUnknownRaceSceneBringsTheLobbyBack) {
    StepUntil([] { return in("Lobby") && !overlayShown(); });
    engine::testing::LogCapture log;
    ZoreLoadingScreen::Instance()->OpenInGame("InGame - Nowhere (Normal)", "Nowhere");
    // A shorter limit than the default, as no race has to load. The checks below tell a real
    // return to the lobby from a timeout.
    StepUntil([] { return in("Lobby") && !overlayShown(); }, 3);
    EXPECT_TRUE(in("Lobby"));
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(log.Contains("no race scene"));
}

TEST_F(Boot, TheRaceSwitchWaitsForTheRaceSetUp) {
    engine::SceneManager::RegisterScene("InGame - Slow (Normal)", [](engine::Scene) {
        // A manager whose set-up never starts: the test raises the flag itself.
        engine::GameObject::Create("Race Manager")->AddComponent<InGameManager>()->SetEnabled(false);
    });
    StepUntil([] { return in("Lobby") && !overlayShown(); });
    ZoreLoadingScreen::Instance()->OpenInGame("InGame - Slow (Normal)", "Slow");
    // Waits for the scene alone. Adding the usual "no overlay" condition would run to the limit,
    // since the overlay has to stay up until the flag is set.
    StepUntil([] { return in("InGame - Slow (Normal)"); });
    world.StepSeconds(1);
    EXPECT_TRUE(overlayShown());
    InGameManager::instance()->initProcessFinished = true;
    // Two frames are enough for the loading screen to notice the flag and hide the overlay.
    world.Step(2);
    EXPECT_FALSE(overlayShown());
}

}  // namespace
