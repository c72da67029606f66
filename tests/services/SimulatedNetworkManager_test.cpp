// What the simulated networks do toward the controller: loads with back-off and offline waits,
// display failures, rewards, and the debug table's row.
#include "AdTestRig.h"

#include "platform/network/Reachability.h"

#include <gtest/gtest.h>

namespace {

using namespace adtest;
using platform::AdLoadOutcome;
using platform::AdShowOutcome;

// The wait doubles with each failure in a row: about 2, 4 and then 8 seconds. The steps stop just
// short of each wait and then just past it: 1.9 s leaves one load, 0.2 s more brings the second,
// 3.8 + 0.3 s the third and 7.7 + 0.4 s the fourth, which fills.
TEST(SimulatedNetworkManager, FailedLoadsBackOffAndASuccessResetsTheCount) {
    AdRig rig({"", "inter-unit-0001"});
    platform::AdUnitScript script;
    script.loads = {AdLoadOutcome::NoFill, AdLoadOutcome::NoFill, AdLoadOutcome::NoFill, AdLoadOutcome::Fill, AdLoadOutcome::NoFill};
    // Loads answer without a delay of their own, so the times measured below are the back-off
    // alone.
    script.loadDelay = 0;
    rig.Script(0, "inter-unit-0001", script);
    int failures = 0;
    InAppAdvertisingEvent::OnAdsFailToLoad() += [&](const AdErrorContent& e) {
        EXPECT_EQ(e.networkErrorInfo, "No Fill");
        ++failures;
    };
    rig.Tick(0.6f);  // the SDK starts, the first load fails at once
    EXPECT_EQ(rig.CountCalls(0, "Load|inter-unit-0001"), 1);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::WAIT_LOADING);
    const std::pair<float, int> steps[] = {{1.9f, 1}, {0.2f, 2}, {3.8f, 2}, {0.3f, 3}, {7.7f, 3}, {0.4f, 4}};
    for (const auto& [seconds, loads] : steps) {
        rig.Tick(seconds);
        EXPECT_EQ(rig.CountCalls(0, "Load|inter-unit-0001"), loads) << seconds;
    }
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
    EXPECT_EQ(failures, 3);
    // The count starts over after a fill, so a later failure would begin again at the shortest
    // wait.
    EXPECT_EQ(rig.slot(0, AdFormat::Interstitial).retryAttempt, 0);
}

TEST(SimulatedNetworkManager, OfflineTheSlotWaitsAndTriesAgainEveryFifteenSeconds) {
    // The network is taken away before the rig exists, so that even the first attempt finds it
    // missing.
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    AdRig rig({"", "inter-unit-0001"});
    int loading = 0;
    InAppAdvertisingEvent::OnLoadingAds() += [&](const AdContent&) { ++loading; };
    rig.Tick(1);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::WAIT_LOADING);
    rig.Tick(30);
    EXPECT_EQ(rig.CountCalls(0, "Load|inter-unit-0001"), 0);
    EXPECT_EQ(loading, 0);
    // Each try is counted although none reaches the network: one within the first second, then two
    // more during the 30 seconds.
    EXPECT_EQ(rig.slot(0, AdFormat::Interstitial).loadingTime, 3);
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Tries come fifteen seconds apart, so a step of that length takes in the next one wherever it
    // falls.
    rig.Tick(15);
    EXPECT_EQ(loading, 1);
    rig.Tick(1.1f);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
    platform::Reachability::Clear();
}

// The close callback must run even when nothing was shown, since the caller waits for it to go on;
// the reward callback must not.
TEST(SimulatedNetworkManager, ADisplayFailureHandsTheCallbackBackWithoutTheReward) {
    // The place in the list decides the format: the second id is the interstitial unit, the third
    // the reward unit.
    AdRig rig({"", "", "reward-unit-0002"});
    platform::AdUnitScript failing;
    failing.show = AdShowOutcome::Fail;
    rig.Script(0, "reward-unit-0002", failing);
    std::vector<std::string> errors;
    InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& f) { errors.push_back(f.networkErrorInfo + "|" + f.placement); };
    rig.Tick(2);
    int closed = 0, rewarded = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "replay_tournament");
    rig.Tick(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Ad display failed|replay_tournament"});
    // The failed show must not leave the controller's next time at the SHOWING mark, as if an ad
    // were still up.
    EXPECT_LT(rig.controller->nextTimeShowAds, IAAController::SHOWING);
    rig.Tick(2.5f);
    EXPECT_EQ(rig.status(0, AdFormat::Reward), AdsStatus::READY);  // reloaded
}

TEST(SimulatedNetworkManager, AShowOfASlotThatIsNotReadyKeepsTheFirstCallersCallbacks) {
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1});
    rig.Tick(2);
    int first = 0;
    IAAController::ShowInterstitialAds([&] { ++first; }, "finish_game_Campaign", false);
    // Asked directly while it shows: refused, reported, the first callback kept.
    int second = 0;
    EXPECT_FALSE(rig.nets[0]->ShowInterstitialAds([&] { ++second; }, "other"));
    // Long enough for the first ad to close, which runs its callback once; the refused caller's
    // never runs.
    rig.Tick(6);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
