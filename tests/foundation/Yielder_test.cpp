/*
 * Checks that wait descriptors are pooled by kind and length, and that coroutines sharing one
 * still wait independently. A small routine awaits a descriptor and raises a counter once it
 * resumes; the tests step the world by hand and read the counter to see when the wait ended. The
 * last test covers waiting while the application quits and no Yielder instance is available.
 */
#include "foundation/Yielder.h"

#include "foundation/ApplicationState.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Adds nothing of its own; it is only there to have a component that coroutines can be started on.
class Host : public engine::Behaviour {};

class YielderTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    // Members are initialised in the order they are declared, so `world` has to stay above this
    // line for the object to be created in it.
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
};

// A coroutine keeps reference parameters as references, so the descriptor and the counter must
// both outlive the wait. A temporary Wait would be gone by the time the routine resumes.
engine::Routine WaitThen(const engine::Wait& wait, int& done) {
    co_await wait;
    ++done;
}

}  // namespace

TEST_F(YielderTest, SameLengthSameDescriptorOtherKindOtherDescriptor) {
    const engine::Wait& one = Yielder::WaitForSeconds(1);
    EXPECT_EQ(&Yielder::WaitForSeconds(1), &one);
    EXPECT_NE(&Yielder::WaitForSecondsRealtime(1), &one);
    EXPECT_EQ(&Yielder::WaitForSecondsRealtime(1), &Yielder::WaitForSecondsRealtime(1));
    // The two lengths differ only slightly but get separate descriptors, so lengths are not
    // rounded before the lookup.
    EXPECT_NE(&Yielder::WaitForSeconds(0.2f), &Yielder::WaitForSeconds(0.2000001f));
    EXPECT_EQ(&Yielder::WaitForFixedUpdate(), &Yielder::WaitForFixedUpdate());
    EXPECT_EQ(&Yielder::WaitForEndOfFrame(), &Yielder::WaitForEndOfFrame());

    // `one` is read after further lengths were requested, so a growing pool must not move or
    // change a descriptor already handed out.
    EXPECT_EQ(one.kind, engine::WaitKind::Seconds);
    EXPECT_EQ(one.seconds, 1.0f);
    EXPECT_EQ(Yielder::WaitForSecondsRealtime(2.5f).kind, engine::WaitKind::RealSeconds);
    EXPECT_EQ(Yielder::WaitForSecondsRealtime(2.5f).seconds, 2.5f);
    EXPECT_EQ(Yielder::WaitForFixedUpdate().kind, engine::WaitKind::FixedUpdate);
    EXPECT_EQ(Yielder::WaitForEndOfFrame().kind, engine::WaitKind::EndOfFrame);
}

TEST_F(YielderTest, PoolsGrowOncePerLengthEvenForZerosAndBrokenLengths) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 50; ++i) {
        Yielder::WaitForSeconds(0.1f);
        Yielder::WaitForSeconds(0.0f);
        Yielder::WaitForSeconds(-0.0f);
        Yielder::WaitForSeconds(nan);
        Yielder::WaitForSecondsRealtime(nan);
    }
    const Yielder* y = engine::FindObjectOfType<Yielder>();
    ASSERT_NE(y, nullptr);
    // The three entries are 0.1, one shared by 0.0 and -0.0, which compare equal, and one for NaN.
    // NaN is not equal to itself, so a plain comparison would add a new entry in each of the 50
    // rounds.
    EXPECT_EQ(y->secondsPoolSize(), 3u);
    EXPECT_EQ(y->secondsRealTimePoolSize(), 1u);
}

TEST_F(YielderTest, EveryRoutineWaitsItsOwnFullLength) {
    int first = 0, second = 0;
    host->StartCoroutine(WaitThen(Yielder::WaitForSeconds(0.5f), first));
    world.StepSeconds(0.3f);
    host->StartCoroutine(WaitThen(Yielder::WaitForSeconds(0.5f), second));
    // 0.55 seconds have passed for the first routine but only 0.25 for the second, so sharing a
    // descriptor must not share its progress.
    world.StepSeconds(0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(second, 1);
}

TEST_F(YielderTest, RealSecondsRunOnWhenTimeStands) {
    int scaled = 0, real = 0;
    engine::Time::SetTimeScale(0);
    host->StartCoroutine(WaitThen(Yielder::WaitForSeconds(0.2f), scaled));
    host->StartCoroutine(WaitThen(Yielder::WaitForSecondsRealtime(0.2f), real));
    world.StepSeconds(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine::Time::SetTimeScale(1);
    // Game time moves again, and the wait that stood still gets its 0.2 seconds within this step.
    world.StepSeconds(0.3f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(YielderTest, EndOfFrameResumesWithinTheFrame) {
    int done = 0;
    host->StartCoroutine(WaitThen(Yielder::WaitForEndOfFrame(), done));
    EXPECT_EQ(done, 0);
    world.Step();
    EXPECT_EQ(done, 1);
}

TEST_F(YielderTest, WaitsStillWorkWhenNoYielderCanBeHad) {
    ApplicationState::RunOnStart();
    engine::Application::NotifyQuitting();
    // Stops the test if an instance still exists, as the lines below would then not exercise the
    // case they are meant for.
    ASSERT_EQ(Yielder::Instance(), nullptr);
    const engine::Wait& w = Yielder::WaitForSeconds(0.3f);
    // Even without an instance, the same length gives the same descriptor, so the reference stays
    // usable across calls.
    EXPECT_EQ(&Yielder::WaitForSeconds(0.3f), &w);
    EXPECT_EQ(w.kind, engine::WaitKind::Seconds);
    EXPECT_EQ(w.seconds, 0.3f);
    int done = 0;
    host->StartCoroutine(WaitThen(w, done));
    world.StepSeconds(0.2f);
    EXPECT_EQ(done, 0);
    // The total is now 0.4 seconds, past the 0.3 asked for; after the first 0.2 the routine had to
    // be still waiting.
    world.StepSeconds(0.2f);
    EXPECT_EQ(done, 1);
}
