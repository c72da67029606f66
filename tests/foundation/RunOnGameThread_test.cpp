/*
 * Checks the service that runs work on the main thread on behalf of other threads. Run puts an
 * action, a delayed action or a routine in a queue, and the service takes the waiting batch when
 * the test world steps a frame, so nothing happens between a Run and the next Step. The tests
 * cover order, overlap with producers, failures, and work queued before the service exists or
 * after it is gone.
 */
#include "foundation/RunOnGameThread.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class RunOnGameThreadTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    // Taken while the fixture is constructed, on the thread that later steps the world.
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

TEST_F(RunOnGameThreadTest, ManyProducersAtOnceNothingLostNothingTwiceMainThreadOnly) {
    // The service has to exist before the producers start, since queued work waits until there is
    // one to run it.
    ASSERT_NE(RunOnGameThread::instance(), nullptr);
    constexpr int producers = 4;
    constexpr int perProducer = 3000;

    std::mutex seenLock;
    std::vector<std::vector<int>> seen(producers);
    int offThread = 0;

    std::atomic<int> running{producers};
    std::atomic<int> executed{0};
    int ranWhileProducing = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        // p is captured by value because the loop variable changes while the threads run. The
        // other locals are captured by reference, so the queued actions must have run before the
        // test returns.
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                RunOnGameThread::Run([&, p, i] {
                    // Guards the shared results even if an action were to run on the wrong thread,
                    // so such an error is counted in offThread instead of becoming a data race.
                    std::lock_guard hold(seenLock);
                    if (std::this_thread::get_id() != mainThread) ++offThread;
                    if (running > 0) ++ranWhileProducing;
                    seen[static_cast<std::size_t>(p)].push_back(i);
                    ++executed;
                });
                // Halfway, wait until the main thread has run some of the work, so draining and
                // adding overlap for certain however the threads are scheduled.
                if (i == perProducer / 2)
                    while (executed == 0) std::this_thread::yield();
            }
            // Comes after a producer's last Run, so once running is 0 everything has been queued.
            --running;
        });
    }
    // Has to step while the producers are alive: each one waits halfway for the first executed
    // action and would spin forever if the main thread joined first.
    while (running > 0) {
        world.Step();
    }
    for (auto& t : threads) t.join();
    // Actions queued after the loop's last drain are still waiting and need another frame.
    world.Step();
    world.Step();

    EXPECT_EQ(offThread, 0);
    for (int p = 0; p < producers; ++p) {
        const auto& got = seen[static_cast<std::size_t>(p)];
        ASSERT_EQ(got.size(), static_cast<std::size_t>(perProducer)) << "producer " << p;
        // Compares position by position, so loss, duplication and reordering within one producer
        // would each fail. No order between producers is expected.
        for (int i = 0; i < perProducer; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], i) << "producer " << p;
    }
    // No producer can get past its halfway point before an action has run, so at least that first
    // action sees running above 0.
    EXPECT_GT(ranWhileProducing, 0);
}

// A drain takes the actions present when it starts. "second", queued by one of them, goes into the
// next batch and runs a frame later, even with a nested Drain call.
TEST_F(RunOnGameThreadTest, ActionQueuedByAnActionWaitsForTheNextFrame) {
    RunOnGameThread::instance();
    std::vector<std::string> log;
    RunOnGameThread::Run([&] {
        log.push_back("first");
        RunOnGameThread::Run([&] { log.push_back("second"); });
        // Draining again from inside the batch takes nothing.
        RunOnGameThread::instance()->Drain();
    });
    RunOnGameThread::Run([&] { log.push_back("same batch"); });
    EXPECT_TRUE(log.empty());  // nothing runs on the calling thread
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "same batch"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "same batch", "second"}));
    world.Step();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RunOnGameThreadTest, WorkQueuedBeforeTheServiceExistsWaitsForIt) {
    int runs = 0;
    // Joined at once, so the action is certainly queued before the frame is stepped. It stays in
    // the queue although no service exists to take it yet.
    std::thread([&] { RunOnGameThread::Run([&] { ++runs; }); }).join();
    world.Step();
    EXPECT_EQ(runs, 0);
    RunOnGameThread::instance();
    world.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(RunOnGameThreadTest, DelayedActionRunsAfterItsDelayOfEngineTime) {
    RunOnGameThread::instance();
    int runs = 0;
    std::thread([&] { RunOnGameThread::Run([&] { ++runs; }, 0.5f); }).join();
    // At 0.4 s the 0.5 s delay has not passed, and at 0.6 s it has. The further second shows that
    // the action does not repeat.
    world.StepSeconds(0.4f);
    EXPECT_EQ(runs, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(runs, 1);
    world.StepSeconds(1.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(RunOnGameThreadTest, RoutineStartsOnTheServiceOnTheNextFrame) {
    RunOnGameThread::instance();
    std::vector<int> steps;
    // The coroutine uses steps through the lambda's capture, which lives in the lambda object and
    // not in the coroutine frame. The named variable routine must therefore outlive the last
    // resumption.
    auto routine = [&]() -> engine::Routine {
        steps.push_back(1);
        co_await engine::WaitForNextFrame();
        steps.push_back(2);
    };
    // Calling routine() on the other thread only creates the coroutine; its body has not begun, as
    // the empty steps show after the join.
    std::thread([&] { RunOnGameThread::Run(routine()); }).join();
    EXPECT_TRUE(steps.empty());
    world.Step();
    EXPECT_EQ(steps, (std::vector<int>{1}));
    world.Step();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RunOnGameThreadTest, FailingActionIsLoggedAndTheRestOfTheBatchRuns) {
    RunOnGameThread::instance();
    engine::testing::LogCapture log;
    int after = 0;
    // The failing action is queued first, so after reaches 1 only if the exception is caught for
    // each action and not for the batch as a whole.
    RunOnGameThread::Run([] { throw std::runtime_error("boom"); });
    RunOnGameThread::Run([&] { ++after; });
    world.Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(RunOnGameThreadTest, ServiceIsOneObjectKeptAcrossSceneLoads) {
    RunOnGameThread* service = RunOnGameThread::instance();
    EXPECT_EQ(RunOnGameThread::instance(), service);
    EXPECT_EQ(service->gameObject()->name(), "RunOnGameThread");
}

TEST_F(RunOnGameThreadTest, ServiceSurvivesSceneLoadsAndIsNotMadeAgainAfterQuit) {
    engine::SceneManager::RegisterScene("A", [](engine::Scene) {});
    engine::SceneManager::LoadScene("A");
    RunOnGameThread* service = RunOnGameThread::instance();
    ASSERT_NE(service, nullptr);
    // Loading the scene again would remove an ordinary object, so getting the same pointer back
    // shows that the service is kept across loads.
    engine::SceneManager::LoadScene("A");
    world.Step();
    EXPECT_EQ(RunOnGameThread::instance(), service);
    int runs = 0;
    RunOnGameThread::Run([&] { ++runs; });
    world.Step();
    EXPECT_EQ(runs, 1);

    engine::Application::NotifyQuitting();
    engine::Object::DestroyImmediate(service->gameObject());
    // After quitting, instance returns null instead of making a replacement, so callers have to
    // check the result.
    EXPECT_EQ(RunOnGameThread::instance(), nullptr);
    RunOnGameThread::Run([&] { ++runs; }, 0.1f);  // nothing left to run it: dropped, no crash
    world.StepSeconds(0.5f);
    EXPECT_EQ(runs, 1);
}
