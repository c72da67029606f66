/*
 * Checks when coroutines started on a behaviour resume, nest, stop and fail. StartCoroutine runs
 * the body up to its first wait, and each frame driven by TestWorld::Step may then resume it. The
 * bodies report through pointers to vectors and counters owned by the test, which are compared
 * with expected frame numbers or entries. A routine started before the first Step counts its
 * frames from 0, while one started inside Update has already used up part of its frame.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// Has no behaviour of its own; it only gives the routines an owner that can be disabled or
// destroyed.
class Host : public Behaviour {};

class Routines : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{0.1f};  // 0.1 s frames, fixed step 0.02 s: five fixed steps a frame
    // Members are initialised in declaration order, so the world exists before this object is
    // created in it.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<long long> resumed;  // frame numbers at which the routine resumed
};

// The wait is copied into the coroutine's own frame, but out is a bare pointer, so the vector has
// to outlive the routine.
Routine WaitOnce(Wait w, std::vector<long long>* out) {
    co_await w;
    out->push_back(Time::frameCount());
}

struct Case {
    const char* name;
    Wait wait;
    long long frame;  // frame of the resume, when started during frame 1's Update
};

// The routines start during frame 1's Update. That frame's fixed steps are already over, so a
// fixed wait resumes in frame 2. 0.3 s takes three frames of 0.1 s and ends in frame 4; 0.25 s
// also needs three, since two cover just 0.2 s. A wait of 0 s still gives up the current frame.
TEST_F(Routines, EachWaitKindResumesOnItsFrame) {
    Case cases[] = {
        {"next frame", WaitForNextFrame(), 2},
        {"end of frame", WaitForEndOfFrame(), 1},
        {"fixed update", WaitForFixedUpdate(), 2},
        {"0.3 s", WaitForSeconds(0.3f), 4},
        {"0 s", WaitForSeconds(0.0f), 2},
        {"0.25 s real", WaitForSecondsRealtime(0.25f), 4},
    };
    for (auto& c : cases) {
        // A world of its own restarts the frame count for each case, so the expected numbers do
        // not depend on the cases before.
        engine::testing::TestWorld w{0.1f};
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        std::vector<long long> out;
        class Starter : public Behaviour {
        public:
            std::function<void()> fn;
            void Update() override {
                // fn is cleared before the call so that later Updates start nothing more. The call
                // goes through a copy because clearing fn would otherwise destroy the function
                // about to run.
                if (fn) { auto f = fn; fn = nullptr; f(); }
            }
        };
        auto* s = h->gameObject()->AddComponent<Starter>();
        s->fn = [&] { h->StartCoroutine(WaitOnce(c.wait, &out)); };
        w.Step(6);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0], c.frame) << c.name;
    }
}

TEST_F(Routines, SecondsFollowScaledTimeRealSecondsDoNot) {
    // At half speed a frame adds 0.05 s of scaled time, so 0.2 s takes four frames, against two in
    // real time.
    Time::SetTimeScale(0.5f);
    std::vector<long long> scaled, real;
    host->StartCoroutine(WaitOnce(WaitForSeconds(0.2f), &scaled));
    host->StartCoroutine(WaitOnce(WaitForSecondsRealtime(0.2f), &real));
    tw.Step(5);
    ASSERT_EQ(real.size(), 1u);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real[0], 2);
    EXPECT_EQ(scaled[0], 4);
}

TEST_F(Routines, RunsAtOnceUpToItsFirstWait) {
    int step = 0;
    // The state comes in as a parameter rather than a capture: parameters are copied into the
    // coroutine's frame, while captures stay in the lambda object and die with it.
    auto r = [](int* s) -> Routine {
        *s = 1;
        co_await WaitForNextFrame();
        *s = 2;
    };
    host->StartCoroutine(r(&step));
    EXPECT_EQ(step, 1);
    tw.Step();
    EXPECT_EQ(step, 2);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await WaitForNextFrame();
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent after child");
    co_await Child(log);
    log->push_back("parent end");
}

TEST_F(Routines, AwaitingARoutineRunsItToTheEndFirst) {
    std::vector<std::string> log;
    auto h = host->StartCoroutine(Parent(&log));
    tw.Step();
    // One frame carries the chain a long way: the first child ends, the parent goes on at once,
    // and the second child runs up to its own wait.
    std::vector<std::string> expected = {"parent start", "child start", "child end", "parent after child", "child start"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(h.isDone());
    tw.Step();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_TRUE(h.isDone());
}

TEST_F(Routines, ConditionAndStartedRoutineWaits) {
    bool flag = false;
    std::vector<long long> out;
    auto waiter = [](bool* f, std::vector<long long>* o) -> Routine {
        // The condition reads the flag through the pointer, so a change made between frames is
        // seen in the next one, frame 4.
        co_await WaitUntil([f] { return *f; });
        o->push_back(Time::frameCount());
    };
    host->StartCoroutine(waiter(&flag, &out));
    tw.Step(3);
    EXPECT_TRUE(out.empty());
    flag = true;
    tw.Step();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], 4);

    std::vector<long long> inner, outer;
    auto started = host->StartCoroutine(WaitOnce(WaitForSeconds(0.3f), &inner));
    auto follower = [](RoutineHandle h, std::vector<long long>* o) -> Routine {
        // Awaiting a handle waits for a routine that is already running on its own, unlike
        // awaiting a Routine, which runs it as a nested step.
        co_await h;
        o->push_back(Time::frameCount());
    };
    host->StartCoroutine(follower(started, &outer));
    tw.Step(5);
    ASSERT_EQ(inner.size(), 1u);
    ASSERT_EQ(outer.size(), 1u);
    // The follower may resume in the frame the other routine ends in or later, but not before it.
    EXPECT_GE(outer[0], inner[0]);
}

TEST_F(Routines, StopWithOwnerDisabledDestroyedOrOnRequest) {
    int ticks = 0;
    auto loop = [](int* t) -> Routine {
        for (;;) {
            ++*t;
            co_await WaitForNextFrame();
        }
    };
    host->StartCoroutine(loop(&ticks));
    tw.Step(2);
    // One tick comes from the start itself and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->SetEnabled(false);
    tw.Step(2);
    EXPECT_EQ(ticks, 3);

    host->SetEnabled(true);
    auto h = host->StartCoroutine(loop(&ticks));
    tw.Step();
    // The new loop adds one tick at its start and one in the frame. Had enabling the host revived
    // the old loop, the count would be 6.
    EXPECT_EQ(ticks, 5);
    host->StopCoroutine(h);
    tw.Step();
    EXPECT_EQ(ticks, 5);

    host->StartCoroutine(loop(&ticks));
    host->gameObject()->SetActive(false);
    tw.Step();
    // The sixth tick was made by StartCoroutine, before the object became inactive.
    EXPECT_EQ(ticks, 6);
    host->gameObject()->SetActive(true);

    host->StartCoroutine(loop(&ticks));
    Object::Destroy(host->gameObject());
    tw.Step(3);
    EXPECT_EQ(ticks, 8);  // one more frame ran before the destroy took effect
}

TEST_F(Routines, ARoutineMayDestroyItsOwner) {
    auto self = [](Host* h, int* n) -> Routine {
        co_await WaitForNextFrame();
        ++*n;
        // The owner dies while its routine is still executing. The body runs on to its next
        // co_await and is not resumed from there, so n stays at 1.
        Object::DestroyImmediate(h->gameObject());
        co_await WaitForNextFrame();
        ++*n;
    };
    int n = 0;
    host->StartCoroutine(self(host, &n));
    tw.Step(3);
    EXPECT_EQ(n, 1);
}

TEST_F(Routines, SharedDescriptorWaitsItsFullLengthForEachRoutine) {
    // Both routines wait on one descriptor. If it stored elapsed time, the second wait would be
    // cut short; instead it runs from frame 2 to frame 5.
    const WaitForSeconds shared(0.3f);
    std::vector<long long> a, b;
    host->StartCoroutine(WaitOnce(shared, &a));
    tw.Step(2);
    host->StartCoroutine(WaitOnce(shared, &b));
    tw.Step(5);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(b[0], 5);
}

// What a routine saw when it resumed from a wait for the fixed step.
struct FixedResume {
    bool inFixedStep = false;
    float deltaTime = 0;
    long long frame = 0;
};

Routine AfterFixedStep(FixedResume* out) {
    co_await WaitForFixedUpdate();
    out->inFixedStep = Time::inFixedTimeStep();
    out->deltaTime = Time::deltaTime();
    out->frame = Time::frameCount();
}

TEST_F(Routines, AWaitForTheFixedStepResumesInsideItWithTheFixedDeltaTime) {
    FixedResume seen;
    host->StartCoroutine(AfterFixedStep(&seen));
    tw.Step();
    EXPECT_TRUE(seen.inFixedStep);
    EXPECT_FLOAT_EQ(seen.deltaTime, Time::fixedDeltaTime());
    EXPECT_NE(Time::fixedDeltaTime(), 0.1f);  // the frame's delta time would be 0.1
    // Started before the frame began, the routine still catches frame 1's fixed steps; one started
    // in Update has to wait for frame 2.
    EXPECT_EQ(seen.frame, 1);
}

Routine Thrower(std::vector<std::string>* log) {
    log->push_back("thrower start");
    co_await WaitForNextFrame();
    throw std::runtime_error("wheel fell off");
}

Routine Middle(std::vector<std::string>* log) {
    co_await Thrower(log);
    log->push_back("middle after thrower");
}

Routine Outer(std::vector<std::string>* log) {
    co_await Middle(log);
    log->push_back("outer after middle");
    co_await WaitForNextFrame();
    log->push_back("outer end");
}

// The exception crosses two awaiting routines, Middle and Outer. Neither may continue after its
// co_await, the outer handle counts as done, and the error is logged once rather than once per
// level.
TEST_F(Routines, AnExceptionInANestedRoutineEndsTheWholeChainLoggedOnce) {
    engine::testing::LogCapture capture;
    std::vector<std::string> log;
    auto h = host->StartCoroutine(Outer(&log));
    tw.Step(3);
    EXPECT_EQ(log, std::vector<std::string>{"thrower start"});
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(capture.Count("wheel fell off"), 1);

    // Thrown before the first wait, inside StartCoroutine itself.
    auto early = [](std::vector<std::string>* l) -> Routine {
        l->push_back("early");
        throw std::runtime_error("at once");
        // This line is not reached, but its co_return is what makes the lambda a coroutine.
        // Without it the exception would leave the plain call before StartCoroutine was entered.
        co_return;
    };
    auto wrapper = [](std::vector<std::string>* l, Routine inner) -> Routine {
        co_await std::move(inner);
        l->push_back("wrapper went on");
    };
    log.clear();
    auto h2 = host->StartCoroutine(wrapper(&log, early(&log)));
    tw.Step(2);
    EXPECT_EQ(log, std::vector<std::string>{"early"});
    EXPECT_TRUE(h2.isDone());
    EXPECT_EQ(capture.Count("at once"), 1);
}

TEST_F(Routines, ADisabledBehaviourOfAnActiveObjectStartsNoRoutineAndSaysSo) {
    engine::testing::LogCapture capture;
    int ticks = 0;
    auto tick = [](int* t) -> Routine {
        ++*t;
        co_await WaitForNextFrame();
        ++*t;
    };
    host->SetEnabled(false);
    auto h = host->StartCoroutine(tick(&ticks));
    tw.Step(2);
    // The body does not run even up to its first wait, and the returned handle tests as false.
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(h);
    EXPECT_TRUE(capture.Contains("disabled behaviour of host"));

    host->SetEnabled(true);
    host->StartCoroutine(tick(&ticks));
    tw.Step(2);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
