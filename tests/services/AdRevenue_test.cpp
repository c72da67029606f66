// The game's ad policy asset: "ad_track" records from the ad hub, and the first network's paid
// impressions as ad revenue, the revenue threshold event and the attribution records.
#include "AdTestRig.h"

#include "platform/attribution/Attribution.h"
#include "services/RemoteConfigControl.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace adtest;

// Each test reads what the policy asset sent from two places: the analytics capture it creates,
// and the recording attribution installed here. Both are reached through process-wide instances,
// so SetUp and TearDown must stay a pair.
class AdPolicy : public ::testing::Test {
protected:
    // The folder is set before the keys are deleted, otherwise the deletion would reach whichever
    // folder was current. The revenue sums live in PlayerPrefs, so leftovers would shift the
    // impression at which the threshold is crossed.
    void SetUp() override {
        platform::PlayerPrefs::SetFolder(world.dataDir());
        for (const char* key : {InAppAdvertisingConfig::TOTAL_REVENUE_KEY, InAppAdvertisingConfig::TROAS_CACHE_KEY,
                                InAppAdvertisingConfig::THRESHOLD_KEY})
            platform::PlayerPrefs::DeleteKey(key);
        InAppAdvertisingEvent::ClearAll();
        platform::Attribution::SetInstance(attribution);
        platform::Settings::Set("attribution.token.ad_revenue", "rv12ab");
    }
    // Takes back the static state a later test would inherit: the attribution instance, the token
    // setting, the bidding list and the hub's listeners.
    void TearDown() override {
        platform::Attribution::SetInstance(nullptr);
        platform::Settings::Reload();
        RemoteConfigControl::IdsAdmobBidding.clear();
        InAppAdvertisingEvent::ClearAll();
    }
    // Flushes first so that events the backend still holds are read too. The result covers the
    // whole capture so far, so a caller wanting only new names keeps its own offset.
    std::vector<std::string> Names(testsupport::AnalyticsCapture& capture) {
        capture.backend().Flush();
        std::vector<std::string> names;
        for (const auto& e : capture.Events()) names.push_back(e["name"].get<std::string>());
        return names;
    }
    // The placement here is the network's own. The game's placement travels separately, as an
    // argument next to the ad format.
    static platform::MediationAdInfo Impression(double revenue, const std::string& network = "AppLovin",
                                                const std::string& placement = "") {
        return {"unit-1", network, placement, revenue};
    }
    engine::testing::TestWorld world;
    std::shared_ptr<platform::RecordingAttribution> attribution = std::make_shared<platform::RecordingAttribution>();
};

TEST_F(AdPolicy, RevenueCrossesTheThresholdOnTheThirdSmallImpression) {
    testsupport::AnalyticsCapture capture(world);
    InAppAdvertisingConfig config;
    // The policy is not called directly; constructing it is enough for it to hear this event. The
    // running sum goes 0.004, 0.008, 0.012 and a single threshold event reports 0.012, so the
    // limit lies above 0.008 and not above 0.012.
    for (int i = 0; i < 3; ++i) MaxNetworkManager::onAdsRevenue().Invoke(Impression(0.004), "inter", "finish_game_1", true);
    capture.backend().Flush();
    std::vector<std::string> thresholds;
    for (const auto& e : capture.Events())
        if (e["name"] == "ad_revenue_with_threshold") thresholds.push_back(e["parameters"]["value"].get<std::string>());
    EXPECT_EQ(thresholds, std::vector<std::string>{"0.012"});
    // There are two sums: the cache returns to zero once the threshold event is sent, while the
    // total keeps its 0.012.
    EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat(InAppAdvertisingConfig::TROAS_CACHE_KEY), 0);
    EXPECT_NEAR(platform::PlayerPrefs::GetFloat(InAppAdvertisingConfig::TOTAL_REVENUE_KEY), 0.012f, 1e-6);
    ASSERT_EQ(attribution->adRevenues().size(), 3u);
    EXPECT_EQ(attribution->tokens(), (std::vector<std::string>{"rv12ab", "rv12ab", "rv12ab"}));
    EXPECT_EQ(attribution->adRevenues()[0].currency, "USD");
    EXPECT_EQ(attribution->adRevenues()[0].network, "AppLovin");
}

TEST_F(AdPolicy, TheSecondNetworksImpressionsCountOnlyFromItsBiddingUnits) {
    testsupport::AnalyticsCapture capture(world);
    InAppAdvertisingConfig config;
    // Must be filled before the impressions: a network placement found in this list decides
    // whether the second network's impression also gives an "ad_impression".
    RemoteConfigControl::IdsAdmobBidding = {"bid-7"};
    struct Case {
        const char* network;
        const char* placement;
        std::vector<std::string> want;
    };
    // The list matters only for AdMob names: "bid-7" is on it and gives both events, "waterfall-2"
    // is not and gives one, and AppLovin gives both with no placement at all.
    const Case cases[] = {
        {"AdMob", "bid-7", {"paid_ad_impression", "ad_impression"}},
        {"AdMob", "waterfall-2", {"paid_ad_impression"}},
        {"Google AdMob Native", "", {"paid_ad_impression"}},
        {"AppLovin", "", {"paid_ad_impression", "ad_impression"}},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        config.ImpressionSuccessEvent(Impression(0.001, c.network, c.placement), "inter", "p", true);
        auto names = Names(capture);
        std::vector<std::string> fresh;
        // Looks only at names added since the previous case. Threshold events are left out because
        // they depend on the sum over the cases, not on the network under test.
        for (std::size_t i = seen; i < names.size(); ++i)
            if (names[i] != "ad_revenue_with_threshold") fresh.push_back(names[i]);
        seen = names.size();
        EXPECT_EQ(fresh, c.want) << c.network << " " << c.placement;
    }
}

TEST_F(AdPolicy, AnImpressionItsManagerDoesNotOwnOrWithoutASumIsNotCounted) {
    testsupport::AnalyticsCapture capture(world);
    InAppAdvertisingConfig config;
    // The last argument says whether the manager owns the impression. A revenue of 0.5 is far over
    // the threshold, so the silence can only come from that flag.
    config.ImpressionSuccessEvent(Impression(0.5), "inter", "p", false);
    EXPECT_TRUE(Names(capture).empty());
    EXPECT_TRUE(attribution->adRevenues().empty());
}

TEST_F(AdPolicy, HubEventsBecomeAdTrackRecordsAndStopWithTheAsset) {
    testsupport::AnalyticsCapture capture(world);
    {
        // The inner block ends the policy's life before the last display is raised, so that event
        // finds no listener and the count stays at three.
        InAppAdvertisingConfig config;
        InAppAdvertisingEvent::RaiseLoadingAds({"inter", "max", "src", "unit-1", "carried"});
        InAppAdvertisingEvent::RaiseAdsDisplay({"inter", "max", "AppLovin", "unit-1", "finish_game_1"});
        InAppAdvertisingEvent::RaiseAdsFailToLoad({"reward_video", "max", "No Fill", "no fill"});
    }
    InAppAdvertisingEvent::RaiseAdsDisplay({"inter", "max", "AppLovin", "unit-1", "after"});
    const std::vector<std::string> texts = capture.EventTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].find("placement"), std::string::npos) << "a request carries no placement: " << texts[0];
    EXPECT_NE(texts[0].find("action_name=_request"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("placement=finish_game_1"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("ad_source=AppLovin"), std::string::npos) << texts[1];
    // The error text comes from the third field, "No Fill"; the search is case-sensitive, so the
    // fourth field, "no fill", would not match.
    EXPECT_NE(texts[2].find("mediation_error_info=No Fill"), std::string::npos) << texts[2];
}

TEST_F(AdPolicy, AShownAdPaysThroughTheAdapterOnTheMainThreadWithTheGamesPlacement) {
    testsupport::AnalyticsCapture capture(world);
    MaxRig rig({{"a"}});
    platform::AdUnitScript script;
    script.loadDelay = 0;
    script.showSeconds = 1;
    script.revenue = 0.02;
    rig.Script("a", script);
    // The simulated SDK needs 0.5 seconds to start and the unit loads without delay, so 1.2
    // seconds leaves an ad ready to show.
    rig.Tick(1.2f);
    IAAController::ShowInterstitialAds(nullptr, "finish_game_Campaign", true);
    rig.Tick(2);
    ASSERT_EQ(attribution->adRevenues().size(), 1u);
    EXPECT_EQ(attribution->adRevenues()[0].adUnit, "a");
    bool paid = false;
    capture.backend().Flush();
    for (const auto& e : capture.Events())
        if (e["name"] == "paid_ad_impression") {
            paid = true;
            EXPECT_EQ(e["parameters"]["placement"], "finish_game_Campaign");
            EXPECT_EQ(e["parameters"]["ad_format"], "inter");
        }
    EXPECT_TRUE(paid);

    // A revenue that is no sum is dropped with a log line.
    engine::testing::LogCapture log;
    // Added to a running sum, NaN would make each later sum NaN as well, so such a revenue has to
    // be stopped before it is counted.
    script.revenue = std::numeric_limits<double>::quiet_NaN();
    rig.Script("a", script);
    rig.Tick(2);
    IAAController::ShowInterstitialAds(nullptr, "finish_game_Campaign", true);
    rig.Tick(2);
    // The one record is still that of the first show.
    EXPECT_EQ(attribution->adRevenues().size(), 1u);
    EXPECT_TRUE(log.Contains("not a sum"));
}

}  // namespace
