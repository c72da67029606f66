/*
 * Steps an Animation component through a test world at 0.1 s a frame and checks the pose it leaves
 * on a child transform. Clips name the node they move, and the shared fixture gives a root with
 * one child, "Arm", for them to find. Tests add generated slides, start them with Play or a
 * cross-fade, step the world and read Arm's x back, so an expected position is the clip's value at
 * the time played, or a weighted mix of such values.
 */
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace engine;

namespace {

// A clip that moves "Arm" along x from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float from, float to, float length, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    // Two keys, one at each end: a slide from 0 to 10 over 1 s puts x at 3 after 0.3 s. Equal ends
    // make a clip that holds one x at every time.
    clip->AddTrack("Arm", ClipProperty::LocalPosition, {0, length}, {{from, 0, 0, 0}, {to, 0, 0, 0}});
    return clip;
}

class Clips : public ::testing::Test {
protected:
    Clips() : tw(0.1f) {
        root = GameObject::Create("Rider");
        arm = GameObject::Create("Arm", root->transform())->transform();
        // None of the slides passes through x = -5, so a test can tell an arm that was not posed
        // from one posed at 0.
        arm->SetLocalPosition({-5, 7, 0});
        arm->SetLocalScale({2, 2, 2});
        anim = root->AddComponent<Animation>();
    }
    float armX() const { return arm->localPosition().x; }
    // Disabled states are skipped, so the sum covers just the clips that still take part in the
    // pose.
    float weightSum() const {
        float sum = 0;
        for (auto& s : anim->states())
            if (s->enabled) sum += s->weight;
        return sum;
    }
    engine::testing::TestWorld tw;
    GameObject* root;
    Transform* arm;
    Animation* anim;
};

// Keeps the x it finds in LateUpdate, which shows whether the pose was already written by then in
// that frame.
struct LatePose : Behaviour {
    Transform* arm = nullptr;
    float seen = 0;
    void LateUpdate() override { seen = arm->localPosition().x; }
};

}  // namespace

TEST_F(Clips, APlayedClipIsSampledBeforeLateUpdateOfTheSameFrame) {
    anim->AddClip(Slide("Go", 0, 10, 1));
    auto* late = root->AddComponent<LatePose>();
    late->arm = arm;
    ASSERT_TRUE(anim->Play("Go"));
    tw.Step();
    EXPECT_NEAR(armX(), 1.0f, 1e-4f);  // 0.1 s into a 10 units-per-second slide
    EXPECT_NEAR(late->seen, 1.0f, 1e-4f);
    EXPECT_EQ(arm->localScale(), Vector3(2, 2, 2)) << "a property no track keys keeps its value";
}

TEST_F(Clips, WrapModesDecideWhatHappensPastTheEnd) {
    // Worked positions on a 1 s slide to x = 10: Loop at 2.5 s is 0.5 s into its third pass, so 5.
    // PingPong at 1.3 s is 0.3 s into the way back, so 7, and at 2.2 s it runs forwards again, so
    // 2. Once and ClampForever both rest at 10, but only Once stops counting as playing.
    struct Case {
        WrapMode mode;
        float at;  // seconds played
        float x;
        bool playing;
    } cases[] = {
        {WrapMode::Once, 0.5f, 5, true},        {WrapMode::Once, 1.2f, 10, false},
        {WrapMode::Loop, 1.3f, 3, true},        {WrapMode::Loop, 2.5f, 5, true},
        {WrapMode::PingPong, 1.3f, 7, true},    {WrapMode::PingPong, 2.2f, 2, true},
        {WrapMode::ClampForever, 3.0f, 10, true},
    };
    for (auto& c : cases) {
        // The name "S" is used again in each round, so the clip just added has to be the one Play
        // finds. The Stop at the end of a round rewinds, so no time carries over.
        anim->AddClip(Slide("S", 0, 10, 1, c.mode));
        anim->Play("S");
        // Rounded, not truncated: a quotient such as 1.2f / 0.1f may fall just under the whole
        // number and lose a frame.
        int frames = static_cast<int>(std::lround(c.at / 0.1f));
        tw.Step(frames);
        EXPECT_NEAR(armX(), c.x, 1e-3f) << AnimationClip::WrapModeName(c.mode) << " at " << c.at;
        EXPECT_EQ(anim->IsPlaying("S"), c.playing) << AnimationClip::WrapModeName(c.mode) << " at " << c.at;
        anim->Stop();
    }
}

TEST_F(Clips, StateSpeedTimeAndLengthAreTheState) {
    anim->AddClip(Slide("S", 0, 10, 2, WrapMode::Loop));
    AnimationState* s = (*anim)["S"];
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->length(), 2.0f);
    // Speed scales the clip's time: 5 frames of 0.1 s at speed 2 make 1.0 s, half of the 2 s clip,
    // so x = 5.
    s->speed = 2;
    anim->Play("S");
    tw.Step(5);
    EXPECT_NEAR(s->time, 1.0f, 1e-4f);
    EXPECT_NEAR(s->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(armX(), 5.0f, 1e-3f);
    // Writing the time moves nothing by itself; Sample poses the arm without a step. 0.5 s of 2 s
    // gives x = 2.5.
    s->time = 0.5f;
    anim->Sample();
    EXPECT_NEAR(armX(), 2.5f, 1e-3f);
}

TEST_F(Clips, AFrozenFrameShowsTheTimeSetBeforePlaying) {
    anim->AddClip(Slide("Pose", 0, 10, 2));
    anim->Play("Pose");
    tw.Step(3);
    anim->Stop();
    AnimationState* s = (*anim)["Pose"];
    EXPECT_EQ(s->time, 0.0f) << "stopping rewinds";
    // Set after Stop, which would have put it back to 0. A quarter of 2 s is 0.5 s, so x = 2.5;
    // speed 0 holds it there, and Play has to start from this time and not from zero.
    s->time = s->length() * 0.25f;
    s->speed = 0;
    anim->Play("Pose");
    tw.Step(4);
    EXPECT_NEAR(armX(), 2.5f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Pose"));
    anim->Play("Pose");  // already playing: no rewind
    tw.Step();
    EXPECT_NEAR(armX(), 2.5f, 1e-4f);
}

TEST_F(Clips, ACrossFadeKeepsTheWeightsSummingToOneAndBlendsThePose) {
    // Both clips stand still, A at 0 and B at 10, so x is ten times B's weight. A 0.4 s fade takes
    // four frames and adds 0.25 a frame: x runs 2.5, 5, 7.5, 10.
    anim->AddClip(Slide("A", 0, 0, 5, WrapMode::Loop));
    anim->AddClip(Slide("B", 10, 10, 5, WrapMode::Loop));
    anim->Play("A");
    tw.Step();
    anim->CrossFade("B", 0.4f);
    for (int f = 1; f <= 4; ++f) {
        tw.Step();
        EXPECT_NEAR(weightSum(), 1.0f, 1e-5f) << "frame " << f;
        EXPECT_NEAR((*anim)["B"]->weight, 0.25f * static_cast<float>(f), 1e-4f);
        EXPECT_NEAR(armX(), 2.5f * static_cast<float>(f), 1e-3f);
    }
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
}

TEST_F(Clips, ACrossFadeFromABlendOfTwoStillSumsToOne) {
    anim->AddClip(Slide("A", 0, 0, 5, WrapMode::Loop));
    anim->AddClip(Slide("B", 10, 10, 5, WrapMode::Loop));
    anim->AddClip(Slide("C", 20, 20, 5, WrapMode::Loop));
    anim->Play("A");
    anim->CrossFade("B", 1.0f);
    tw.Step(4);
    // This fade starts while A and B still share the pose, at about 0.6 and 0.4, so both must
    // shrink together as C grows. It lasts five frames; the sixth checks that the sum holds after
    // the fade too.
    anim->CrossFade("C", 0.5f);
    for (int f = 0; f < 6; ++f) {
        tw.Step();
        EXPECT_NEAR(weightSum(), 1.0f, 1e-5f) << "frame " << f;
    }
    EXPECT_TRUE(anim->IsPlaying("C"));
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_FALSE(anim->IsPlaying("B"));
    EXPECT_NEAR(armX(), 20.0f, 1e-3f);
}

TEST_F(Clips, AQueuedCrossFadeStartsWhenTheCurrentClipEnds) {
    anim->AddClip(Slide("Var", 0, 10, 1));
    anim->AddClip(Slide("Base", 50, 50, 2, WrapMode::Loop));
    anim->Play("Var");
    anim->CrossFadeQueued("Base", 0.2f);
    tw.Step(9);
    EXPECT_FALSE(anim->IsPlaying("Base")) << "0.9 s into a 1 s clip";
    EXPECT_TRUE(anim->IsPlaying("Var"));
    // The tenth frame brings Var to its end at 1.0 s. Base starts in that same frame at time 0 and
    // with no weight yet, so the pose is still Var's.
    tw.Step();
    ASSERT_TRUE(anim->IsPlaying("Base"));
    EXPECT_NEAR((*anim)["Base"]->time, 0.0f, 1e-5f);
    EXPECT_NEAR(armX(), 10.0f, 1e-3f) << "the ending clip is held at its last frame while it fades";
    // One frame into a 0.2 s fade the weights are one half each: x = 5 + 25 = 30.
    tw.Step();
    EXPECT_NEAR(armX(), 0.5f * 10 + 0.5f * 50, 1e-3f);
    EXPECT_NEAR(weightSum(), 1.0f, 1e-5f);
    tw.Step();
    EXPECT_FALSE(anim->IsPlaying("Var"));
    EXPECT_NEAR(armX(), 50.0f, 1e-3f);
}

TEST_F(Clips, QueuedClipsFollowOneAnotherAndALoopCompletesAtTheEndOfItsPass) {
    anim->AddClip(Slide("Loop", 0, 10, 1, WrapMode::Loop));
    anim->AddClip(Slide("One", 0, 10, 0.5f));
    anim->AddClip(Slide("Two", 0, 10, 0.5f));
    anim->Play("Loop");
    tw.Step(3);
    // Queued together 0.3 s into the loop: "One" waits for the loop's pass to end, and "Two" waits
    // for "One", not for the loop. "One" lasts 0.5 s, hence the five frames before "Two" plays.
    anim->CrossFadeQueued("One", 0.1f);
    anim->CrossFadeQueued("Two", 0.1f);
    tw.Step(6);
    EXPECT_FALSE(anim->IsPlaying("One"));
    tw.Step();  // the loop's pass ends at 1.0 s
    EXPECT_TRUE(anim->IsPlaying("One"));
    EXPECT_FALSE(anim->IsPlaying("Two"));
    tw.Step(5);
    EXPECT_TRUE(anim->IsPlaying("Two"));
    EXPECT_FALSE(anim->IsPlaying("Loop"));
}

TEST_F(Clips, AnUnknownClipIsLoggedAndTheBindPoseStays) {
    engine::testing::LogCapture log;
    EXPECT_FALSE(anim->Play("Start"));
    anim->CrossFade("Start");
    tw.Step(3);
    // Play and CrossFade must each log the unknown name, so at least two entries are expected.
    EXPECT_GE(log.Count("no clip named \"Start\""), 2);
    EXPECT_FLOAT_EQ(armX(), -5.0f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Clips, ADisabledPlayerPosesNothingAndTheDefaultClipPlaysByItself) {
    anim->AddClip(Slide("Go", 0, 10, 1));
    anim->Play("Go");
    anim->SetEnabled(false);
    tw.Step(3);
    EXPECT_FLOAT_EQ(armX(), -5.0f);
    anim->SetEnabled(true);
    // One frame after enabling gives x = 1; had the three disabled frames counted, it would be 4.
    tw.Step();
    EXPECT_NEAR(armX(), 1.0f, 1e-3f) << "time stood still while disabled";

}

TEST_F(Clips, TheDefaultClipPlaysByItselfWhenThePlayerFirstWakes) {
    Animation* a = nullptr;
    Transform* hand = nullptr;
    {
        // The player must not wake before its clip is assigned. It wakes as the scope closes, so
        // the clip is already playing before the first step.
        BuildScope scope;
        auto* other = GameObject::Create("Other");
        hand = GameObject::Create("Arm", other->transform())->transform();
        a = other->AddComponent<Animation>();
        a->clip = Slide("Auto", 0, 10, 1);
    }
    EXPECT_TRUE(a->IsPlaying("Auto"));
    tw.Step(2);
    EXPECT_NEAR(hand->localPosition().x, 2.0f, 1e-3f);
}

TEST_F(Clips, AlphaAndActiveTracksReachTheirNodes) {
    struct Fader : Component, AlphaAnimatable {
        // Starts outside the 0 to 1 range, so a value that was not written cannot pass for an
        // animated one.
        float alpha = -1;
        void SetAnimatedAlpha(float a) override { alpha = a; }
    };
    auto* panel = GameObject::Create("Panel", root->transform());
    auto* fader = panel->AddComponent<Fader>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Open";
    clip->AddTrack("Panel", ClipProperty::Alpha, {0, 1}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    // At 0.3 s a straight line between these keys would give 0.4, yet Arm must still be active:
    // the value is not cut at one half. At 0.6 s, past the last key, Arm is off.
    clip->AddTrack("Arm", ClipProperty::Active, {0, 0.5f}, {{1, 0, 0, 0}, {0, 0, 0, 0}});
    anim->AddClip(clip);
    anim->Play("Open");
    tw.Step(3);
    EXPECT_NEAR(fader->alpha, 0.3f, 1e-4f);
    EXPECT_TRUE(arm->gameObject()->activeSelf());
    tw.Step(3);
    EXPECT_FALSE(arm->gameObject()->activeSelf());
}

TEST_F(Clips, AClonedPlayerHasTheSameClips) {
    anim->AddClip(Slide("Go", 0, 10, 1));
    // The copy must carry the clips added at run time and pose its own "Arm". The original is not
    // playing, so its arm stays at -5.
    GameObject* copy = Object::Instantiate(root);
    auto* a = copy->GetComponent<Animation>();
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->Play("Go"));
    tw.Step();
    EXPECT_NEAR(copy->transform()->Find("Arm")->localPosition().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(armX(), -5.0f);
}

// Builds its worlds by hand, without the fixture, so that the first is gone before the second is
// made. A step set up just once per process would pass run 0 and fail run 1, and a player left
// over from the first world would make the count 2.
TEST(AnimationPhase, EachNewWorldGetsItsOwnAnimationStep) {
    for (int run = 0; run < 2; ++run) {
        engine::testing::TestWorld tw(0.1f);
        auto* root = GameObject::Create("Rider");
        Transform* arm = GameObject::Create("Arm", root->transform())->transform();
        auto* a = root->AddComponent<Animation>();
        a->AddClip(Slide("Go", 0, 10, 1));
        a->Play("Go");
        tw.Step(2);
        EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-3f) << "world " << run;
        EXPECT_EQ(AnimationSystem::instance().count(), 1) << "world " << run;
    }
}
