/*
 * Runs an Animator through a small state machine in steps of 0.05 s, twenty to the second, and
 * checks both the normalised time it reports and the pose it writes. The fixture's controller has
 * three states that move one node: OPEN scales it at a rate set by the "Speed" parameter, SPIN
 * loops along x, and FAR holds it at x = 10. Tests pick a state with Play or CrossFade, step, then
 * compare the two.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

class StateMachine : public ::testing::Test {
protected:
    StateMachine() : tw(0.05f) {
        auto* panel = GameObject::Create("Panel");
        node = GameObject::Create("Frame", panel->transform())->transform();
        auto open = std::make_shared<AnimationClip>();
        open->name = "Open";
        open->AddTrack("Frame", ClipProperty::LocalScale, {0, 1}, {{0, 0, 0, 0}, {1, 1, 1, 0}});
        auto spin = std::make_shared<AnimationClip>();
        spin->name = "Spin";
        spin->AddTrack("Frame", ClipProperty::LocalPosition, {0, 2}, {{0, 0, 0, 0}, {2, 0, 0, 0}});
        auto controller = std::make_shared<AnimatorController>();
        // The state refers to its parameter by name, and the parameter itself is added further
        // down. The other two states name none, so "Speed" does not touch them.
        controller->AddState("OPEN", open).speedParameter = "Speed";
        controller->AddState("SPIN", spin, true);
        auto far = std::make_shared<AnimationClip>();
        far->name = "Far";
        far->AddTrack("Frame", ClipProperty::LocalPosition, {0, 1}, {{10, 0, 0, 0}, {10, 0, 0, 0}});
        controller->AddState("FAR", far);
        controller->AddParameter("Speed", 1);
        animator = panel->AddComponent<Animator>();
        animator->SetController(controller);
    }
    float normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    engine::testing::TestWorld tw;
    Transform* node;
    Animator* animator;
};

}  // namespace

TEST_F(StateMachine, NormalisedTimeRunsForwardsToTheEnd) {
    animator->SetFloat("Speed", 1);
    animator->Play("OPEN", 0, 0);
    tw.Step(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("OPEN"));
    EXPECT_NEAR(normalized(), 0.5f, 1e-4f);
    EXPECT_NEAR(node->localScale().x, 0.5f, 1e-4f);
    int frames = 10;
    // Frame 19 stands at 0.95 and frame 20 at about 1, so 0.99 leaves room for rounding. The cap
    // of 100 ends the loop if time stops moving.
    while (normalized() < 0.99f && frames < 100) {
        tw.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    tw.Step(5);
    EXPECT_GT(normalized(), 1.0f) << "a state that does not loop keeps counting";
    EXPECT_FLOAT_EQ(node->localScale().x, 1.0f) << "its pose rests on the last frame";
}

TEST_F(StateMachine, ANegativeSpeedRunsItBackwardsAndItRestsAtZero) {
    // At -2 a 0.05 s frame takes 0.1 off the 1 s clip's time, so 0.9 needs nine frames to reach
    // the start.
    animator->SetFloat("Speed", -2);
    animator->Play("OPEN", 0, 0.9f);
    tw.Step();
    EXPECT_NEAR(normalized(), 0.8f, 1e-4f);
    EXPECT_NEAR(node->localScale().x, 0.8f, 1e-4f);
    int frames = 1;
    while (normalized() > std::numeric_limits<float>::min() && frames < 100) {
        tw.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    // An exact comparison: the time has to be held at 0, with no rounding remainder and no run
    // below it.
    EXPECT_EQ(normalized(), 0.0f);
    EXPECT_FLOAT_EQ(node->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speed, -2.0f);
}

TEST_F(StateMachine, PlayWithoutATimeKeepsTheCurrentStateAndStartsANewOneAtZero) {
    animator->Play("OPEN", 0, 0);
    tw.Step(4);
    // OPEN is already current, so its 0.2 stays. Naming another state switches at once, before any
    // step, and starts that one at 0.
    animator->Play("OPEN");
    EXPECT_NEAR(normalized(), 0.2f, 1e-4f);
    animator->Play("SPIN");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SPIN"));
    EXPECT_EQ(normalized(), 0.0f);
    tw.Step(50);  // 2.5 s of a 2 s loop
    // Normalised time counts whole passes: 2.5 s / 2 s = 1.25. The pose uses just the fraction, a
    // quarter of the slide to 2, so x = 0.5.
    EXPECT_NEAR(normalized(), 1.25f, 1e-4f);
    EXPECT_NEAR(node->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(StateMachine, ACrossFadeBlendsFromTheLastState) {
    // The start time is a fraction of the clip, not seconds: 0.5 of 2 s is 1.0 s, where x = 1.
    animator->Play("SPIN", 0, 0.5f);
    tw.Step();  // x = 1.05
    animator->CrossFade("FAR", 0.2f);
    tw.Step(2);  // half way; SPIN has gone on to x = 1.15
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("FAR"));
    // 0.575 + 5 = 5.575. Had SPIN been frozen at 1.05 when the fade began, the result would be
    // 5.525, well outside the tolerance.
    EXPECT_NEAR(node->localPosition().x, 0.5f * 1.15f + 0.5f * 10.0f, 1e-3f);
    tw.Step(2);
    EXPECT_NEAR(node->localPosition().x, 10.0f, 1e-3f);
}

TEST_F(StateMachine, UnknownStatesAndParametersAreLoggedAndChangeNothing) {
    engine::testing::LogCapture log;
    animator->Play("OPEN", 0, 0.5f);
    animator->Play("CLOSE");
    animator->SetFloat("Velocity", 3);
    EXPECT_TRUE(log.Contains("no state \"CLOSE\""));
    EXPECT_TRUE(log.Contains("no parameter \"Velocity\""));
    // The failed Play must leave both the state and its time alone, and the failed SetFloat must
    // not spill into "Speed".
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("OPEN"));
    EXPECT_NEAR(normalized(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}
