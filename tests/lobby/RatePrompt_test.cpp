// The rating prompt: when it comes (after the daily reward, after a race at a rating level), its
// stars, and where a rating goes (the in-app review, the store page as a fallback).
#include "support/TopBarRig.h"

#include "engine/testing/UIDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/RateGamePopup.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/review/StoreReview.h"
#include "platform/settings/Settings.h"
#include "race/LobbyCameraController.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

namespace {

// One row of the daily rule: the first four values are copied into the game data, and due is the
// answer expected from IsDueAfterDailyReward.
struct DailyCase {
    bool rated;
    int totalDayOnline, session, sessionToday;
    bool due;
};

TEST(RatePromptRule, AfterTheDailyRewardOnTheThirdStartOfTheFirstDayOrTheSecondOfALaterDay) {
    // sessionToday counts from zero: on a later day 1 is the second start and is due, while 0 and
    // 2 are not. The first-day rows move session and sessionToday together (3 with 2 is due), so
    // the table does not tell which of the two decides there. The last two rows repeat the due
    // ones with rated set, which turns the prompt off.
    const DailyCase cases[] = {
        {false, 1, 3, 2, true},  {false, 1, 2, 1, false}, {false, 1, 4, 3, false}, {false, 2, 5, 1, true},
        {false, 2, 5, 0, false}, {false, 5, 9, 2, false}, {true, 1, 3, 2, false},  {true, 2, 5, 1, false},
    };
    engine::testing::TestWorld world;
    GameData& data = *GameData::instance();
    // All rows share one game data object, so each row writes all four inputs and nothing carries
    // over from the row before.
    for (const DailyCase& c : cases) {
        data.isRated = c.rated;
        data.totalDayOnline = c.totalDayOnline;
        data.session = c.session;
        data.sessionToday = c.sessionToday;
        EXPECT_EQ(RateGamePopup::IsDueAfterDailyReward(data), c.due)
            << c.rated << " days " << c.totalDayOnline << " session " << c.session << " today " << c.sessionToday;
    }
}

// A row gives the levels already asked about before the race and the list expected after it. The
// field saved is the stored form of that list, joined with a bar: {6, 12} becomes "6|12".
struct LevelCase {
    bool rated;
    std::vector<int> rateLevels, asked;
    int unlocked;
    bool shown;
    std::vector<int> askedAfter;
    const char* saved;
};

TEST(RatePromptRule, AfterARaceAtARatingLevelOnceForEachLevel) {
    const LevelCase cases[] = {
        {false, {6, 12, 16}, {}, 6, true, {6}, "6"},
        {false, {6, 12, 16}, {6}, 6, false, {6}, ""},  // asked at 6 before, not rated since: not again
        {false, {6, 12, 16}, {6}, 12, true, {6, 12}, "6|12"},
        {false, {6, 12, 16}, {}, 7, false, {}, ""},
        {true, {6, 12, 16}, {}, 12, false, {}, ""},
        {false, {}, {}, 6, false, {}, ""},
    };
    for (const LevelCase& c : cases) {
        // A new world and rig for each row, so that a prompt opened by one row cannot be found by
        // the search in the next.
        engine::testing::TestWorld world;
        testsupport::TopBarRig rig(world);
        // Reset before the row runs, so the value read at the end is what this row wrote. The
        // second row depends on it: its list in memory holds 6, yet nothing is saved because no
        // prompt came.
        platform::PlayerPrefs::SetString(VeskManager::RATE_STATE_KEY, "");
        RemoteConfigControl::rateLevels = c.rateLevels;
        rig.manager->rateState = c.asked;
        rig.data->isRated = c.rated;
        rig.UnlockLevels(c.unlocked);
        LobbyMonitor::instance()->requestRaceUpgrade = true;
        // Adding the camera controller is what sets off the check; the search follows without a
        // world step. The levels, the rated flag and the race request must therefore all be in
        // place before this line.
        engine::GameObject::Create("Lobby Cameras")->AddComponent<LobbyCameraController>();
        const auto prompts = engine::FindObjectsOfType<RateGamePopup>();
        // Asserted rather than expected, because prompts[0] is read next and must exist.
        ASSERT_EQ(prompts.size(), c.shown ? 1u : 0u) << c.unlocked;
        if (c.shown) {
            EXPECT_EQ(prompts[0]->starScore, 5);
        }
        EXPECT_EQ(rig.manager->rateState, c.askedAfter) << c.unlocked;
        EXPECT_EQ(platform::PlayerPrefs::GetString(VeskManager::RATE_STATE_KEY, ""), c.saved) << c.unlocked;
    }
    // The levels are static configuration and would otherwise reach the tests that run later in
    // this process.
    RemoteConfigControl::rateLevels.clear();
}

// A review manager that answers nothing, counting the requests.
class SilentReview : public platform::ReviewManager {
public:
    // Static because the factory hands the popup an instance the test never holds. It outlives a
    // test, so a test that counts has to zero it first.
    static inline int requests = 0;
    // The answer callback is dropped, which leaves the popup's own timeout as its way out of the
    // request.
    void RequestReviewFlow(RequestAnswer) override { ++requests; }
    void LaunchReviewFlow(platform::ReviewInfo, LaunchAnswer) override {}
};

class RatePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        // The history of opened store pages is shared by all tests, so it is emptied before the
        // popup can add to it.
        platform::AppStore::ClearHistory();
        popup = RateGamePopup::ShowNew();
        ASSERT_NE(popup, nullptr);
        world.Step();
    }
    // The settings and the factory are global. Resetting them here rather than at the end of a
    // test restores them even when an assertion has ended that test early.
    void TearDown() override {
        platform::Settings::Set("review.request", "ok");
        platform::Settings::Set("review.launch", "ok");
        platform::ReviewManager::SetFactory(nullptr);
    }
    std::string FloatingText() { return rig.manager->tempText->GetComponent<engine::Text>()->text; }
    bool SavedRated() {
        // Reloading first drops the values held in memory, so a flag that was set but not written
        // to disk reads as unrated.
        Vor::PlayerPrefs::Restart();  // what the store file holds
        return Vor::PlayerPrefs::GetInt("[GameData] isRated") == 1;
    }
    std::vector<bool> Gold() {
        std::vector<bool> out;
        for (auto& image : popup->imagesStarGold) out.push_back(image->gameObject()->activeSelf());
        return out;
    }
    std::vector<bool> Gray() {
        std::vector<bool> out;
        for (auto& image : popup->imagesStarGray) out.push_back(image->gameObject()->activeSelf());
        return out;
    }
    // The world comes first because the rig and the driver are built from it, and members are
    // destroyed in reverse order, so it also outlives both.
    engine::testing::TestWorld world;
    testsupport::TopBarRig rig{world};
    engine::testing::UIDriver ui{world};
    RateGamePopup* popup = nullptr;
};

TEST_F(RatePrompt, ThreeStarsCloseWithThanksAndLeaveTheGameUnrated) {
    EXPECT_EQ(Gold(), std::vector<bool>(5, true));
    EXPECT_EQ(Gray(), std::vector<bool>(5, false));
    world.StepSeconds(0.35f);
    ASSERT_TRUE(ui.press("RateGamePopup/Main/Star3"));
    EXPECT_EQ(popup->starScore, 3);
    EXPECT_EQ(Gold(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Gray(), (std::vector<bool>{false, false, false, true, true}));
    int closed = 0;
    popup->CloseAction = [&] { ++closed; };
    ASSERT_TRUE(ui.press("RateGamePopup/Main/SubmitButton"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(FloatingText(), RateGamePopup::THANK_YOU);
    // Three stars leave the flag unset both in memory and on disk, and the empty history shows
    // that no store page was opened.
    EXPECT_FALSE(rig.data->isRated);
    EXPECT_FALSE(SavedRated());
    EXPECT_TRUE(platform::AppStore::history().empty());
    // Shown again, it starts from five stars.
    popup->Show();
    EXPECT_EQ(Gold(), std::vector<bool>(5, true));
}

TEST_F(RatePrompt, AGoodRatingIsSavedAtOnceAndGoesToTheInAppReview) {
    popup->SelectStar(4);
    popup->Submit();
    EXPECT_TRUE(rig.data->isRated);
    EXPECT_TRUE(SavedRated()) << "kept before the review even answers";
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    world.StepSeconds(0.6f);  // requested and launched (headless: no card)
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the thanks wait a second";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(FloatingText(), RateGamePopup::THANK_YOU);
    EXPECT_TRUE(platform::AppStore::history().empty());
}

TEST_F(RatePrompt, AReviewFlowErrorFallsBackToTheStorePageWhichRatesToo) {
    for (const char* key : {"review.request", "review.launch"}) {
        // The first pass ends with the game rated, so the flag is cleared to let the second pass
        // see it change again.
        rig.data->isRated = false;
        platform::AppStore::ClearHistory();
        platform::Settings::Set(key, std::string(key) == "review.request" ? "store_not_found" : "launch_failed");
        popup->Show();
        // Called directly instead of through Submit, which would set the flag at once. Here the
        // flag stays false until the fallback opens the store page, and the two checks around the
        // step show that.
        popup->RateAndReview();
        EXPECT_FALSE(rig.data->isRated) << key;
        world.StepSeconds(1.0f);
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << key;
        EXPECT_EQ(platform::AppStore::history(), std::vector<std::string>{"market://details?id=com.motorace.game"}) << key;
        EXPECT_TRUE(rig.data->isRated) << key;
        EXPECT_TRUE(SavedRated()) << key;
        // Put back so that the next pass fails in its own stage alone, the launch, after a request
        // that succeeds.
        platform::Settings::Set(key, "ok");
    }
}

TEST_F(RatePrompt, AReviewFlowThatNeverAnswersEndsAtTheStorePage) {
    SilentReview::requests = 0;
    platform::ReviewManager::SetFactory([] { return std::make_shared<SilentReview>(); });
    popup->Submit();
    popup->Submit();  // a second press while the review runs starts nothing
    EXPECT_EQ(SilentReview::requests, 1);
    // The two steps straddle the timeout: half a second before it the popup is still open, half a
    // second after it the popup has closed.
    world.StepSeconds(RateGamePopup::REQUEST_TIMEOUT - 0.5f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(platform::AppStore::history().size(), 1u);
}

TEST_F(RatePrompt, APromptGoneDuringTheReviewIsLeftAlone) {
    popup->Submit();
    // Destroyed with the review still running. The late answers must neither touch the popup nor
    // open the store page, while the rating Submit saved beforehand stays.
    engine::Object::Destroy(popup->gameObject());
    world.StepSeconds(2.0f);  // the answers come to nobody
    EXPECT_TRUE(platform::AppStore::history().empty());
    EXPECT_TRUE(SavedRated());
}

}  // namespace
