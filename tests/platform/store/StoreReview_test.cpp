// The app store stand-in: the review flow's scripted answers, the card a window shows, the details
// page.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "platform/review/StoreReview.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::ReviewErrorCode;

// Drives the review flow and the details page through the public store classes. Two settings,
// "review.request" and "review.launch", script the answers, and stepping the test world lets them
// arrive. Callbacks write into empty optionals, so "no answer yet" stays distinct from any error
// code. Headless, a launch answers within the stepped time; in a window it waits for the card to
// be pressed or destroyed.
class StoreStandIn : public ::testing::Test {
protected:
    // Settings and the headless flag are static state that outlives the fixture. googletest runs
    // TearDown after a failed ASSERT too, so a test that stops halfway still hands the defaults on
    // to the next one.
    void TearDown() override {
        platform::Settings::Set("review.request", "ok");
        platform::Settings::Set("review.launch", "ok");
        engine::Application::SetHeadless(true);
    }
    // A granted flow launched as in a window: the card comes up; its answer lands in `launched`.
    void LaunchInAWindow(std::optional<ReviewErrorCode>& launched) {
        engine::Application::SetHeadless(false);
        manager = platform::ReviewManager::Create();
        platform::ReviewInfo info;
        // The callback holds a reference to the local `info`, so its answer has to arrive during
        // the 0.3 s step below, before this function returns.
        manager->RequestReviewFlow([&info](ReviewErrorCode, platform::ReviewInfo i) { info = i; });
        world.StepSeconds(0.3f);
        // This reference is to the caller's optional, which must stay alive for as long as the
        // card can still answer.
        manager->LaunchReviewFlow(info, [&launched](ReviewErrorCode code) { launched = code; });
        world.Step();
    }
    engine::testing::TestWorld world;
    // Held by the fixture so that the manager outlives LaunchInAWindow while the card is open;
    // declared after `world`, it is released first.
    std::shared_ptr<platform::ReviewManager> manager;
};

TEST_F(StoreStandIn, TheFlowAnswersLaterOnTheMainThreadAsScripted) {
    struct Case {
        const char* request;
        const char* launch;
        ReviewErrorCode requestAnswer, launchAnswer;
    };
    // An unknown word such as "garbled" counts as a failed request. In both rows with a refused
    // request the launch is scripted "ok" and must still end in LaunchFailed.
    const Case cases[] = {
        {"ok", "ok", ReviewErrorCode::NoError, ReviewErrorCode::NoError},
        {"store_not_found", "ok", ReviewErrorCode::StoreNotFound, ReviewErrorCode::LaunchFailed},
        {"ok", "launch_failed", ReviewErrorCode::NoError, ReviewErrorCode::LaunchFailed},
        {"garbled", "ok", ReviewErrorCode::RequestFailed, ReviewErrorCode::LaunchFailed},
    };
    for (const Case& c : cases) {
        platform::Settings::Set("review.request", c.request);
        platform::Settings::Set("review.launch", c.launch);
        auto manager = platform::ReviewManager::Create();
        std::optional<ReviewErrorCode> requested, launched;
        platform::ReviewInfo info;
        manager->RequestReviewFlow([&](ReviewErrorCode code, platform::ReviewInfo i) {
            requested = code;
            info = i;
        });
        EXPECT_FALSE(requested) << "never before the call returns";
        world.StepSeconds(0.3f);
        ASSERT_TRUE(requested) << c.request;
        EXPECT_EQ(*requested, c.requestAnswer) << c.request;
        // A flow the store refused cannot be launched.
        manager->LaunchReviewFlow(info, [&](ReviewErrorCode code) { launched = code; });
        world.StepSeconds(0.3f);
        ASSERT_TRUE(launched) << c.request;
        EXPECT_EQ(*launched, c.launchAnswer) << c.request << " " << c.launch;
    }
}

TEST_F(StoreStandIn, AWindowShowsTheReviewCardUntilItIsClosed) {
    std::optional<ReviewErrorCode> launched;
    LaunchInAWindow(launched);
    engine::testing::UIDriver ui(world);
    ASSERT_TRUE(ui.shown("Store Modal/Card/SUBMIT")) << ui.dump();
    // Ten times the 0.3 s that is enough for a headless answer, so a timed answer would show up
    // here.
    world.StepSeconds(3);
    EXPECT_FALSE(launched) << "the card waits for the player";
    ASSERT_TRUE(ui.press("Store Modal/Card/SUBMIT"));
    world.Step();
    ASSERT_TRUE(launched);
    EXPECT_EQ(*launched, ReviewErrorCode::NoError);
    EXPECT_FALSE(ui.find("Store Modal"));
}

TEST_F(StoreStandIn, ACardThatGoesAwayUnansweredAnswersCancelled) {
    std::optional<ReviewErrorCode> launched;
    LaunchInAWindow(launched);
    engine::testing::UIDriver ui(world);
    engine::GameObject* card = ui.find("Store Modal");
    ASSERT_NE(card, nullptr);
    // Destroyed without a button press: the launch callback must still fire, or the caller would
    // wait forever.
    engine::Object::Destroy(card);
    world.Step(2);
    ASSERT_TRUE(launched);
    EXPECT_EQ(*launched, ReviewErrorCode::Cancelled);
}

TEST_F(StoreStandIn, TheDetailsPageNamesTheStoreLinkOfTheApplication) {
    // The history is static, and the comparison below expects exactly one entry.
    platform::AppStore::ClearHistory();
    EXPECT_EQ(platform::AppStore::ApplicationId(), "com.motorace.game");
    platform::AppStore::OpenDetailsPage("com.motorace.game");
    EXPECT_EQ(platform::AppStore::history(), std::vector<std::string>{"market://details?id=com.motorace.game"});
    engine::Application::SetHeadless(false);
    platform::AppStore::OpenDetailsPage("com.motorace.game");
    world.Step();
    engine::testing::UIDriver ui(world);
    ASSERT_TRUE(ui.shown("Store Modal/Card/CLOSE"));
    ASSERT_TRUE(ui.press("Store Modal/Card/CLOSE"));
    world.Step();
    EXPECT_FALSE(ui.find("Store Modal"));
}

}  // namespace
