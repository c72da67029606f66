// The simulated ad network SDK, its executors, and the crash-report file.
#include "engine/testing/TestWorld.h"
#include "platform/ads/DelayedExecutor.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/crash/CrashReports.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using platform::AdLoadOutcome;
using platform::AdShowOutcome;
using platform::SimulatedAdNetwork;

// Fixture for the callback style of the SDK. Work runs on a hand-driven clock, so nothing happens
// until a test advances it and no test waits in real time. The clock belongs to the fixture and
// therefore outlives each SDK built inside a test body.
struct SdkTest : ::testing::Test {
    SimulatedAdNetwork::Options Options() {
        SimulatedAdNetwork::Options o;
        // The name comes back as the source of a filled load, which is why the load test expects
        // "fill:max".
        o.name = "max";
        o.startDelay = 1;
        o.executor = time.executor();
        return o;
    }
    platform::ManualExecutor time;
};

TEST_F(SdkTest, StartsAfterItsDelay) {
    SimulatedAdNetwork sdk(Options());
    bool started = false;
    sdk.Initialize([&] { started = true; });
    // The start delay is 1, so 0.9 stops just short of it and the further 0.2 brings the clock to
    // 1.1, just past it.
    time.Advance(0.9);
    EXPECT_FALSE(started);
    time.Advance(0.2);
    EXPECT_TRUE(started);
    EXPECT_TRUE(sdk.initialized());
}

// The four loads are issued at the same moment against a script of three outcomes. Each takes the
// next outcome in order, and the fourth finds the script used up and gets the last one, Fill,
// again.
TEST_F(SdkTest, LoadsFollowTheirScriptAndTheLastOutcomeRepeats) {
    SimulatedAdNetwork sdk(Options());
    platform::AdUnitScript script;
    script.loads = {AdLoadOutcome::NoFill, AdLoadOutcome::Error, AdLoadOutcome::Fill};
    script.loadDelay = 2;
    sdk.SetScript("unit-a", script);
    std::vector<std::string> answers;
    auto load = [&] {
        // Folds both kinds of answer into one text, so a single vector checks the order, the error
        // wording and the source together.
        sdk.Load("unit-a", [&](const SimulatedAdNetwork::LoadResult& r) { answers.push_back(r.filled ? "fill:" + r.source : r.error); });
    };
    for (int i = 0; i < 4; ++i) load();
    // Every load was issued at 0 with a delay of 2, so none may answer at 1.9 and all four have
    // answered by 2.1.
    time.Advance(1.9);
    EXPECT_TRUE(answers.empty());
    time.Advance(0.2);
    EXPECT_EQ(answers, (std::vector<std::string>{"No Fill", "Internal error", "fill:max", "fill:max"}));

    // The script is reused with its delay of 2, and only the outcomes change. Running all pending
    // work shows that the missing answer is not merely late, while the call log shows that the
    // load did reach the SDK.
    script.loads = {AdLoadOutcome::Silent};
    sdk.SetScript("unit-b", script);
    bool answered = false;
    sdk.Load("unit-b", [&](const SimulatedAdNetwork::LoadResult&) { answered = true; });
    time.RunAll();
    EXPECT_FALSE(answered);
    EXPECT_EQ(sdk.calls().back(), "Load|unit-b");
}

// Each row gives a show outcome, the second at which the reward falls due, and how often each
// callback must fire. A failed show gives no reward even though its reward time is set, and a
// silent one still rewards.
TEST_F(SdkTest, ShowsCloseFailOrNeverEndAndRewardAtTheirTime) {
    struct Case {
        AdShowOutcome show;
        double rewardAt;
        int closed, failed, rewarded;
    };
    const Case cases[] = {
        {AdShowOutcome::Close, 3, 1, 0, 1},
        {AdShowOutcome::Close, -1, 1, 0, 0},  // never rewards
        {AdShowOutcome::Fail, 3, 0, 1, 0},
        {AdShowOutcome::Silent, 3, 0, 0, 1},  // rewards, but the close is never reported
    };
    for (const Case& c : cases) {
        // A fresh SDK per row keeps scripts and callbacks apart, but the clock carries on from row
        // to row, so the delays have to count from the moment of the show.
        SimulatedAdNetwork sdk(Options());
        platform::AdUnitScript script;
        script.show = c.show;
        script.showSeconds = 5;
        script.rewardAt = c.rewardAt;
        sdk.SetScript("unit", script);
        int closed = 0, failed = 0, rewarded = 0;
        SimulatedAdNetwork::ShowCallbacks cb;
        cb.closed = [&] { ++closed; };
        cb.failed = [&](const std::string&) { ++failed; };
        cb.rewarded = [&] { ++rewarded; };
        sdk.Show("unit", cb);
        // The show lasts 5, so no close may arrive by 4.9. The jump of 100 then goes far past
        // every due time, so a count that is still 0 means the callback never comes.
        time.Advance(4.9);
        EXPECT_EQ(closed, 0);
        time.Advance(100);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(rewarded, c.rewarded);
    }
}

// A script read from text settings has to survive bad input, and a unit with no settings at all
// must still fill and close normally.
TEST(AdUnitScript, ReadFromTheSettingsWithSoundDefaults) {
    engine::testing::TestWorld world;
    // The space after the comma is ignored and the unknown word is dropped, which leaves two
    // outcomes, NoFill and then Fill.
    platform::Settings::Set("ads.sim.unit.u1.load", "nofill, fill,bogus");
    platform::Settings::Set("ads.sim.unit.u1.loadDelay", "-3");
    platform::Settings::Set("ads.sim.unit.u1.show", "silent");
    platform::Settings::Set("ads.sim.unit.u1.showSeconds", "7");
    platform::Settings::Set("ads.sim.unit.u1.rewardAt", "-1");
    const auto s = platform::AdUnitScript::FromSettings("u1");
    EXPECT_EQ(s.loads, (std::vector<AdLoadOutcome>{AdLoadOutcome::NoFill, AdLoadOutcome::Fill}));
    EXPECT_DOUBLE_EQ(s.loadDelay, 1);  // a negative delay keeps the default
    EXPECT_EQ(s.show, AdShowOutcome::Silent);
    EXPECT_DOUBLE_EQ(s.showSeconds, 7);
    // Unlike the load delay, a negative reward time is kept as given, because it carries a
    // meaning: the ad never rewards.
    EXPECT_LT(s.rewardAt, 0);
    const auto plain = platform::AdUnitScript::FromSettings("unknown-unit");
    EXPECT_EQ(plain.loads, std::vector<AdLoadOutcome>{AdLoadOutcome::Fill});
    EXPECT_EQ(plain.show, AdShowOutcome::Close);
    platform::Settings::Reload();
}

// The later job is posted first, so the result 1, 2 can only come from ordering by due time and
// not by posting order.
TEST(TimerThread, RunsWorkInDueOrderOnItsOwnThread) {
    // These locals are declared outside the inner block so that they outlive the timer, whose jobs
    // hold references to them. After the block they are read without the lock, which relies on the
    // timer's thread having finished by then.
    std::vector<int> order;
    std::mutex m;
    std::atomic<int> count{0};
    std::thread::id where;
    {
        platform::TimerThread timer;
        timer.Post(0.06, [&] {
            std::lock_guard hold(m);
            order.push_back(2);
            // Counted last, so once the waiting loop sees 2, both entries are already in the
            // vector.
            ++count;
        });
        timer.Post(0.02, [&] {
            std::lock_guard hold(m);
            order.push_back(1);
            where = std::this_thread::get_id();
            ++count;
        });
        timer.Post(30, [&] { ++count; });  // still pending when the timer goes: dropped
        // The deadline turns a timer that never fires into a failed expectation instead of a test
        // that hangs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (count < 2 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(where, std::this_thread::get_id());
    // A count of 3 would mean the job due at 30 seconds had been run at destruction instead of
    // being dropped.
    EXPECT_EQ(count, 2);
}

TEST(CrashReports, ExceptionsBecomeJsonLines) {
    engine::testing::TestWorld world;
    platform::JsonLinesCrashReports reports(world.dataDir());
    reports.RecordException("IAA: HandleShowAds  Exception: boom");
    // The byte 0xff can never occur in valid UTF-8, and the JSON library by default throws when it
    // serializes such a string. The record must still be written as a line that parses.
    reports.RecordException(std::string("bad \xff utf-8"));
    // The file is read while the reporter is still alive, so each record has to be on disk by the
    // time its call returns.
    std::ifstream in(reports.filePath());
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "exception");
    EXPECT_EQ(lines[0]["message"], "IAA: HandleShowAds  Exception: boom");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_TRUE(lines[1]["message"].is_string());
}

}  // namespace

namespace {

using platform::SimulatedAd;

// Fixture for the other style of the SDK, where a load hands back an ad object that carries its
// own events.
struct AdObjectTest : ::testing::Test {
    // Loads one ad and returns it, or null if no answer came. The callback writes to a local by
    // reference, which works because all pending work is run before the return. That also runs
    // anything else still waiting on the clock.
    std::shared_ptr<SimulatedAd> LoadOne(SimulatedAdNetwork& sdk, const std::string& unit) {
        std::shared_ptr<SimulatedAd> got;
        sdk.LoadFullScreenAd("reward_video", unit, [&](std::shared_ptr<SimulatedAd> ad, const std::string* error) {
            EXPECT_EQ(error, nullptr);
            got = std::move(ad);
        });
        time.RunAll();
        return got;
    }
    SimulatedAdNetwork::Options Options() {
        SimulatedAdNetwork::Options o;
        o.name = "admob";
        o.executor = time.executor();
        return o;
    }
    platform::ManualExecutor time;
};

TEST_F(AdObjectTest, EachLoadHandsBackItsOwnAdWhoseDestroyStopsWhatItHasNotDelivered) {
    SimulatedAdNetwork sdk(Options());
    platform::AdUnitScript script;
    // The outcomes are used up across all loads of the unit: the two helper calls take the fills,
    // and the load under another format name at the end gets the NoFill.
    script.loads = {AdLoadOutcome::Fill, AdLoadOutcome::Fill, AdLoadOutcome::NoFill};
    script.loadDelay = 0;
    script.showSeconds = 4;
    script.rewardAt = 2;
    sdk.SetScript("r", script);
    const auto first = LoadOne(sdk, "r");
    const auto second = LoadOne(sdk, "r");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    std::vector<std::string> events;
    first->events.closed = [&] { events.push_back("closed"); };
    // The comparison is a bool that prints as 1 or 0, so "paid 1" means the value was positive,
    // without fixing the amount.
    first->events.paid = [&](const platform::AdValue& v) { events.push_back("paid " + std::to_string(v.value > 0)); };
    first->Show([&] { events.push_back("reward"); });
    // At 2.5 the reward due at 2 has fired and the close due at 4 has not. After the destroy the
    // clock runs on to 7.5, well past 4, and the close must still be absent.
    time.Advance(2.5);  // paid and rewarded: delivered
    first->Destroy();
    time.Advance(5);  // the close was not delivered before the destroy
    EXPECT_EQ(events, (std::vector<std::string>{"paid 1", "reward"}));
    // A failed load brings its error and no ad.
    bool answered = false;
    sdk.LoadFullScreenAd("inter", "r", [&](std::shared_ptr<SimulatedAd> ad, const std::string* error) {
        answered = true;
        EXPECT_FALSE(ad);
        ASSERT_NE(error, nullptr);
        // This interface has its own wording: the callback style reports the same outcome as "No
        // Fill".
        EXPECT_EQ(*error, "No fill.");
    });
    time.RunAll();
    EXPECT_TRUE(answered);
}

TEST_F(AdObjectTest, AnAdShowsOnceAndOutlivesItsSdkQuietly) {
    // Held by pointer so that the SDK can be destroyed in the middle of the test while the ad is
    // still held.
    auto sdk = std::make_unique<SimulatedAdNetwork>(Options());
    const auto ad = LoadOne(*sdk, "r");
    ASSERT_TRUE(ad);
    std::vector<std::string> failures;
    ad->events.failedToShow = [&](const std::string& e) { failures.push_back(e); };
    ad->Show();
    // The second show is refused through the failure event, not by an exception.
    ad->Show();
    time.RunAll();
    EXPECT_EQ(failures, std::vector<std::string>{"The ad has already been shown."});
    sdk.reset();
    // With the SDK alive this show would add another failure, so a count that stays at 1 proves
    // the ad went quiet.
    ad->Show();  // nothing to deliver through
    time.RunAll();
    EXPECT_EQ(failures.size(), 1u);
}

// Consent starts out unset, which is different from refused. The exact call log also shows that
// only the setters are recorded, not the reads.
TEST_F(AdObjectTest, TheConsentAndMainThreadOptionsAreRecorded) {
    SimulatedAdNetwork sdk(Options());
    EXPECT_FALSE(sdk.hasUserConsent().has_value());
    EXPECT_FALSE(sdk.raiseAdEventsOnMainThread());
    sdk.SetHasUserConsent(true);
    sdk.SetRaiseAdEventsOnMainThread(true);
    EXPECT_EQ(sdk.hasUserConsent(), std::optional<bool>(true));
    EXPECT_TRUE(sdk.raiseAdEventsOnMainThread());
    EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"SetHasUserConsent|true", "RaiseAdEventsOnMainThread|true"}));
}

}  // namespace
