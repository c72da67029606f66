// The second network's adapter toward the controller: loads with back-off and offline waits, one
// SDK ad object per load, app-open expiry, suffixed placements, close order, late rewards, the
// banner's request by language, and what is left once the adapter is gone.
#include "AdTestRig.h"

#include "platform/language/SystemLanguage.h"
#include "platform/network/Reachability.h"

#include <gtest/gtest.h>

namespace {

using namespace adtest;
using platform::AdLoadOutcome;
using platform::AdShowOutcome;

// Script for a unit that loads without delay, shows for 2 s and gives its reward 1 s into the
// show. The tick lengths in the tests below are chosen around these times.
platform::AdUnitScript Quick() {
    platform::AdUnitScript s;
    s.loadDelay = 0;
    s.showSeconds = 2;
    s.rewardAt = 1;
    return s;
}

TEST(AdMobNetworkManager, FailedLoadsBackOffAndASuccessResetsTheCount) {
    // The ids go by position, three to a network: 1 and 2 are network 0's interstitial and reward,
    // while 3, 4 and 5 are network 1's app-open, interstitial and reward. An empty id leaves that
    // slot without a unit.
    AdRig rig({"", "inter-unit-0001"});
    platform::AdUnitScript script;
    // Outcomes are used up in order, one per load: three failures, then the fill on the fourth.
    // The last entry is not reached here.
    script.loads = {AdLoadOutcome::NoFill, AdLoadOutcome::NoFill, AdLoadOutcome::NoFill, AdLoadOutcome::Fill, AdLoadOutcome::NoFill};
    script.loadDelay = 0;
    rig.Script(0, "inter-unit-0001", script);
    int failures = 0;
    InAppAdvertisingEvent::OnAdsFailToLoad() += [&](const AdErrorContent& e) {
        EXPECT_EQ(e.networkErrorInfo, "No fill.");
        ++failures;
    };
    rig.Tick(0.6f);  // the SDK starts, the first load fails at once
    EXPECT_EQ(rig.CountCalls(0, "LoadAd|inter-unit-0001"), 1);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::WAIT_LOADING);
    // Pairs of seconds to advance and loads expected by then. They straddle waits of 2, 4 and 8 s:
    // after 1.9 s there is still one load, 0.2 s later there are two, and likewise for 3.8 + 0.3
    // and 7.7 + 0.4.
    const std::pair<float, int> steps[] = {{1.9f, 1}, {0.2f, 2}, {3.8f, 2}, {0.3f, 3}, {7.7f, 3}, {0.4f, 4}};
    for (const auto& [seconds, loads] : steps) {
        rig.Tick(seconds);
        EXPECT_EQ(rig.CountCalls(0, "LoadAd|inter-unit-0001"), loads) << seconds;
    }
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
    EXPECT_EQ(failures, 3);
    // The fill puts the attempt count back to 0, so the doubling does not carry over to a later
    // failure.
    EXPECT_EQ(rig.slot(0, AdFormat::Interstitial)->retryAttempt, 0);
}

TEST(AdMobNetworkManager, ALoadThatBringsNeitherAnAdNorAnErrorFailsWithAnEmptyError) {
    // Makes the simulated SDK answer a failed load without an error object. The adapter must still
    // raise the failure event, with empty text, and wait for a retry as after any failed load.
    platform::Settings::Set("ads.sim.unit.inter-unit-0001.nullError", "true");
    AdRig rig({"", "inter-unit-0001"});
    platform::AdUnitScript script = Quick();
    script.loads = {AdLoadOutcome::NoFill, AdLoadOutcome::Fill};
    rig.Script(0, "inter-unit-0001", script);
    std::vector<std::string> errors;
    InAppAdvertisingEvent::OnAdsFailToLoad() += [&](const AdErrorContent& e) { errors.push_back(e.networkErrorInfo); };
    rig.Tick(0.6f);
    // The setting outlives the rig, so it is switched off again before the test ends.
    platform::Settings::Set("ads.sim.unit.inter-unit-0001.nullError", "false");
    EXPECT_EQ(errors, std::vector<std::string>{""});
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::WAIT_LOADING);
}

TEST(AdMobNetworkManager, AnSdkThatNeverAnswersALoadOrAShowDoesNotHoldTheSlot) {
    // Short limits, set before the rig is built, keep the simulated waiting low: 10 s for a load
    // and 20 s for a show.
    platform::Settings::Set("ads.loadTimeoutSeconds", "10");
    platform::Settings::Set("ads.showTimeoutSeconds", "20");
    AdRig rig({"", "inter-unit-0001"});
    platform::AdUnitScript script = Quick();
    script.loads = {AdLoadOutcome::Silent, AdLoadOutcome::Fill};
    script.show = AdShowOutcome::Silent;
    rig.Script(0, "inter-unit-0001", script);
    std::vector<std::string> errors;
    InAppAdvertisingEvent::OnAdsFailToLoad() += [&](const AdErrorContent& e) { errors.push_back(e.networkErrorInfo); };
    // Covers the SDK's start and the 10 s limit. The silent load then counts as an ordinary
    // failure, followed by the usual first back-off of 2 s.
    rig.Tick(10.6f);
    EXPECT_EQ(errors, std::vector<std::string>{"load timed out"});
    rig.Tick(2.2f);  // the retry after 2 s
    ASSERT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", true);
    // One second short of the 20 s limit the slot must still count as showing; the next 1.2 s take
    // it past the limit.
    rig.Tick(19);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::SHOWING);
    rig.Tick(1.2f);
    EXPECT_NE(rig.status(0, AdFormat::Interstitial), AdsStatus::SHOWING);
    // The three loads are the silent one, its retry and the reload after the abandoned show.
    EXPECT_EQ(rig.CountCalls(0, "LoadAd|inter-unit-0001"), 3);  // reloaded after the lost show
    // Replaces the short limits, which would otherwise stay in force for the tests that follow in
    // this process.
    platform::Settings::Set("ads.loadTimeoutSeconds", "60");
    platform::Settings::Set("ads.showTimeoutSeconds", "120");
}

TEST(AdMobNetworkManager, OfflineTheSlotWaitsAndTriesAgainEveryFifteenSeconds) {
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    AdRig rig({"", "inter-unit-0001"});
    int loading = 0;
    InAppAdvertisingEvent::OnLoadingAds() += [&](const AdContent&) { ++loading; };
    rig.Tick(1);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::WAIT_LOADING);
    rig.Tick(30);
    // Being offline is noticed before the SDK is asked, so there is neither a LoadAd call nor a
    // loading event.
    EXPECT_EQ(rig.CountCalls(0, "LoadAd|inter-unit-0001"), 0);
    EXPECT_EQ(loading, 0);
    // Counts attempts, not seconds: one at the start and two more at 15 s intervals within the 31
    // s that have passed.
    EXPECT_EQ(rig.slot(0, AdFormat::Interstitial)->loadingTime, 3);
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Coming back online does not trigger a load by itself; the slot picks it up at its next 15 s
    // attempt, which falls within this tick.
    rig.Tick(15);
    EXPECT_EQ(loading, 1);
    rig.Tick(1.1f);
    EXPECT_EQ(rig.status(0, AdFormat::Interstitial), AdsStatus::READY);
    // Removes the override so that later tests do not inherit a network state.
    platform::Reachability::Clear();
}

TEST(AdMobNetworkManager, ADisplayFailureHandsTheCallbackBackWithoutTheReward) {
    AdRig rig({"", "", "reward-unit-0002"});
    platform::AdUnitScript failing;
    // The load succeeds and the show fails, so the failure arrives when the caller's callbacks are
    // already stored in the slot.
    failing.show = AdShowOutcome::Fail;
    rig.Script(0, "reward-unit-0002", failing);
    std::vector<std::string> errors;
    InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& f) { errors.push_back(f.networkErrorInfo + "|" + f.placement); };
    rig.Tick(2);
    int closed = 0, rewarded = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "replay_tournament");
    rig.Tick(0.2f);
    // The game waits for the close callback to go on, so a failed display must still run it, while
    // the reward stays unpaid.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"Ad display failed|replay_tournament_admob"});
    // The controller's show timer has left the SHOWING value; a failed display must not leave the
    // controller believing that an ad is on screen.
    EXPECT_LT(rig.controller->nextTimeShowAds, IAAController::SHOWING);
    rig.Tick(2.5f);
    EXPECT_EQ(rig.status(0, AdFormat::Reward), AdsStatus::READY);  // reloaded
}

TEST(AdMobNetworkManager, AShowOfASlotThatIsNotReadyKeepsTheFirstCallersCallbacks) {
    AdRig rig({"", "inter-unit-0001"}, {1, 0, 0, 1, 0, 1, 0, 1});
    rig.Tick(2);
    int first = 0;
    IAAController::ShowInterstitialAds([&] { ++first; }, "finish_game_Campaign", false);
    // Asked directly while it shows: refused, reported, the first callback kept.
    int second = 0;
    // Goes straight to the adapter, past the controller. The refusal is reported through the
    // return value alone: the second callback is neither stored nor run, and the first one still
    // fires when the ad closes.
    EXPECT_FALSE(rig.nets[0]->ShowInterstitialAds([&] { ++second; }, "other"));
    rig.Tick(6);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(AdMobNetworkManager, EveryLoadGetsItsOwnAdObjectAndTheShownOneIsDestroyedBeforeTheNext) {
    AdRig rig({"", "", "", "", "inter-unit-0004"}, {1, 0, 1, 0, 1, 0, 1, 0});
    rig.Script(1, "inter-unit-0004", Quick());
    rig.Tick(1);
    // Holding a shared pointer keeps the first ad object alive after the slot has let go of it, so
    // its destroyed state can be read below.
    const std::shared_ptr<platform::SimulatedAd> first = rig.slot(1, AdFormat::Interstitial)->instance;
    ASSERT_TRUE(first);
    IAAController::ShowInterstitialAds(nullptr, "garage_to_race", true);
    // Three seconds hold the 2 s show and the immediate reload, after which the slot must have a
    // different object.
    rig.Tick(3);
    const std::shared_ptr<platform::SimulatedAd> second = rig.slot(1, AdFormat::Interstitial)->instance;
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(second->destroyed());
    EXPECT_EQ(rig.CountCalls(1, "ShowAd|inter-unit-0004"), 1);
}

TEST(AdMobNetworkManager, AnAppOpenAdExpiresAtFourHoursOnAMonotonicClock) {
    struct Case {
        double ageSeconds;
        bool shown;
    };
    // Four hours are 14400 s and the limit itself counts as expired: an age of 14399.5 s is shown,
    // 14400 s is not.
    const Case cases[] = {{0, true}, {3 * 3600 + 59 * 60, true}, {4 * 3600 - 0.5, true}, {4 * 3600, false}, {9 * 3600, false}};
    for (const Case& c : cases) {
        AdRig rig({"", "", "", "open-unit-0003"});
        rig.Script(1, "open-unit-0003", Quick());
        double now = 1000;
        // Replaces the adapter's clock before the first tick, so the load is stamped with 1000. A
        // real clock at load time would make the ages below meaningless.
        rig.nets[1]->monotonicSeconds = [&now] { return now; };
        std::vector<std::string> notReady;
        rig.Tick(1);
        ASSERT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::READY);
        InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& f) {
            notReady.push_back(f.adPlatform + "|" + f.networkErrorInfo);
        };
        // Moves the ad's clock alone; no world time passes. The age is therefore exactly the value
        // from the table, such as 1000 + 14400 - 1000.
        now += c.ageSeconds;
        int closed = 0;
        IAAController::ShowAppOpenAds([&] { ++closed; }, "open_game", true);
        if (c.shown) {
            EXPECT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::SHOWING) << c.ageSeconds;
            EXPECT_EQ(closed, 0);
        } else {
            EXPECT_EQ(closed, 1) << c.ageSeconds;  // fell through to the caller at once
            // Finding the ad expired starts a new load within the same call. No tick has followed,
            // so the answer is still open and the status is LOADING.
            EXPECT_EQ(rig.status(1, AdFormat::AppOpen), AdsStatus::LOADING);
            EXPECT_EQ(rig.CountCalls(1, "LoadAd|open-unit-0003"), 2);
            EXPECT_EQ(rig.CountCalls(1, "ShowAd|open-unit-0003"), 0);
            // An expired ad is announced as not ready, without ever reaching the SDK's ShowAd.
            EXPECT_EQ(notReady, std::vector<std::string>{"admob|ad_not_ready"});
        }
        if (c.shown) {
            EXPECT_TRUE(notReady.empty());
        }
    }
}

TEST(AdMobNetworkManager, PlacementsCarryTheNetworksSuffixAndRevenueTheBarePlacement) {
    AdRig rig({"", "", "", "open-unit-0003", "inter-unit-0004"}, {1, 0, 1, 0, 1, 0, 1, 0});
    rig.Script(1, "open-unit-0003", Quick());
    rig.Script(1, "inter-unit-0004", Quick());
    std::vector<std::string> shown, revenue;
    InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent& c) { shown.push_back(c.adFormat + "|" + c.placement); };
    // Kept as a named object because the event is static: the same handler is needed to take it
    // off again before the captured vectors are gone.
    const OnAdMobAdsRevenue paid([&](AdFormat format, const platform::AdValue& value, const std::string& id, const std::string& placement) {
        revenue.push_back(std::to_string(static_cast<int>(format)) + "|" + id + "|" + placement);
        EXPECT_GT(value.value, 0);
    });
    AdMobNetworkManager::onAdsRevenue().Add(paid);
    rig.Tick(1);
    IAAController::ShowInterstitialAds(nullptr, "finish_game_Campaign", true);
    rig.Tick(3);
    IAAController::ShowAppOpenAds(nullptr, "open_game", true);
    rig.Tick(3);
    AdMobNetworkManager::onAdsRevenue().Remove(paid);
    // The display event gets "_admob" appended, and app-open placements get "_openads" in front of
    // that: "open_game" turns into "open_game_openads_admob".
    EXPECT_EQ(shown, (std::vector<std::string>{"inter|finish_game_Campaign_admob", "app_open|open_game_openads_admob"}));
    // Revenue carries the unsuffixed interstitial placement, but for app-open the fixed text
    // "open_ads" instead of the caller's "open_game". The leading number is the AdFormat value, 1
    // for interstitial and 0 for app-open.
    EXPECT_EQ(revenue, (std::vector<std::string>{"1|inter-unit-0004|finish_game_Campaign", "0|open-unit-0003|open_ads"}));
}

TEST(AdMobNetworkManager, AClosedAdReloadsBeforeItReportsItsDisplay) {
    struct Case {
        bool online;
        AdsStatus afterClose;
        const char* order;
    };
    // Online, the reload begins before the display is reported. Offline no load starts, so the
    // display event stands alone and the slot waits.
    const Case cases[] = {{true, AdsStatus::LOADING, "loading,display"}, {false, AdsStatus::WAIT_LOADING, "display"}};
    for (const Case& c : cases) {
        AdRig rig({"", "", "", "", "inter-unit-0004"}, {1, 0, 1, 0, 1, 0, 1, 0});
        platform::AdUnitScript script = Quick();
        // The reload takes 0.5 s, so 0.1 s after the close it is still running and LOADING can be
        // observed. An immediate fill could already have turned it into READY.
        script.loadDelay = 0.5;
        rig.Script(1, "inter-unit-0004", script);
        rig.Tick(1.5f);
        ASSERT_EQ(rig.status(1, AdFormat::Interstitial), AdsStatus::READY);
        std::string order;
        // Both listeners are added after the first load, whose own loading event would otherwise
        // come first in the recorded order.
        InAppAdvertisingEvent::OnLoadingAds() += [&](const AdContent&) { order += order.empty() ? "loading" : ",loading"; };
        InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent&) { order += order.empty() ? "display" : ",display"; };
        int closed = 0;
        IAAController::ShowInterstitialAds([&] { ++closed; }, "garage_to_race", true);
        rig.Tick(1);
        // The connection drops 1 s into the 2 s show: the ad was already on screen, and the close
        // finds the device offline.
        if (!c.online) platform::Reachability::Set(platform::NetworkReachability::NotReachable);
        rig.Tick(1.1f);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(rig.status(1, AdFormat::Interstitial), c.afterClose);
        platform::Reachability::Clear();
    }
}

TEST(AdMobNetworkManager, ARewardThatArrivesAfterTheCloseIsPaidOnce) {
    AdRig rig({"", "", "", "", "", "reward-unit-0005"}, {1, 0, 1, 0, 1, 0, 1, 0});
    platform::AdUnitScript script = Quick();
    script.rewardAt = script.showSeconds;  // the SDK delivers the reward just after the close
    rig.Script(1, "reward-unit-0005", script);
    rig.Tick(1);
    std::vector<std::string> events;
    InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent&) { events.push_back("closed"); };
    InAppAdvertisingEvent::OnEarnReward() += [&](const AdContent& c) { events.push_back("reward|" + c.placement); };
    int closed = 0, rewarded = 0;
    IAAController::ShowRewardAds([&] { ++closed; }, [&] { ++rewarded; }, "lucky_card");
    rig.Tick(3);
    // The close callback does not wait for the reward, and the stored reward callback has to
    // survive the close, or a late reward would be lost.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "reward|lucky_card_admob"}));
    // The reload destroyed the shown ad; a second delivery of the same reward pays nothing.
    rig.nets[1]->rewardAds->OnUserEarnedReward();
    // The first delivery used up the stored callback, so a repeated one finds nothing to pay.
    EXPECT_EQ(rewarded, 1);
}

TEST(AdMobNetworkManager, AShowWithoutAnAdObjectEndsAsAFailedDisplay) {
    AdRig rig({"", "", "", "", "inter-unit-0004"}, {1, 0, 1, 0, 1, 0, 1, 0});
    rig.Script(1, "inter-unit-0004", Quick());
    rig.Tick(1);
    // Takes the ad object away from a slot that has finished loading, so the show request gets as
    // far as the adapter and finds nothing to present.
    rig.nets[1]->interstitialAds->DestroyInstance();
    int closed = 0;
    std::vector<std::string> failures;
    InAppAdvertisingEvent::OnAdsDisplayFail() += [&](const AdDisplayFailContent& f) { failures.push_back(f.placement); };
    IAAController::ShowInterstitialAds([&] { ++closed; }, "garage_to_race", true);
    rig.Tick(0.5f);
    // Ends like any failed display: the caller continues, the event names the suffixed placement,
    // and the SDK is not asked to show.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failures, std::vector<std::string>{"garage_to_race_admob"});
    EXPECT_EQ(rig.CountCalls(1, "ShowAd|inter-unit-0004"), 0);
}

TEST(AdMobNetworkManager, DestroyingTheAdapterLeavesEmptySlotsAndLateEventsDoNothing) {
    AdRig rig({"", "", "", "", "", "reward-unit-0005"}, {1, 0, 1, 0, 1, 0, 1, 0});
    rig.Script(1, "reward-unit-0005", Quick());
    rig.Tick(1);
    int rewarded = 0;
    IAAController::ShowRewardAds(nullptr, [&] { ++rewarded; }, "lucky_card");
    rig.Tick(0.1f);
    AdMobRewardAds* slot = rig.nets[1]->rewardAds.get();
    // A second owner for the ad object, because the slot drops its own when the adapter goes.
    const std::shared_ptr<platform::SimulatedAd> shown = slot->instance;
    // Destroyed 0.1 s into the show, with the reward due at 1 s and the close at 2 s. Both are
    // still to come when the adapter disappears.
    engine::Object::DestroyImmediate(rig.nets[1]->gameObject());
    // Teardown resets the status, lets go of the ad and the reward callback, and destroys the ad,
    // so nothing is left for a late event to act on.
    EXPECT_EQ(slot->adStatus, AdsStatus::NONE);
    EXPECT_FALSE(slot->instance);
    EXPECT_FALSE(slot->rewardCallback);
    EXPECT_TRUE(shown->destroyed());
    // Runs past both the reward and the close.
    rig.Tick(3);  // the SDK's reward and close find no adapter
    EXPECT_EQ(rewarded, 0);
}

TEST(AdMobNetworkManager, TheBannerAsksForTheCollapsibleFormatExceptInVietnamese) {
    struct Case {
        platform::SystemLanguage language;
        std::map<std::string, std::string> extras;
    };
    // The extras are what sets the requests apart: Vietnamese gets an empty map, the other two ask
    // for a banner collapsible at the bottom.
    const Case cases[] = {{platform::SystemLanguage::English, {{"collapsible", "bottom"}}},
                          {platform::SystemLanguage::Japanese, {{"collapsible", "bottom"}}},
                          {platform::SystemLanguage::Vietnamese, {}}};
    for (const Case& c : cases) {
        platform::Language::SetOverride(c.language);
        auto policy = std::make_shared<TestPolicy>();
        // Banners are enabled through the policy, and the unit id is set on the adapter directly,
        // as the rig's id list has no place for one. Both happen before the first tick starts the
        // network.
        policy->initializationBanner = true;
        AdRig rig({}, {1, 0, 1, 0, 1, 0, 1, 0}, policy);
        rig.nets[1]->m_AdIdBanner = "banner-unit-0006";
        rig.Script(1, "banner-unit-0006", Quick());
        std::vector<std::string> events;
        InAppAdvertisingEvent::OnAdsLoaded() += [&](const AdContent& a) { events.push_back("loaded|" + a.adFormat); };
        InAppAdvertisingEvent::OnAdsDisplay() += [&](const AdContent& a) { events.push_back("display|" + a.adFormat); };
        rig.Tick(3);
        AdMobBannerAds* banner = rig.nets[1]->bannerAds.get();
        ASSERT_TRUE(banner);
        ASSERT_TRUE(banner->bannerInstance);
        using Requests = std::vector<std::map<std::string, std::string>>;
        // Compares the whole list, so it also checks that a single request was made, even when its
        // extras are empty.
        EXPECT_EQ(banner->bannerInstance->requests(), Requests{c.extras});
        EXPECT_EQ(banner->adStatus, AdsStatus::READY);
        EXPECT_EQ(events, (std::vector<std::string>{"loaded|banner", "display|banner"}));
        // An argument of 0 shows the banner and returns true; 1 hides it and returns false. The
        // loaded banner object stays in place either way.
        EXPECT_TRUE(rig.nets[1]->ShowBanner(0));
        EXPECT_TRUE(banner->bannerInstance->visible());
        EXPECT_FALSE(rig.nets[1]->ShowBanner(1));
        EXPECT_FALSE(banner->bannerInstance->visible());
    }
    // The language override is process-wide and has to be lifted for other tests.
    platform::Language::SetOverride(std::nullopt);
}

TEST(AdMobNetworkManager, TheDebugRowShowsEachSlotsStatusAndLoads) {
    AdRig rig({"", "", "", "open-unit-0003", "inter-unit-0004"}, {1, 0, 1, 0, 1, 0, 1, 0});
    rig.Script(1, "open-unit-0003", Quick());
    rig.Script(1, "inter-unit-0004", Quick());
    rig.Tick(1);
    // Two rows, one per network; the adapter fills the row whose index it is given, here 1.
    LabelGrid grid(2);
    rig.nets[1]->FillGUIContent(grid, 1);
    EXPECT_EQ(grid[1][0], "admob");
    // The slot's status followed by the number of its loads in brackets. Column 0 holds the
    // platform name, 1 the app-open slot and 2 the interstitial.
    EXPECT_EQ(grid[1][1], "READY [1]");
    EXPECT_EQ(grid[1][2], "READY [1]");
    EXPECT_EQ(grid[1][3], "");
    EXPECT_EQ(grid[1][4], "");
    rig.nets[1]->LoadAdsBidFloor();  // no bid-floor list on this network
    // The count is still the one from the start, so the call above has not caused another load.
    EXPECT_EQ(rig.CountCalls(1, "LoadAd|inter-unit-0004"), 1);
}

}  // namespace
