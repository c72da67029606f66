/*
 * Plays named animations on a track of a SkeletonAnimation and checks the pose along with when
 * completion callbacks fire. The fixture offers one 1 s clip, "open", that lifts Lid from y = 0 to
 * 10, stepped at 0.05 s a frame. SetAnimation returns the entry on which a test sets the speed or
 * adds a callback before stepping.
 */
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Skeleton : public ::testing::Test {
protected:
    Skeleton() : tw(0.05f) {
        auto* chest = GameObject::Create("Chest");
        lid = GameObject::Create("Lid", chest->transform())->transform();
        auto open = std::make_shared<AnimationClip>();
        open->name = "open";
        open->AddTrack("Lid", ClipProperty::LocalPosition, {0, 1}, {{0, 0, 0, 0}, {0, 10, 0, 0}});
        skeleton = chest->AddComponent<SkeletonAnimation>();
        skeleton->animations = {open};
    }
    engine::testing::TestWorld tw;
    Transform* lid;
    SkeletonAnimation* skeleton;
};

TEST_F(Skeleton, AnEntryPlaysAtItsTimeScaleAndCompletesOnceAtItsEnd) {
    int completions = 0;
    auto entry = skeleton->SetAnimation(0, "open", false);
    entry->timeScale = 0.5f;
    entry->AddComplete([&](SkeletonTrackEntry&) { ++completions; });
    tw.Step(10);  // 0.5 s at half speed: a quarter of the clip
    EXPECT_NEAR(lid->localPosition().y, 2.5f, 1e-3f);
    EXPECT_EQ(completions, 0);
    // Fifty frames in all are 2.5 s, or 1.25 s of clip time at half speed. The end was passed ten
    // frames earlier, so a callback that repeated would show here.
    tw.Step(40);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(entry->complete());
    EXPECT_NEAR(lid->localPosition().y, 10, 1e-3f);  // held at the end
    EXPECT_EQ(skeleton->GetCurrent(0), entry);
}

TEST_F(Skeleton, AMissingAnimationCompletesOnTheNextTickSoAChainGoesOn) {
    std::vector<std::string> done;
    auto first = skeleton->SetAnimation(0, "no such", false);
    first->AddComplete([&](SkeletonTrackEntry& e) {
        done.push_back(e.animation());
        // Puts a new entry on the same track from inside the old one's callback, so the track must
        // cope with being replaced while it reports completion.
        skeleton->SetAnimation(0, "open", false)->AddComplete([&](SkeletonTrackEntry& f) { done.push_back(f.animation()); });
    });
    tw.Step();
    ASSERT_EQ(done.size(), 1u);
    tw.Step(25);
    EXPECT_EQ(done, (std::vector<std::string>{"no such", "open"}));
}

TEST_F(Skeleton, ALoopingEntryCompletesEachPassAndAReplacedOneNever) {
    int passes = 0, replaced = 0;
    skeleton->SetAnimation(0, "open", false)->AddComplete([&](SkeletonTrackEntry&) { ++replaced; });
    // 0.25 s in, well before the first entry's end, so its replacement must drop it without
    // calling it complete.
    tw.Step(5);
    skeleton->SetAnimation(0, "open", true)->AddComplete([&](SkeletonTrackEntry&) { ++passes; });
    tw.Step(50);  // 2.5 s: two whole passes
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(replaced, 0);
}

}  // namespace
