// The first ad network's adapter and its slots: the load life cycle with back-off and offline
// waits, the interstitial waterfall, the bid-floor switch in every slot status, time-outs, callbacks
// taken once, and the main-thread hand-off of its SDK's events.
#include "AdTestRig.h"

#include "platform/network/Reachability.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace adtest;
using platform::AdLoadOutcome;
using platform::AdShowOutcome;
using platform::AdUnitScript;

// Runs the ad slots against a simulated SDK whose units answer from a script, mostly on a stepped
// clock, so waits of a minute cost no real time. A test scripts its units, ticks past the start
// and the first load's delay, then acts on the slot or through IAAController and checks status,
// callback counts and the recorded "Load|unit" calls. Outcomes are used one per load, in order.
// The show length of 2 s set here is what the later ticks of 3 or 4 s are measured against.
AdUnitScript Loads(std::vector<AdLoadOutcome> loads, double delay = 0) {
    AdUnitScript s;
    s.loads = std::move(loads);
    s.loadDelay = delay;
    s.showSeconds = 2;
    s.rewardAt = 1;
    return s;
}

TEST(MaxSlots, ALoadWhileLoadingOrReadyOnlyCountsTheRequest) {
    // The inner braces list the interstitial units. Other tests add, in this order, the high-floor
    // unit, the rewarded unit and the list-only switch.
    MaxRig rig({{"a"}});
    rig.Script("a", Loads({AdLoadOutcome::Fill}, 2));
    rig.Tick(1.1f);  // started, the first load asked for after 0.5 s
    ASSERT_NE(rig.max->interstitialAds, nullptr);
    MaxInterstitialAds& slot = *rig.max->interstitialAds;
    EXPECT_EQ(slot.adStatus, AdsStatus::LOADING);
    slot.LoadAds();
    // The slot's own first load counted as 1, so this extra request makes 2 and the one after
    // READY makes 3, while the SDK is still asked only once.
    EXPECT_EQ(slot.loadingTime, 2);
    rig.Tick(2);
    EXPECT_EQ(slot.adStatus, AdsStatus::READY);
    slot.LoadAds();
    EXPECT_EQ(slot.loadingTime, 3);
    EXPECT_EQ(rig.CountCalls("Load|a"), 1);
}

TEST(MaxSlots, FailedLoadsBackOffUpToSixtyFourSecondsAndASuccessStartsAgain) {
    MaxRig rig({{"a"}});
    std::vector<AdLoadOutcome> script(8, AdLoadOutcome::NoFill);
    script.push_back(AdLoadOutcome::Fill);
    script.push_back(AdLoadOutcome::NoFill);
    rig.Script("a", Loads(script));
    rig.Tick(1.1f);
    EXPECT_EQ(rig.CountCalls("Load|a"), 1);
    // 2, 4, 8, 16, 32, 64, 64, 64 s between the tries.
    for (float wait : {2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 64.f, 64.f}) {
        const int before = rig.CountCalls("Load|a");
        float waited = 0;
        // Ticks in small steps until a new load call appears. The cap of 100 s is above the
        // longest wait of 64 s, so a retry that never comes fails the check instead of hanging the
        // test.
        while (rig.CountCalls("Load|a") == before && waited < 100) {
            rig.Tick(0.05f);
            waited += 0.05f;
        }
        EXPECT_NEAR(waited, wait, 0.15f);
    }
    rig.Tick(0.1f);
    EXPECT_EQ(rig.max->interstitialAds->adStatus, AdsStatus::READY);
    // A success resets the counter, so the next failure waits 2 s again and not 64.
    EXPECT_EQ(rig.max->interstitialAds->retryAttempt, 0);
}

TEST(MaxSlots, OfflineTheSlotWaitsFifteenSecondsBetweenTries) {
    // Set before the rig exists, so even the first load finds no network.
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    MaxRig rig({{"a"}});
    int loading = 0;
    InAppAdvertisingEvent::OnLoadingAds() += [&](const AdContent&) { ++loading; };
    rig.Tick(1.1f);
    EXPECT_EQ(rig.max->interstitialAds->adStatus, AdsStatus::WAIT_LOADING);
    rig.Tick(30);
    // Without a network the slot neither asks the SDK nor announces a load; listeners hear of it
    // only when a real attempt starts.
    EXPECT_EQ(loading, 0);
    EXPECT_EQ(rig.CountCalls("Load|a"), 0);
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Just over one full wait, so a try falls inside it wherever in the 15 s the network came
    // back, and there is no time for a second one.
    rig.Tick(15.5f);
    EXPECT_EQ(loading, 1);
    platform::Reachability::Clear();
}

TEST(MaxSlots, AListOfUnitsIsAnnouncedToTheSdk) {
    MaxRig rig({{"a", "b", "c"}});
    rig.Tick(1.1f);
    EXPECT_EQ(rig.max->sdk->extraParameters().at("disable_b2b_ad_unit_ids"), "a,b,c");
    const auto perUnit = rig.max->sdk->adUnitExtraParameters(platform::MediationFormat::Interstitial);
    // The slot does its own retrying and back-off, so the SDK's automatic retries are switched off
    // for each unit of the list.
    for (const char* u : {"a", "b", "c"}) EXPECT_EQ(perUnit.at(std::string(u) + "|disable_auto_retries"), "true");
    EXPECT_EQ(rig.max->interstitialAds->adIdBidFloors, std::vector<std::string>{"a"}) << "it starts on the normal unit";
}

TEST(MaxSlots, TheWaterfallWalksTheListThenBacksOff) {
    MaxRig rig({{"a", "b", "c"}, "", "", true});
    rig.Script("a", Loads({AdLoadOutcome::NoFill}));
    rig.Script("b", Loads({AdLoadOutcome::NoFill}));
    rig.Script("c", Loads({AdLoadOutcome::NoFill, AdLoadOutcome::NoFill, AdLoadOutcome::Fill}));
    rig.Tick(1.1f);
    ASSERT_NE(rig.max->interstitialAds, nullptr);
    EXPECT_EQ(rig.max->interstitialAds->adStatus, AdsStatus::NONE) << "a list-only manager waits for the switch";
    EXPECT_TRUE(rig.Loads().empty());
    // The switch hands the slot its whole list and starts the first pass.
    rig.max->LoadAdsBidFloor();
    rig.Tick(1.1f);
    // Inside a pass the next unit is asked at once after a failure; only a pass in which every
    // unit failed leads to a wait.
    EXPECT_EQ(rig.Loads(), (std::vector<std::string>{"a", "b", "c"}));
    rig.Tick(1.5f);
    EXPECT_EQ(rig.Loads().size(), 3u);  // a pass failed: 2 s before the next one
    rig.Tick(1.0f);
    EXPECT_EQ(rig.Loads(), (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    // The second failed pass doubles the wait: 3.3 s is still too short, and the 1.2 s that follow
    // take it past 4 s. The third pass succeeds because unit "c" is scripted to fill on its third
    // load.
    rig.Tick(3.3f);
    EXPECT_EQ(rig.Loads().size(), 6u);  // then 4 s
    rig.Tick(1.2f);
    EXPECT_EQ(rig.Loads().size(), 9u);
    MaxInterstitialAds& slot = *rig.max->interstitialAds;
    EXPECT_EQ(slot.adStatus, AdsStatus::READY);
    EXPECT_EQ(slot.adId, "c");
    // A close: the reload 1 s later starts at the top of the list again.
    int closed = 0;
    // With "a" filling now, the reload stops at the first unit, so "a" as the last load proves
    // that the list was started from the top and not from "c".
    rig.Script("a", Loads({AdLoadOutcome::Fill}));
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", true);
    // Covers the 2 s show, the 1 s before the reload and some margin.
    rig.Tick(4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rig.Loads().back(), "a");
}

TEST(MaxSlots, AListOfOneSetsNoExtraParameters) {
    MaxRig rig({{"a"}});
    rig.Tick(1.1f);
    // With a single unit there is no list to announce, so the SDK keeps its default behaviour.
    EXPECT_TRUE(rig.max->sdk->extraParameters().empty());
    EXPECT_TRUE(rig.max->sdk->adUnitExtraParameters(platform::MediationFormat::Interstitial).empty());
}

// One moment at which the bid-floor switch can arrive. The name becomes part of the test's name
// and of its failure messages.
struct SwitchCase {
    const char* name;
    AdsStatus at;       // the slot's status when the switch arrives
    bool deferred;      // the switch waits for the ad to end
};

class BidFloorSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(BidFloorSwitch, InEveryStatus) {
    const SwitchCase& c = GetParam();
    MaxRig rig({{"normal"}, "high"});
    // For the LOADING case the answer takes 5 s, so the load is still open when the switch
    // arrives; in the other cases it fills at once.
    rig.Script("normal", Loads({AdLoadOutcome::Fill}, c.at == AdsStatus::LOADING ? 5 : 0));
    rig.Script("high", Loads({AdLoadOutcome::Fill}));
    int closed = 0;
    if (c.at == AdsStatus::NONE) {
        rig.Tick(0.6f);  // started; the first load is still 0.5 s away
        ASSERT_NE(rig.max->interstitialAds, nullptr);
    } else {
        rig.Tick(1.2f);
    }
    MaxInterstitialAds& slot = *rig.max->interstitialAds;
    if (c.at == AdsStatus::SHOWING) {
        IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", true);
        rig.Tick(0.3f);
    }
    if (c.at != AdsStatus::NONE) {
        EXPECT_EQ(slot.adStatus, c.at) << c.name;
    }
    // With no ad in hand (NONE, LOADING) the slot takes the new unit immediately. With an ad
    // loaded or on screen it only sets swapIdsAfterShow, because the old unit is still needed
    // until that ad has ended.
    rig.max->LoadAdsBidFloor();
    EXPECT_EQ(slot.swapIdsAfterShow, c.deferred) << c.name;
    if (c.deferred) {
        EXPECT_EQ(slot.adIdBidFloors, std::vector<std::string>{"normal"});
        // A ready ad has to be shown first, as the swap waits for the end of a show.
        if (c.at == AdsStatus::READY) IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", true);
        rig.Tick(3);
        EXPECT_EQ(closed, 1) << "the ad on its old unit ends as usual: " << c.name;
    }
    rig.Tick(2);
    EXPECT_EQ(slot.adIdBidFloors, std::vector<std::string>{"high"}) << c.name;
    EXPECT_EQ(rig.Loads().back(), "high") << c.name;
    // In the LOADING case the old unit's answer is not due for about three more seconds, so READY
    // here can only come from "high".
    EXPECT_EQ(slot.adStatus, AdsStatus::READY) << c.name;
}

// The last argument names each case after its status, so a failure reads as "Loading" or "Ready"
// and not as an index.
INSTANTIATE_TEST_SUITE_P(Statuses, BidFloorSwitch,
                         ::testing::Values(SwitchCase{"None", AdsStatus::NONE, false},
                                           SwitchCase{"Loading", AdsStatus::LOADING, false},
                                           SwitchCase{"Ready", AdsStatus::READY, true},
                                           SwitchCase{"Showing", AdsStatus::SHOWING, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaxSlots, AStaleLoadTimerDuringAShowDoesNothing) {
    MaxRig rig({{"a"}});
    // A silent first load: the time-out fails it and a retry is scheduled 2 s later; the late
    // answer comes meanwhile and makes the slot ready, and the ad is shown before the retry's time.
    AdUnitScript script = Loads({AdLoadOutcome::Silent, AdLoadOutcome::Fill});
    // Long enough to keep the ad on screen when the old retry falls due.
    script.showSeconds = 10;
    rig.Script("a", script);
    platform::Settings::Set("ads.loadTimeoutSeconds", "3");
    rig.Tick(1.1f);
    MaxInterstitialAds& slot = *rig.max->interstitialAds;
    // The load was asked for at about 1 s, so the 3 s limit passes at about 4 s and this ends just
    // after it.
    rig.Tick(3.2f);
    EXPECT_EQ(slot.adStatus, AdsStatus::WAIT_LOADING) << "the load that never answered timed out";
    // An answer after the time-out is still taken: the ad is there, so the slot goes from
    // WAIT_LOADING straight to READY, with the retry's timer still running.
    slot.OnAdLoadedEvent({"a", "max", "", 0});  // a late answer
    EXPECT_EQ(slot.adStatus, AdsStatus::READY);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", true);
    // Passes the moment of the scheduled retry. Had the timer started a load, the status would
    // have left SHOWING and the running show would have lost track of its end.
    rig.Tick(3);
    EXPECT_EQ(slot.adStatus, AdsStatus::SHOWING);
    EXPECT_EQ(closed, 0);
    platform::Settings::Reload();
}

TEST(MaxSlots, AShowWhoseEndNeverComesEndsAsAFailedDisplay) {
    MaxRig rig({{"a"}});
    AdUnitScript script = Loads({AdLoadOutcome::Fill});
    // The SDK never reports the end of this show, so only the slot's own 5 s limit can finish it.
    script.show = AdShowOutcome::Silent;
    rig.Script("a", script);
    platform::Settings::Set("ads.showTimeoutSeconds", "5");
    std::vector<std::string> fails;
    InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& c) { fails.push_back(c.networkErrorInfo); };
    rig.Tick(1.2f);
    int closed = 0;
    IAAController::ShowInterstitialAds([&] { ++closed; }, "finish_game_Campaign", true);
    rig.Tick(6);
    // The close callback runs even for a failed display; otherwise the game would wait for ever
    // behind an ad that is gone.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fails, std::vector<std::string>{"show timed out"});
    EXPECT_NE(rig.max->interstitialAds->adStatus, AdsStatus::SHOWING);
    platform::Settings::Reload();
}

TEST(MaxSlots, ARewardAfterTheCloseIsPaidOnceAndAShowWhileShowingKeepsTheFirstCallbacks) {
    MaxRig rig({{}, "", "r"});
    AdUnitScript script = Loads({AdLoadOutcome::Fill});
    // Same moment as the end of the 2 s show, so the reward and the close arrive together and
    // neither may cancel the other.
    script.rewardAt = 2;  // at the very end, with the close
    rig.Script("r", script);
    rig.Tick(1.7f);
    ASSERT_NE(rig.max->rewardAds, nullptr);
    ASSERT_EQ(rig.max->rewardAds->adStatus, AdsStatus::READY);
    int closed = 0, rewarded = 0, second = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "get_multi_result_reward_");
    rig.Tick(0.1f);
    // The second request is turned down with false and its callbacks are dropped, so they cannot
    // replace those of the ad on screen.
    EXPECT_FALSE(rig.max->ShowRewardsAds([&] { ++second; }, [&] { ++second; }, "other"));
    rig.Tick(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(second, 0);
    // The callback was taken out when it was first run, so a repeated report finds nothing to pay.
    rig.max->rewardAds->Reward();  // a duplicate report
    EXPECT_EQ(rewarded, 1);
}

TEST(MaxSlots, AnAppOpenRequestWhileLoadingReportsNotReady) {
    MaxRig rig({{"a"}});
    rig.Script("a", Loads({AdLoadOutcome::Fill}, 5));
    rig.Tick(1.1f);
    std::vector<std::string> fails;
    InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& c) { fails.push_back(c.adFormat + "|" + c.networkErrorInfo); };
    // The load needs 5 s, and an app-open request does not wait for it: it returns false at once
    // and tells listeners why. The close callback may be null.
    EXPECT_FALSE(rig.max->ShowAppOpenAds(nullptr, "open_app"));
    EXPECT_EQ(fails, std::vector<std::string>{"app_open|ad_not_ready"});
}

TEST(MaxSlots, EventsAfterTheAdapterIsGoneDoNothing) {
    auto rig = std::make_unique<MaxRig>(MaxUnits{{"a"}});
    rig->Script("a", Loads({AdLoadOutcome::Fill}, 1));
    rig->Tick(1.1f);
    // Destroyed while the load of 1 s is still open, so both the answer and the slot's timers come
    // after the adapter's end.
    engine::Object::Destroy(rig->max->gameObject());
    rig->Tick(2);  // the load's answer and the scheduled steps find no adapter
    SUCCEED();
}

TEST(MaxSlots, CallbacksRunOnTheMainThreadWithTheSdkOnAThreadOfItsOwn) {
    engine::testing::TestWorld world;
    engine::GameObject* root = FreshAdRun(world);
    auto* controller = root->AddComponent<IAAController>();
    controller->baseConfig = std::make_shared<TestPolicy>();
    auto* max = engine::GameObject::Create("Network max")->AddComponent<MaxNetworkManager>();
    max->transform()->SetParent(root->transform());
    max->adPlatform = "max";
    max->m_AndroidInterstitialAdUnitId = "a";
    max->m_AndroidRewardedAdUnitId = "r";
    platform::SimulatedAdNetwork::Options o;
    o.startDelay = 0;
    // Built by hand instead of by the rig, because here the SDK runs on real time and reports from
    // its own thread. That is why the scripted delays below are only hundredths of a second.
    max->sdk = std::make_shared<platform::SimulatedAdNetwork>(o);  // a timer thread of its own
    for (const char* unit : {"a", "r"}) {
        AdUnitScript s = Loads({AdLoadOutcome::Fill}, 0.01);
        s.showSeconds = 0.05;
        s.rewardAt = 0.02;
        max->sdk->SetScript(unit, s);
    }
    controller->networks.push_back(max);
    auto* admob = engine::GameObject::Create("Network admob")->AddComponent<AdMobNetworkManager>();
    admob->transform()->SetParent(root->transform());
    admob->adPlatform = "admob";
    controller->networks.push_back(admob);
    controller->activeNetwork = {1, 0, 0, 1, 0, 1, 0, 1};
    // Units, SDK, scripts and both networks are set before this activation, so the components
    // start with everything in place.
    root->SetActive(true);
    IAAController::RegisterConsent(ConsentFlowIn(world.dataDir()));
    const auto main = std::this_thread::get_id();
    // Atomic because, if the hand-off failed, the check would run on the SDK's thread while this
    // thread reads the count.
    std::atomic<int> offMain{0};
    auto check = [&] {
        if (std::this_thread::get_id() != main) ++offMain;
    };
    InAppAdvertisingEvent::OnAdsLoaded() += [&](const AdContent&) { check(); };
    auto stepFor = [&](double seconds) {
        // Measured on the real clock to match the SDK's timers. Each round steps one frame, which
        // lets handed-over events run, then sleeps 2 ms so the other thread gets its turn.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    stepFor(1.6);
    ASSERT_EQ(max->interstitialAds->adStatus, AdsStatus::READY);
    ASSERT_EQ(max->rewardAds->adStatus, AdsStatus::READY);
    int closes = 0, rewards = 0;
    IAAController::ShowInterstitialAds([&] { check(); ++closes; }, "finish_game_Campaign", true);
    stepFor(1.0);
    IAAController::ShowRewardAds([&] { check(); ++closes; }, [&] { check(); ++rewards; }, "get_multi_result_reward_");
    stepFor(1.5);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 1);
    // Covers the loaded events, both closes and the reward: each passed through the check, and
    // none ran away from the main thread.
    EXPECT_EQ(offMain.load(), 0);
    // The loaded handler refers to a local of this test, so it must be removed before that local
    // is gone.
    InAppAdvertisingEvent::ClearAll();
}

}  // namespace
