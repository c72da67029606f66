// The ad module's main-thread scheduler and event hub.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "platform/crash/CrashReports.h"
#include "services/AdMainThreadScheduler.h"
#include "services/InAppAdvertisingEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using InAppAdvertising::AdMainThreadScheduler;
using InAppAdvertising::InAppAdvertisingEvent;

// A member is built before SetUp runs, so the world already exists when CreateDispatcher makes the
// scheduler. The scheduler is driven through static calls, which is why the reset comes first:
// state from an earlier test would otherwise carry over.
struct SchedulerTest : ::testing::Test {
    void SetUp() override {
        crash = std::make_shared<platform::RecordingCrashReports>();
        platform::CrashReports::SetInstance(crash);
        AdMainThreadScheduler::ResetForNewRun();
        scheduler = AdMainThreadScheduler::CreateDispatcher();
    }
    void TearDown() override { platform::CrashReports::SetInstance(nullptr); }
    engine::testing::TestWorld world;
    std::shared_ptr<platform::RecordingCrashReports> crash;
    AdMainThreadScheduler* scheduler = nullptr;
    // Actions append their label here, so its contents give the order in which they ran and show
    // any repeat.
    std::vector<std::string> ran;
};

TEST_F(SchedulerTest, OrderOfImmediateAndDelayedActions) {
    ASSERT_TRUE(AdMainThreadScheduler::initialization());
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("delayed a"); }, 0.5f);
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("delayed b"); }, 0.5f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(ran, (std::vector<std::string>{"delayed a", "delayed b"}));  // same delay: scheduling order

    ran.clear();
    // Due by the next frame, scheduled before the immediate one: the immediate one still runs first.
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("delayed"); }, 0.01f);
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("immediate"); });
    EXPECT_TRUE(ran.empty());  // nothing runs before the frame
    // One frame has to be enough for the 0.01 s action to come due. Otherwise the order check
    // below would compare against a list holding the immediate action alone.
    world.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"immediate", "delayed"}));

    // A delayed action that schedules an immediate one: both in the same frame, once.
    ran.clear();
    AdMainThreadScheduler::RunOnMainThread(
        [&] {
            ran.push_back("outer");
            AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("inner"); });
        },
        0.1f);
    world.StepSeconds(0.1f);
    // The extra frame covers rounding in the summed frame times, which may leave the outer action
    // just short of 0.1 s. If it comes due in this frame, the inner action must run in this frame
    // too.
    world.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    world.Step(3);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(SchedulerTest, RealTimeCountsThroughAPause) {
    // The 2 s delay is covered by the single 10 s frame below, and being told of the pause must
    // not hold the action back.
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("after pause"); }, 2);
    engine::Application::NotifyPause(true);
    world.SetFrameTime(10);  // the app sat in the background: one long frame
    world.Step();
    world.SetFrameTime(1.0f / 60);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(ran, std::vector<std::string>{"after pause"});
}

TEST_F(SchedulerTest, TheSingleSlotKeepsOnlyTheLatestAction) {
    AdMainThreadScheduler::SingletonExecuteOnMainThread([&] { ran.push_back("first"); }, 0.3f);
    world.StepSeconds(0.1f);
    // Replaces the waiting action and starts its own 0.3 s, so it is due at 0.4 s. At 0.35 s the
    // first would already have run (due at 0.3 s), yet the list is empty; at 0.45 s the second has
    // run.
    AdMainThreadScheduler::SingletonExecuteOnMainThread([&] { ran.push_back("second"); }, 0.3f);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(ran.empty());
    world.StepSeconds(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    // A delay of 0 means the action is not run at all in this slot, unlike RunOnMainThread, where
    // 0 means the next frame.
    AdMainThreadScheduler::SingletonExecuteOnMainThread([&] { ran.push_back("never"); }, 0);
    world.StepSeconds(1);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SchedulerTest, AFailingActionIsReportedAndTheRestStillRun) {
    // The third argument names the action in the crash report, in front of the exception's own
    // text. The exception must stay inside this one action, or the one queued behind it would be
    // lost.
    AdMainThreadScheduler::RunOnMainThread([] { throw std::runtime_error("slot gone"); }, 0, "HandleShowAds");
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("next"); });
    world.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"next"});
    EXPECT_EQ(crash->messages(), std::vector<std::string>{"IAA: HandleShowAds  Exception: slot gone"});
}

TEST_F(SchedulerTest, OtherThreadsAreHeardOnTheMainThread) {
    // A default-constructed id stands for no thread, so equality with it below means the action
    // has not run yet.
    std::thread::id ranOn;
    std::thread producer([&] {
        AdMainThreadScheduler::RunOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    });
    // Joining first makes the producer's call complete before the check, so an action run directly
    // on that thread would be noticed.
    producer.join();
    EXPECT_EQ(ranOn, std::thread::id());
    world.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Hub listeners run on the main thread even when an SDK thread raises the event.
    std::thread::id heardOn;
    InAppAdvertisingEvent::OnAdsLoaded() += [&](const InAppAdvertising::AdContent&) { heardOn = std::this_thread::get_id(); };
    std::thread sdk([] { InAppAdvertisingEvent::RaiseAdsLoaded({"inter", "max", "", "", ""}); });
    sdk.join();
    EXPECT_EQ(heardOn, std::thread::id());
    world.Step();
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    // The hub is static and its listener holds a reference to the local heardOn, so it has to be
    // emptied before this function returns.
    InAppAdvertisingEvent::ClearAll();
}

// Plain TEST instead of the fixture, because the fixture would already have created the dispatcher
// whose absence is examined here.
TEST(AdMainThreadScheduler, BeforeItWakesAndAfterItIsDestroyed) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    // Before the object exists: the main thread runs at once, other threads wait for it.
    std::vector<std::string> ran;
    AdMainThreadScheduler::ResetForNewRun();
    ASSERT_FALSE(AdMainThreadScheduler::initialization());
    // The 1 s delay is ignored: with no scheduler to count it, the action runs inside the call.
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("main"); }, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"main"});
    std::thread early([&] { AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("early thread"); }); });
    early.join();
    // The early thread's action is held, not run and not lost; the first frame after
    // CreateDispatcher runs it.
    EXPECT_EQ(ran.size(), 1u);
    AdMainThreadScheduler* scheduler = AdMainThreadScheduler::CreateDispatcher();
    world.Step();
    EXPECT_EQ(ran.back(), "early thread");

    engine::Object::DestroyImmediate(scheduler->gameObject());
    EXPECT_FALSE(AdMainThreadScheduler::initialization());
    AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("main after"); });
    EXPECT_EQ(ran.back(), "main after");
    // Once the scheduler has been destroyed, a call from another thread is dropped with a log line
    // instead of being held as it was before the scheduler existed.
    std::thread late([&] { AdMainThreadScheduler::RunOnMainThread([&] { ran.push_back("late thread"); }); });
    late.join();
    world.Step(2);
    EXPECT_EQ(ran.back(), "main after");
    EXPECT_EQ(log.Count("after the scheduler ended; dropped"), 1);
}

TEST(InAppAdvertisingEvent, ListenersAddedTwiceRunTwiceAndRemovalTakesTheLatest) {
    struct Listener {
        int calls = 0;
        void OnClick(const InAppAdvertising::AdContent&) { ++calls; }
    } a;
    // Built from an object and a member function and kept in a variable, so that the same handler
    // can be passed to -= later.
    InAppAdvertising::AdEvent handler(&a, &Listener::OnClick);
    InAppAdvertisingEvent::OnAdsClick() += handler;
    InAppAdvertisingEvent::OnAdsClick() += handler;
    InAppAdvertisingEvent::RaiseAdsClick({});
    EXPECT_EQ(a.calls, 2);
    // One removal takes away one of the two registrations, so the next raise adds one call: 2
    // becomes 3, not 4 and not 2.
    InAppAdvertisingEvent::OnAdsClick() -= handler;
    InAppAdvertisingEvent::RaiseAdsClick({});
    EXPECT_EQ(a.calls, 3);
    InAppAdvertisingEvent::ClearAll();
    InAppAdvertisingEvent::RaiseAdsClick({});  // no listener: nothing
    EXPECT_EQ(a.calls, 3);
}

}  // namespace

namespace {

// The vector is taken by reference and used again after the wait, so it must outlive the routine.
// The fixture's member does; a local of a caller that returns early would not.
engine::Routine TwoSteps(std::vector<std::string>& ran) {
    ran.push_back("routine start");
    co_await engine::WaitForNextFrame();
    ran.push_back("routine end");
}

TEST_F(SchedulerTest, ARoutineStartsOnTheSchedulerNextFrame) {
    // Handing over the routine does not start its body. The part before the wait runs in the
    // scheduler's next frame, the part after it in a later one.
    AdMainThreadScheduler::RunOnMainThread(TwoSteps(ran));
    EXPECT_TRUE(ran.empty());
    world.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"routine start"});
    world.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"routine start", "routine end"}));
}

}  // namespace
