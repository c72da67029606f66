// The ad controller's call contract and show policy, over simulated networks.
#include "AdTestRig.h"

#include "engine/core/Application.h"
#include "engine/time/Time.h"
#include "services/IAATableGUI.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace adtest;

// A network adapter a test drives by hand: it takes or refuses shows, says whether it shows, and
// can lose the close it was given.
class ScriptedNetwork : public AdsNetworkManager {
public:
    // When false, a show is refused and its callback is not kept, so running it is left to the
    // controller.
    bool take = true;
    // Set when a show is taken and never cleared by this class; the test clears it to play an ad
    // that has gone.
    bool showing = false;
    int initializations = 0;
    // The close handed over by the latest show that was taken. Nothing here runs it, so a close is
    // lost until the test calls it.
    AdAction heldClose;
    std::vector<int> bannerShows;
    int bannerHides = 0;

    void Initialization() override { ++initializations; }
    bool IsAdsShowing() override { return showing; }
    bool ShowAppOpenAds(AdAction callback, const std::string&) override { return Take(std::move(callback)); }
    bool ShowInterstitialAds(AdAction callback, const std::string&) override { return Take(std::move(callback)); }
    // The reward callback is dropped, so a rewarded show on this network can only ever close.
    bool ShowRewardsAds(AdAction callback, AdAction, const std::string&) override { return Take(std::move(callback)); }
    bool ShowBanner(int priority) override {
        bannerShows.push_back(priority);
        return true;
    }
    void HideBanner() override { ++bannerHides; }
    void LoadAdsBidFloor() override {}
    void FillGUIContent(LabelGrid&, int) override {}

private:
    // The shared path of the three full-screen formats. The return value tells the controller who
    // owns the callback: true means it is held here, false means it was not taken.
    bool Take(AdAction callback) {
        if (!take) return false;
        heldClose = std::move(callback);
        showing = true;
        return true;
    }
};

// A controller with one hand-driven network for every format, for the tests that need a close to
// go missing or a banner call to be recorded.
struct ScriptedRig {
    ScriptedRig() {
        engine::GameObject* root = FreshAdRun(world);
        controller = root->AddComponent<IAAController>();
        // The policy, the network and the table are all in place before the root is switched on,
        // so the controller starts up with them.
        controller->baseConfig = policy;
        network = engine::GameObject::Create("Scripted")->AddComponent<ScriptedNetwork>();
        controller->networks.push_back(network);
        // One entry for each of the four formats, all naming network 0, the only one there is.
        controller->activeNetwork = {0, 0, 0, 0};
        root->SetActive(true);
        IAAController::RegisterConsent(ConsentFlowIn(world.dataDir()));
        // The consent answer comes a frame after it is asked for, so this step lets the network
        // start before the test body runs.
        world.Step();
    }
    // Declared first, so it is destroyed last. The default values below are set before the
    // constructor body runs, which is why the policy can already be used there.
    engine::testing::TestWorld world;
    std::shared_ptr<TestPolicy> policy = std::make_shared<TestPolicy>();
    IAAController* controller = nullptr;
    ScriptedNetwork* network = nullptr;
};

// The clock the controller's nextTimeShowAds is measured against throughout these tests.
float Now() { return engine::Time::realtimeSinceStartup(); }

TEST(IAAController, AnInterstitialClosesRunsItsCallbackOnceAndStartsTheInterval) {
    // Units come in threes for each network: app open, interstitial, rewarded. Index 1 is thus
    // network 0's interstitial, and index 3 in a longer list is network 1's app open ad.
    AdRig rig({"", "inter-unit-0001", ""});
    std::vector<std::string> shownPlacements;
    InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent& c) { shownPlacements.push_back(c.placement); };
    rig.Tick(2);
    ASSERT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);

    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    // A callback that has not run when the call returns means an ad took the request; a refused
    // request runs it at once.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::SHOWING);
    EXPECT_TRUE(rig.shield->activeSelf());
    // While an ad is up the field holds a marker instead of a time, and the close replaces it with
    // the end of the interval.
    EXPECT_EQ(rig.controller->nextTimeShowAds, IAAController::SHOWING);
    rig.Tick(0.1f);
    EXPECT_EQ(rig.CountCalls(0, "ShowAd|inter-unit-0001"), 1);
    rig.Tick(5.1f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(rig.shield->activeSelf());
    EXPECT_EQ(shownPlacements, std::vector<std::string>{"finish_game_Campaign_admob"});
    // The interval counts from the close, which came a little before the tick ended, hence the
    // tolerance.
    EXPECT_NEAR(rig.controller->nextTimeShowAds, Now() + 30, 0.2f);

    // Within the interval the next one falls through at once, and the slot is not asked.
    IAAController::ShowInterstitialAds([&] { ++closed; }, "pause_ingame_quit", false);
    EXPECT_EQ(closed, 2);
    rig.Tick(2);
    EXPECT_EQ(rig.CountCalls(0, "ShowAd|inter-unit-0001"), 1);
    // After it, the reloaded ad shows.
    rig.Tick(29);
    // 2 + 29 = 31 seconds have passed since the close, beyond the interval of 30, so this ad goes
    // up and the count stays at 2 until it closes.
    IAAController::ShowInterstitialAds([&] { ++closed; }, "pause_ingame_quit", false);
    EXPECT_EQ(closed, 2);
}

TEST(IAAController, TheIntervalFollowsRewardedAdsButNeverHoldsThemBack) {
    AdRig rig({"", "inter-unit-0001", "reward-unit-0002"});
    rig.Tick(2);
    int closed = 0, rewarded = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "lucky_card");
    rig.Tick(6);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    // An interstitial right after a rewarded ad's close waits for the interval.
    IAAController::ShowInterstitialAds([&] { ++closed; }, "select_map_race", false);
    // The count rises from 1 to 2 inside the call, and the zero below shows that the network was
    // never asked.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(rig.CountCalls(0, "ShowAd|inter-unit-0001"), 0);
    // A rewarded ad is shown right after an interstitial (and after a rewarded one).
    rig.Tick(2);
    // Only about 2 of the 30 seconds have passed, enough for the ad to reload but not for the
    // interval, which rewarded ads ignore. The close callback may be null.
    IAAController::ShowRewardAds(nullptr, [&] { ++rewarded; }, "loot_box");
    EXPECT_EQ(rig.status(0, AdFormat::Reward), AdsStatus::SHOWING);
    rig.Tick(6);
    EXPECT_EQ(rewarded, 2);
}

// Each row blocks the interstitial for another reason, and the contract is the same for all: the
// callback runs once, inside the call, and never again.
TEST(IAAController, WhenNothingIsShownTheCallbackRunsBeforeTheCallReturns) {
    struct Case {
        const char* name;
        Units units;
        std::vector<int> table;
        std::function<void(AdRig&)> setUp;
        // A load script has to be in place before loading begins. The other changes are made once
        // the ad is ready, so that the reason under test is the only thing in the way.
        bool beforeLoad;  // set up before the ads load
        bool ignoreInterval;
        // True only where a slot exists but has no ad. The other rows end without that event, the
        // row with no slot included.
        bool notReadyReported;
    };
    // Two entries for each format, in the order app open, interstitial, rewarded, banner. Here app
    // open tries network 1 and then 0, and the other three try 0 and then 1.
    const std::vector<int> normal = {1, 0, 0, 1, 0, 1, 0, 1};
    const Case cases[] = {
        {"ads disabled", {"", "inter-unit-0001"}, normal,
         [](AdRig& r) { std::static_pointer_cast<TestPolicy>(r.controller->baseConfig)->enableAds = false; }, false, false, false},
        {"ads disabled, interval ignored", {"", "inter-unit-0001"}, normal,
         [](AdRig& r) { std::static_pointer_cast<TestPolicy>(r.controller->baseConfig)->enableAds = false; }, false, true, false},
        {"no policy asset", {"", "inter-unit-0001"}, normal, [](AdRig& r) { r.controller->baseConfig = nullptr; }, false, false, false},
        {"too early", {"", "inter-unit-0001"}, normal, [](AdRig& r) { r.controller->nextTimeShowAds = Now() + 100; }, false, false, false},
        {"no ad ready", {"", "inter-unit-0001"}, normal,
         [](AdRig& r) {
             platform::AdUnitScript silent;
             // A load that never answers keeps the slot from becoming ready.
             silent.loads = {platform::AdLoadOutcome::Silent};
             r.Script(0, "inter-unit-0001", silent);
         },
         true, false, true},
        {"no slot", {}, normal, nullptr, false, false, false},
        {"every entry negative", {"", "inter-unit-0001"}, {-99, -100, -100, -99, -100, -99, -100, -99}, nullptr, false, false, false},
    };
    // A new rig for each row, so no interval, script or policy change carries over to the next.
    for (const Case& c : cases) {
        AdRig rig(c.units, c.table);
        int notReady = 0;
        InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& f) {
            // Reason, format and placement must all match, so a failure from anywhere else is not
            // counted.
            if (f.networkErrorInfo == "ad_not_ready" && f.adFormat == "inter" && f.placement == "finish_game_Campaign") ++notReady;
        };
        // Rows without a setup hold an empty function, and calling one would throw.
        if (c.setUp && c.beforeLoad) c.setUp(rig);
        rig.Tick(2);
        if (c.setUp && !c.beforeLoad) c.setUp(rig);
        int closed = 0;
        IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", c.ignoreInterval);
        EXPECT_EQ(closed, 1) << c.name << ": the callback runs before the call returns";
        EXPECT_EQ(notReady, c.notReadyReported ? 1 : 0) << c.name;
        // Longer than a shown ad lasts in these tests, so a second callback arriving late would be
        // caught.
        rig.Tick(7);
        EXPECT_EQ(closed, 1) << c.name;
        EXPECT_EQ(rig.CountCalls(0, "ShowAd|inter-unit-0001"), 0) << c.name;
        // A null callback is fine too.
        IAAController::ShowInterstitialAds(nullptr, "crash_Campaign", false);
    }
}

// No units are given, so no slot can serve the request. The caller is released through the close
// callback alone, and the reward callback stays unused.
TEST(IAAController, ARewardedAdThatCannotShowTellsThePlayerAndNeverRewards) {
    AdRig rig({});
    rig.Tick(2);
    int closed = 0, rewarded = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "get_cash_offer_main");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    // Comparing the whole history also proves that the message appeared just once.
    EXPECT_EQ(platform::Toast::history(), std::vector<std::string>{"广告加载中..."});
    // Without a controller the caller still goes on.
    IAAController::ResetForNewRun();
    // The static call still works after the reset has taken the controller away: the callback runs
    // at once and the count goes from 1 to 2.
    IAAController::ShowInterstitialAds([&] { ++closed; }, "exit_dailybonus", false);
    EXPECT_EQ(closed, 2);
}

TEST(IAAController, NoAdStacksOnOneThatIsUp) {
    // The interstitial on the first network, a rewarded ad ready on the second.
    AdRig rig({"", "inter-unit-0001", "", "", "", "reward-unit-0002"}, {1, 0, 0, 1, 1, 0, 0, 1});
    rig.Tick(2);
    // The rewarded ad has to be ready here, or its refusal below could be put down to an empty
    // slot instead of the interstitial on screen.
    ASSERT_EQ(rig.status(1, AdFormat::Reward), AdsStatus::READY);
    int closed = 0, rewarded = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "garage_to_race", false);
    ASSERT_EQ(closed, 0);
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "x2_daily_reward");
    EXPECT_EQ(closed, 1);
    // Ignoring the interval lifts only the interval; an ad that is up still blocks the next one.
    IAAController::ShowInterstitialAds([&] { ++closed; }, "garage_to_race", true);
    EXPECT_EQ(closed, 2);
    rig.Tick(6);
    // The third callback is the first interstitial's own close. The two refused requests already
    // had theirs, and the refused rewarded ad gives no reward.
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(rewarded, 0);
}

TEST(IAAController, ASilentCloseIsHealedOnceAndTheCallerGoesOn) {
    AdRig rig({"", "inter-unit-0001", ""});
    platform::AdUnitScript silent;
    // The ad goes up and its close is never reported, which leaves only the time-out to release
    // the caller.
    silent.show = platform::AdShowOutcome::Silent;
    rig.Script(0, "inter-unit-0001", silent);
    rig.controller->showTimeout = 10;
    rig.Tick(2);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    // 9 seconds is short of the time-out of 10, so the shield stays up and the caller keeps
    // waiting.
    rig.Tick(9);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(rig.shield->activeSelf());
    // 9 + 1.5 = 10.5 seconds, just past the time-out.
    rig.Tick(1.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(rig.shield->activeSelf());
    // Healing starts the interval as a real close does. The tolerance is wider because the
    // time-out fell somewhere inside the last tick.
    EXPECT_NEAR(rig.controller->nextTimeShowAds, Now() + 30, 1.0f);
    rig.Tick(60);
    EXPECT_EQ(closed, 1);
    // The network still claims its ad is up; that no longer blocks a rewarded ad elsewhere.
    EXPECT_FALSE(rig.controller->closePending());
}

TEST(IAAController, ALateRealCloseAfterTheTimeOutDoesNothing) {
    AdRig rig({"", "inter-unit-0001", ""});
    platform::AdUnitScript slow;
    // Far longer than the time-out, so the real close arrives long after the caller has been
    // released.
    slow.showSeconds = 200;
    rig.Script(0, "inter-unit-0001", slow);
    rig.controller->showTimeout = 10;
    rig.Tick(2);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    rig.Tick(11);
    EXPECT_EQ(closed, 1);
    // 11 + 195 = 206 seconds, past the 200 the ad stays up, so the real close has come by now and
    // must not run the callback again.
    rig.Tick(195);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);  // closed for real, reloaded
    EXPECT_EQ(closed, 1);
}

TEST(IAAController, ALostCloseIsHealedWhenNoNetworkShowsAnAd) {
    ScriptedRig rig;
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "challenge_to_lobby", false);
    ASSERT_EQ(closed, 0);
    // Checked here because the test calls the held close at the end.
    ASSERT_TRUE(rig.network->heldClose);
    rig.world.StepSeconds(5);
    EXPECT_EQ(closed, 0);  // still on screen
    rig.network->showing = false;  // gone, but the close was lost
    // The loss is not assumed at once. After 0.5 seconds without an ad the caller still waits, and
    // after 0.5 + 0.6 = 1.1 seconds it is released.
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(closed, 0);  // a close may still be on its way
    rig.world.StepSeconds(0.6f);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(rig.controller->nextTimeShowAds, Now() + 30, 0.2f);
    // The callback is used up by the healing, so running the held close now changes nothing.
    rig.network->heldClose();  // the close turns up after all
    EXPECT_EQ(closed, 1);
}

TEST(IAAController, ACloseOnItsWayIsNotTakenForALostOne) {
    // The first network hands its close back through the controller's delayed hide.
    MaxRig rig({{"inter-unit-0001"}});
    // Longer than the roughly one second after which a lost close is healed, so the two rules
    // would clash if a delayed close were taken for a lost one.
    rig.controller->delayHide = 3;
    rig.Tick(2.5f);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    rig.Tick(5.2f);  // closed by the SDK; the shield stays for delayHide
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(rig.shield->activeSelf());
    // 5.2 + 2 = 7.2 seconds: the ad has been gone for about two, and neither the callback nor the
    // healing may have run yet.
    rig.Tick(2);
    EXPECT_EQ(closed, 0);
    // 8.4 seconds in all, beyond the ad's time plus the delay of 3, so the close comes through and
    // the shield goes with it.
    rig.Tick(1.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(rig.shield->activeSelf());
}

TEST(IAAController, ReturningToTheAppShowsAnAppOpenAd) {
    AdRig rig({"", "", "", "open-unit-0003"});
    rig.Tick(2);
    ASSERT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::READY);
    std::vector<std::string> placements;
    InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent& c) { placements.push_back(c.placement); };

    engine::Application::NotifyPause(true);
    // The end of a pause is what counts as a return to the app.
    engine::Application::NotifyPause(false);
    // The ad waits about 0.3 seconds after the return: nothing at 0.2, on screen at 0.4.
    rig.Tick(0.2f);
    EXPECT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::READY);
    rig.Tick(0.2f);
    EXPECT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::SHOWING);
    // Coming back while it is up (from the ad's store page) shows nothing more.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    rig.Tick(6);
    EXPECT_EQ(placements, std::vector<std::string>{"return_game_openads_admob"});
    EXPECT_EQ(rig.CountCalls(1, "ShowAd|open-unit-0003"), 1);

    // A caller that sends the player out and back skips the next one.
    rig.controller->nextTimeShowAds = 0;
    // With the interval cleared and time given to reload, only the ignore flag can hold the next
    // ad back.
    rig.Tick(2);
    IAAController::IgnoreAdReturn2();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    rig.Tick(1);
    // The flag is used up by a single return, so the one after it shows an ad again.
    EXPECT_FALSE(rig.controller->ignoreAdsReturn);
    EXPECT_EQ(rig.CountCalls(1, "ShowAd|open-unit-0003"), 1);

    // Two returns within 0.3 s show one ad.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    rig.Tick(0.1f);
    // The second return falls inside the first one's wait, so the total goes from 1 to 2, not to
    // 3.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    rig.Tick(1);
    EXPECT_EQ(rig.CountCalls(1, "ShowAd|open-unit-0003"), 2);
}

TEST(IAAController, ThePriorityTableIsCheckedAtStartUp) {
    engine::testing::LogCapture log;
    // Read in pairs: app open {1, 5}, interstitial {0, -99}, rewarded {-150, 1}, banner {1, -100}.
    // Only 5 and -150 name no network; the other negatives switch one off for that format.
    AdRig rig({}, {1, 5, 0, -99, -150, 1, 1, -100});
    rig.Tick(0.1f);
    EXPECT_EQ(log.Count("names no network; skipped"), 2);
    // A skipped entry reads as no entry, while the valid 1 beside it still turns app open ads on
    // for network 1.
    EXPECT_EQ(rig.controller->Entry(AdFormat::AppOpen, 1), IAAController::NO_ENTRY);
    EXPECT_TRUE(rig.nets[1]->useAppOpenAds);
    EXPECT_FALSE(rig.nets[0]->useAppOpenAds);
    EXPECT_TRUE(rig.nets[0]->useInterstitialAds);
    EXPECT_FALSE(rig.nets[1]->useInterstitialAds);
    EXPECT_TRUE(rig.nets[1]->useRewardsAds);
    EXPECT_FALSE(rig.nets[0]->useRewardsAds);
    // Banner block [1, -100]: network 1 first, network 0 off.
    EXPECT_EQ(rig.nets[1]->bannerPriority, 0);
    // Priority counts from 0 for the network tried first, and -1 marks one that is off.
    EXPECT_EQ(rig.nets[0]->bannerPriority, -1);

    // A table of the wrong length: what is missing is skipped, nothing is read past it.
    AdRig shortTable({"", "inter-unit-0001"}, {0});
    // One entry out of eight leaves the interstitial pair empty, so the ready ad is not used and
    // the call falls through to its callback.
    shortTable.Tick(2);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    EXPECT_EQ(closed, 1);
}

TEST(IAAController, TheNetworksStartOnceAndTheConsentStepRunsOncePerRequest) {
    // Set before the rig is built, as the controller asks for consent while starting up.
    AllowConsent(false);
    AdRig rig({"", "inter-unit-0001"});
    rig.Tick(2);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);
    EXPECT_EQ(rig.consent->checks(), 1);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    EXPECT_EQ(closed, 1);
    // As long as the networks have not started, each request for an ad asks for consent again:
    // once at start-up, once here.
    EXPECT_EQ(rig.consent->checks(), 2);
    // These frames let the answer arrive, so that the next request asks anew instead of meeting
    // one still open.
    rig.world.Step(3);

    AllowConsent(true);
    IAAController::ShowRewardAds(nullptr, nullptr, "lucky_card");
    EXPECT_EQ(rig.consent->checks(), 3);
    rig.world.Step(3);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    EXPECT_EQ(rig.CountCalls(1, "Initialize"), 1);
    // The ad manager's start and any later request start nothing again, and ask no more.
    IAAController::Initialization();
    IAAController::ShowInterstitialAds(nullptr, "finish_game_Campaign", false);
    rig.Tick(2);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    // Once the networks run, requests no longer reach the consent step, so the count stays at 3.
    EXPECT_EQ(rig.consent->checks(), 3);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
}

TEST(IAAController, WithoutAConsentFlowTheNetworksWaitForOne) {
    // The last argument keeps the rig from registering its consent flow, which the test then does
    // itself.
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<TestPolicy>(), false);
    rig.Tick(2);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);
    IAAController::RegisterConsent(rig.consent);
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 0);  // the consent service answers on the next frame
    rig.world.Step();
    EXPECT_EQ(rig.CountCalls(0, "Initialize"), 1);
    rig.Tick(2);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
}

TEST(IAAController, OneBannerRoutineAtATimeAndTheLaterRequestWins) {
    ScriptedRig rig;
    std::vector<bool> statuses;
    InAppAdvertisingEvent::OnBannerChangeStatus() += [&](bool shown) { statuses.push_back(shown); };
    IAAController::ShowBanner(0);
    IAAController::ShowBanner(1);
    // A banner request waits for the policy instead of failing, and the second one has replaced
    // the first by now.
    rig.world.Step(5);
    EXPECT_TRUE(rig.network->bannerShows.empty());  // the policy never allows banners
    rig.policy->canShowBanner = true;
    rig.world.Step(2);
    // Only the later priority is shown, and a single status event confirms that the first request
    // is gone for good.
    EXPECT_EQ(rig.network->bannerShows, std::vector<int>{1});
    EXPECT_EQ(statuses, std::vector<bool>{true});

    rig.policy->canShowBanner = false;
    IAAController::ShowBanner(0);
    // Hiding also ends the request that is still waiting, so nothing comes up when the policy
    // allows banners two lines on.
    IAAController::HideBanner();
    rig.world.Step(3);
    rig.policy->canShowBanner = true;
    rig.world.Step(2);
    EXPECT_EQ(rig.network->bannerShows, std::vector<int>{1});
    EXPECT_EQ(rig.network->bannerHides, 1);
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
}

TEST(IAAController, AnAssetThatThrowsCountsAsAdsEnabled) {
    class Throwing : public TestPolicy {
    public:
        // Thrown on each query, so the direct question and the one made while showing an ad both
        // meet it.
        bool IsEnableAds() override { throw std::runtime_error("broken asset"); }
    };
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1}, std::make_shared<Throwing>());
    rig.Tick(2);
    EXPECT_TRUE(IAAController::IsEnableAds());
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", false);
    // The callback is still waiting, so the ad went up; with ads counted as disabled it would have
    // run at once.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(IAAController::GetAdFormatString(AdFormat::Reward), "reward_video");
}

TEST(IAATableGUI, ContentCountdownMaskingAndSize) {
    AdRig rig({"", "ca-app-pub-3940/1033173712"});
    rig.Tick(2);
    rig.controller->AddGUI();
    auto* table = rig.controller->GetComponent<IAATableGUI>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(IAATableGUI::IAATableExits);
    table->FillContent();
    // One row for each network, with the name in the first cell and the interstitial in the third.
    // The second network has no such unit, so its cell is empty.
    ASSERT_EQ(table->labelContent.size(), 2u);
    EXPECT_EQ(table->labelContent[0][0], "max");
    EXPECT_EQ(table->labelContent[0][2], "READY [1]");
    EXPECT_EQ(table->labelContent[1][2], "");
    // The table may be seen on screen, so no cell may give away an ad unit id.
    for (const auto& row : table->labelContent)
        for (const auto& cell : row) EXPECT_EQ(cell.find("ca-app-pub"), std::string::npos) << cell;

    // Zero and below read as ready, and above 1000 the text is blank, with 1000 itself still
    // printed. Other values are rounded to two decimals, so 12.3456 gives 12.35.
    const std::pair<float, const char*> countdowns[] = {{0, "Ready"}, {-4, "Ready"}, {1000.5f, ""}, {12.3456f, "12.35"}, {1000, "1000.00"}};
    for (const auto& [d, text] : countdowns) EXPECT_EQ(IAATableGUI::CountdownText(d), text) << d;
    EXPECT_EQ(table->Countdown(), "Ready");
    IAAController::ShowInterstitialAds(nullptr, "test", false);
    EXPECT_EQ(table->Countdown(), "");  // an ad is up
    table->PressButton(0);
    // The button clears the waiting time even while an ad is up and the field holds its marker.
    EXPECT_EQ(rig.controller->nextTimeShowAds, 0);

    table->Resize(40);
    EXPECT_FLOAT_EQ(table->cellWidth, 240);
    EXPECT_FLOAT_EQ(table->cellHeight, 72);
    EXPECT_EQ(table->textSize, 40);
    EXPECT_FLOAT_EQ(table->logHeight, 720);
    // A size far below zero is held at the lower limits, so the text and cells never shrink to
    // nothing.
    table->Resize(-10000);
    EXPECT_FLOAT_EQ(table->cellWidth, IAATableGUI::MIN_CELL_WIDTH);
    EXPECT_GT(table->cellHeight, 0);
    EXPECT_EQ(table->textSize, 10);

    IAATableGUI::Log("one");
    IAATableGUI::LogError("two");
    ASSERT_EQ(IAATableGUI::logContainer().size(), 2u);
    EXPECT_EQ(IAATableGUI::logContainer()[1].content, "+ two");
    // An error goes both to the table, marked with a plus, and to the crash reports as plain text;
    // an ordinary line stays in the table.
    EXPECT_EQ(rig.crash->messages(), std::vector<std::string>{"two"});
    rig.controller->RemoveGUI();
    // The component is looked for after a tick, since its removal may take effect only at the end
    // of a frame.
    rig.Tick(0.1f);
    EXPECT_EQ(rig.controller->GetComponent<IAATableGUI>(), nullptr);
}

}  // namespace
