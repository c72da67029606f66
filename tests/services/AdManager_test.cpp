// The ad layer as the game builds it, the lobby's ad manager and the ad-break banner.
#include "content/ads/AdLayer.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "platform/settings/Settings.h"
#include "services/AdMainThreadScheduler.h"
#include "services/AdManager.h"
#include "services/AdOverlay.h"
#include "services/IAAController.h"
#include "services/admob/AdMobNetworkManager.h"
#include "services/max/MaxNetworkManager.h"
#include "services/ZoreAdsBreak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace InAppAdvertising;

// Steps the world while the simulated SDKs' own threads answer (they run in real time).
bool StepUntil(engine::testing::TestWorld& world, const std::function<bool()>& done, double seconds = 5) {
    // The deadline is in real time because the SDK threads do not follow the world's simulated
    // clock; counting frames would make the wait depend on machine speed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Stepping comes before the check, since answers from SDK threads take effect on the main
        // thread during a frame.
        world.Step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asks once more, as the condition may have become true during the last sleep.
    return done();
}

// Gathers the simulated SDKs' call logs network by network, so the order in the result is the
// order of the networks and, inside each, of its calls. It is not a common timeline for both.
std::vector<std::string> AllCalls(IAAController* controller) {
    std::vector<std::string> calls;
    for (auto& ref : controller->networks) {
        std::shared_ptr<platform::SimulatedAdNetwork> sdk;
        if (auto* max = dynamic_cast<MaxNetworkManager*>(ref.get())) sdk = max->sdk;
        if (auto* net = dynamic_cast<AdMobNetworkManager*>(ref.get())) sdk = net->sdk;
        // An adapter of another type, or one without an SDK object, adds nothing. rfind from
        // position 0 tests for a prefix, so the event-threading call is left out, while
        // "Initialize" on the max network becomes "max:Initialize".
        if (sdk)
            for (const auto& c : sdk->calls())
                if (c.rfind("RaiseAdEventsOnMainThread", 0) != 0) calls.push_back(ref->adPlatform + ":" + c);
    }
    return calls;
}

struct AdLayerTest : ::testing::Test {
    void SetUp() override {
        // Controller and scheduler keep static state, so both are reset before the test builds its
        // layer. The zero delays keep the real-time waits in StepUntil short.
        IAAController::ResetForNewRun();
        AdMainThreadScheduler::ResetForNewRun();
        platform::Settings::Set("ads.sim.startDelay", "0");
        platform::Settings::Set("ads.sim.unit.sim-inter-0001.loadDelay", "0");
    }
    void TearDown() override {
        // Settings are shared by the whole process, so the values written by SetUp and the test
        // are reloaded away before another test starts.
        platform::Settings::Reload();
        IAAController::ResetForNewRun();
    }
    engine::testing::TestWorld world;
};

TEST_F(AdLayerTest, ABootWithDefaultSettingsMakesNoAdRequest) {
    IAAController* controller = AdLayer::BuildAdLayer();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(AdLayer::BuildAdLayer(), controller);  // once per run
    world.Step();
    AdManager::AddToScene();
    auto started = [&] {
        int n = 0;
        // Adds 1 for each matching entry; the target of 2 is one Initialize from each of the two
        // networks.
        for (const auto& c : AllCalls(controller)) n += c.find(":Initialize") != std::string::npos;
        return n == 2;
    };
    ASSERT_TRUE(StepUntil(world, started));
    // Real time and extra frames after both starts give an unwanted load the chance to appear.
    // Without them the exact list below could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    world.Step(10);
    EXPECT_EQ(AllCalls(controller), (std::vector<std::string>{"max:SetHasUserConsent|true", "max:Initialize", "admob:Initialize"}));
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    IAAController::ShowAppOpenAds([&] { ++closed; }, "return_game", false);
    IAAController::ShowRewardAds([&] { ++closed; }, nullptr, "get_cash_offer_main");
    // With no ad to show, each close callback has run inside its own call; no frame has passed in
    // between. The count of three SDK calls below shows that the requests did not trigger a load
    // either.
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(AllCalls(controller).size(), 3u);
}

TEST_F(AdLayerTest, NamedUnitsLoadWhenAHeadlessRunAsksForThem) {
    platform::Settings::Set("ads.sim.headless", "true");
    // The 0 in the key is the network's index, matching networks[0] below. Both settings are in
    // place before the layer is built.
    platform::Settings::Set("ads.sim.0.inter", "sim-inter-0001");
    IAAController* controller = AdLayer::BuildAdLayer();
    world.Step();
    AdManager::AddToScene();
    auto* max = dynamic_cast<MaxNetworkManager*>(controller->networks[0].get());
    ASSERT_NE(max, nullptr);
    // The slot may not exist until the network has started, so the pointer is tested before its
    // status is read.
    ASSERT_TRUE(StepUntil(world, [&] { return max->interstitialAds && max->interstitialAds->adStatus == AdsStatus::READY; }));
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    // The callback is held back because the ad is now on screen, in contrast to a run without ads,
    // where it runs at once.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(max->interstitialAds->adStatus, AdsStatus::SHOWING);
}

TEST_F(AdLayerTest, ConsentGivenOnALaterRequestStartsTheNetworks) {
    // A regulated place whose form cannot be loaded: no consent yet.
    platform::Settings::Set("consent.geography", "regulated");
    // With the form failing, consent stays open and neither SDK receives a call, not even the
    // consent flag.
    platform::Settings::Set("consent.formLoad", "error");
    IAAController* controller = AdLayer::BuildAdLayer();
    world.Step(3);
    EXPECT_TRUE(AllCalls(controller).empty());
    // A show request is what makes the controller try consent again. While the form still fails,
    // this changes nothing for the networks.
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    world.Step(2);
    EXPECT_TRUE(AllCalls(controller).empty());
    platform::Settings::Set("consent.formLoad", "ok");
    platform::Settings::Set("consent.geography", "other");
    // The consent flow is held by the controller alone; starting the networks lets it go.
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", false);
    world.Step(2);
    // The same three calls as in a normal boot, once each: the earlier failed attempts leave no
    // trace in the SDKs.
    EXPECT_EQ(AllCalls(controller), (std::vector<std::string>{"max:SetHasUserConsent|true", "max:Initialize", "admob:Initialize"}));
    EXPECT_FALSE(IAAController::consent);
}

TEST(AdManager, StartsTheAdLayerAndShowAudioIsQuiet) {
    engine::testing::TestWorld world;
    IAAController::ResetForNewRun();
    AdManager::ShowAudio("home_to_upgrade");  // no manager yet: nothing
    // Turns off the controller's own start, so that the initialization seen further down can be
    // put down to the manager.
    engine::GameObject::Create("IAAController")->AddComponent<IAAController>()->initializationOnStart = false;
    world.Step();
    EXPECT_FALSE(IAAController::isInitialization);
    AdManager* manager = AdManager::AddToScene();
    world.Step();
    ASSERT_TRUE(manager->adsAudio);
    // The audio source exists but is not initialized, so the ShowAudio call below has to cope with
    // a source that cannot play.
    EXPECT_FALSE(manager->adsAudio->IsInitialized());
    EXPECT_TRUE(IAAController::isInitialization);
    AdManager::ShowAudio("home_to_garage");
    manager->OnApplicationPause(false);
    EXPECT_EQ(AdManager::AddToScene(), manager);
    IAAController::ResetForNewRun();
}

// Builds a banner by hand, wired as its component expects. Frames of 0.01 s let the checks land
// close to the animation's times: 0.2 s is 20 frames.
struct AdsBreakTest : ::testing::Test {
    AdsBreakTest() {
        engine::Canvas* canvas = engine::UIFactory::NewCanvas("UI");
        auto* image = engine::UIFactory::NewImage("AdsBreak", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {600, 120}));
        banner = image->gameObject()->AddComponent<ZoreAdsBreak>();
        banner->adsBreakImg = image->gameObject()->GetComponent<engine::RectTransform>();
        banner->cg = image->gameObject()->AddComponent<engine::CanvasGroup>();
        // In the timeline test the banner settles at baseY and ends at highY, so these values
        // decide the expected positions 0 and 300.
        banner->baseY = 0;
        banner->downY = -200;
        banner->highY = 300;
        // Starts hidden, so Show itself has to activate the object.
        image->gameObject()->SetActive(false);
    }
    float y() const { return banner->adsBreakImg->anchoredPosition().y; }
    engine::testing::TestWorld world{0.01f};
    ZoreAdsBreak* banner = nullptr;
};

TEST_F(AdsBreakTest, ShownAtPointTwoSettledAtPointFourGoneAtPointSeven) {
    int done = 0;
    banner->Show([&] { ++done; });
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(banner->cg->alpha, 0);
    world.StepSeconds(0.2f);
    // At 0.2 s the banner is fully opaque and 50 units above its resting place. It then drops back
    // to 0 by 0.4 s. The tolerances absorb a frame's worth of movement.
    EXPECT_NEAR(banner->cg->alpha, 1, 0.02f);
    EXPECT_NEAR(y(), 50, 2);
    world.StepSeconds(0.2f);
    EXPECT_NEAR(y(), 0, 2);
    world.StepSeconds(0.1f);
    EXPECT_NEAR(y(), 0, 2);  // leaves from 0.5 s
    EXPECT_NEAR(banner->cg->alpha, 1, 0.02f);
    world.StepSeconds(0.15f);
    // At 0.65 s it is on its way up but not finished, so the completion must still be waiting; at
    // 0.72 s the 0.7 s sequence is over.
    EXPECT_GT(y(), 50);
    EXPECT_EQ(done, 0);
    world.StepSeconds(0.07f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_NEAR(y(), 300, 2);
}

TEST_F(AdsBreakTest, ASecondShowRestartsAndOnlyItsCompletionRuns) {
    int first = 0, second = 0;
    banner->Show([&] { ++first; });
    world.StepSeconds(0.3f);
    banner->Show([&] { ++second; });
    world.StepSeconds(0.5f);
    // 0.8 s after the first Show, its sequence would have ended at 0.7 s, so a count of 0 proves
    // it was cancelled. The second is only 0.5 s in and completes during the next 0.25 s.
    EXPECT_EQ(first + second, 0);
    world.StepSeconds(0.25f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Shown again after it ended: the same sequence plays once more.
    banner->Show([&] { ++second; });
    world.StepSeconds(0.75f);
    EXPECT_EQ(second, 2);
}

// A banner without its image or its canvas group has nothing to play: it is hidden and its
// caller goes on at once, whichever part is missing.
TEST_F(AdsBreakTest, WithoutItsImageOrCanvasGroupItCompletesAtOnce) {
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(missing == 0 ? "no image" : "no canvas group");
        // A new component has neither part; each pass lends it one from the fixture's banner, so
        // exactly one is missing.
        ZoreAdsBreak* bare = engine::GameObject::Create("Bare AdsBreak")->AddComponent<ZoreAdsBreak>();
        if (missing == 0) bare->cg = banner->cg;
        else bare->adsBreakImg = banner->adsBreakImg;
        int done = 0;
        bare->Show([&] { ++done; });
        // The completion has run inside Show, before any frame. The second of stepping that
        // follows is longer than the full sequence and would expose a second completion.
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(bare->gameObject()->activeSelf());
        world.StepSeconds(1.0f);
        EXPECT_EQ(done, 1);
    }
}

}  // namespace

namespace {

TEST(AdOverlay, CoversTheScreenUntilTheAdEndsOrItsTimeIsUp) {
    engine::testing::TestWorld world;
    InAppAdvertising::AdOverlay* overlay = InAppAdvertising::AdOverlay::Create();
    // Ads talk to the overlay through this view rather than the component, which is what allows
    // the view to be used after the component is destroyed.
    auto view = InAppAdvertising::AdOverlay::Borrow(overlay);
    auto* screen = overlay->transform()->Find("Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    view->Open("max", "inter", 2);
    EXPECT_TRUE(overlay->isOpen());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    world.StepSeconds(1);
    // Closed after 1 s of the 2 s allowed, so here it is Close and not the time limit that hides
    // the screen.
    view->Close();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // Reopened with a limit of 1 s and deliberately not closed; 1.1 s later the overlay must have
    // shut itself.
    view->Open("admob", "reward_video", 1);
    world.StepSeconds(1.1f);
    EXPECT_FALSE(overlay->isOpen());  // a lost close leaves no overlay behind
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    engine::Object::DestroyImmediate(overlay->gameObject());
    view->Open("max", "inter", 1);  // the borrowed view outlives the overlay harmlessly
}

}  // namespace
