/*
 * Covers the basic motion operations: picking a frame by number or ratio, posing bones, playing
 * frame by frame, capturing and cross-fading. The test motions encode frame and bone number in the
 * position, so a bone's local position shows which frame it holds or how far it is between two.
 * The pose stays on the bones between calls, and several checks rely on what the previous call
 * left there. A motion without frames must count as finished and change nothing.
 */
#include "vehicle/BipController.h"
#include "vehicle/BipManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// A motion whose frame f puts bone b at (f, b, 0) and turns it f degrees about y.
BipManager::BipMotion Counting(const std::string& name, int frames) {
    // Frame 2 of bone 5 is (2, 5, 0): x gives the frame and y the bone, so a blend half way
    // between frames 2 and 4 reads as x = 3.
    BipManager::BipMotion m(name, frames);
    for (int f = 0; f < frames; ++f)
        for (int b = 0; b < BipManager::BIP_SIZE; ++b)
            m.bipFrames[f].bipDatas[b] = BipManager::BipData(Vector3(static_cast<float>(f), static_cast<float>(b), 0),
                                                             Quaternion::Euler(0, static_cast<float>(f), 0));
    return m;
}

class Bones : public ::testing::Test {
protected:
    // `count` bones "Bip 0".."Bip n-1" in a chain, with a part that is not a bone on each.
    void Build(int count) {
        root = GameObject::Create("Model");
        Transform* parent = root->transform();
        for (int i = 0; i < count; ++i) {
            auto* bone = GameObject::Create("Bip " + std::to_string(i), parent);
            GameObject::Create("Part " + std::to_string(i), bone->transform());
            // No frame of the counting motions holds a negative value, so this start pose marks a
            // bone that was never written.
            bone->transform()->SetLocalPosition({-1, -1, -1});
            parent = bone->transform();
        }
        manager.SetCollectBips(root->transform(), "Bip");
    }
    // Local positions are compared, so the chain of parents does not add up in the values.
    Vector3 pos(int i) const { return manager.bips[static_cast<size_t>(i)]->localPosition(); }
    engine::testing::TestWorld tw;
    GameObject* root = nullptr;
    BipController manager;
};

}  // namespace

TEST(BipManagerFrames, FrameByRatioAndFrameChecks) {
    BipManager m;
    BipManager::BipMotion thirty("Thirty", 30), one("One", 1);
    struct Ratio {
        const BipManager::BipMotion* motion;
        float ratio;
        int frame;
    } ratios[] = {{&thirty, 1, 29}, {&thirty, 0.5f, 14}, {&thirty, -3, 0}, {&thirty, 7, 29}, {&one, 0.7f, 0}};
    // The ratio is held to 0..1, multiplied by the last index and cut: 0.5 x 29 = 14.5 gives 14,
    // -3 gives 0 and 7 gives 29. With a single frame the answer is 0 at any ratio.
    for (auto& r : ratios) EXPECT_EQ(m.GetFrameByRatio(*r.motion, r.ratio), r.frame) << r.ratio;
    struct Check {
        int frame, clamped;
        bool atEnd;
    } checks[] = {{40, 29, true}, {29, 29, true}, {28, 28, false}, {5, 5, false}, {-2, 0, false}};
    for (auto& c : checks) {
        // CheckFrame writes the clamped frame back through its argument, so it works on a copy and
        // the table stays as it is.
        int f = c.frame;
        EXPECT_EQ(m.CheckFrame(thirty, f), c.atEnd) << c.frame;
        EXPECT_EQ(f, c.clamped) << c.frame;
    }
}

TEST(BipManagerFrames, EulerWritesSkipUnchangedAnglesAndCacheThemIn0To360) {
    BipManager::BipData d(Vector3(1, 2, 3), Quaternion::Euler(-10, 20, 0));
    // Angles are reported in 0 to 360, so the -10 passed in comes back as 350.
    EXPECT_NEAR(d.eulerAngles().x, 350.0f, 1e-3f);
    EXPECT_NEAR(d.eulerAngles().y, 20.0f, 1e-3f);
    BipManager::BipData zero;
    EXPECT_EQ(zero.position, Vector3::zero());
    EXPECT_EQ(zero.rotation, Quaternion::identity());

    d.rotation = Quaternion::identity();  // tells a rebuild from a skip
    d.SetEulerAngles(d.eulerAngles());
    EXPECT_EQ(d.rotation, Quaternion::identity()) << "an unchanged write is skipped";
    // The new rotation is built from the cached angles (350, 20) and not from the identity
    // assigned above, which is why x and y reappear.
    d.SetEulerAnglesZ(30);
    EXPECT_EQ(d.rotation, Quaternion::Euler(350, 20, 30));
    d.EulerAngles(0, 0, 45);
    EXPECT_EQ(d.rotation, Quaternion::Euler(0, 0, 45));
}

TEST_F(Bones, CollectsPrefixedBonesInHierarchyOrderInactiveOnesAndTheRootToo) {
    Build(5);
    // Bones 3 and 4 hang below this one, so they are inactive in the hierarchy too and must still
    // be collected.
    manager.bips[2]->gameObject()->SetActive(false);
    auto bones = BipManager::GetCollectBips(manager.bips[0], "Bip");
    ASSERT_EQ(bones.size(), 5u) << "the root itself and the inactive bone are in, the parts are not";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bones[static_cast<size_t>(i)]->gameObject()->name(), "Bip " + std::to_string(i));
    EXPECT_TRUE(BipManager::GetCollectBips(nullptr, "Bip").empty());
}

TEST_F(Bones, MotionPlayMotionAndTheBoneListForms) {
    Build(BipManager::BIP_SIZE);
    auto m = Counting("M", 3);
    // A whole number selects a frame and a float a ratio. The result says whether the last frame
    // was reached: false for 1, true for 2 of three frames.
    EXPECT_FALSE(manager.Motion(m, 1));
    EXPECT_EQ(pos(30), Vector3(1, 30, 0));
    EXPECT_FALSE(manager.Motion(m, 0.99f));  // ratio 0.99 of 3 frames is frame 1, not the last
    EXPECT_EQ(pos(0), Vector3(1, 0, 0));
    EXPECT_TRUE(manager.Motion(m, 2));
    const int some[] = {3, 4};
    // Only the listed bones go to frame 0; bone 5 keeps frame 2 from the call before.
    manager.Motion(m, 0, some);
    EXPECT_EQ(pos(3), Vector3(0, 3, 0));
    EXPECT_EQ(pos(5), Vector3(2, 5, 0));

    int frame = 0, waits = 0;
    manager.SetFrameRate(30);
    // Each call poses the current frame, moves the counter on and returns the wait until the next,
    // so the bones show frame - 1 here. Three frames give three waits, and the fourth call returns
    // nothing and ends the loop.
    while (auto wait = manager.PlayMotion(m, frame)) {
        EXPECT_FLOAT_EQ(wait->seconds, 1.0f / 30.0f);
        EXPECT_EQ(pos(7).x, static_cast<float>(frame - 1));
        ++waits;
    }
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(manager.frameRate(), 30);
}

TEST_F(Bones, CapturesAndCrossFadesBetweenFrames) {
    Build(BipManager::BIP_SIZE);
    auto m = Counting("M", 5);
    manager.Motion(m, 4);
    // The argument is the slot in the captured motion to store into, not a frame of the clip being
    // shown.
    manager.MotionCapture(1);
    EXPECT_EQ(manager.capturedMotion.bipFrames[1].bipDatas[9].position, Vector3(4, 9, 0));
    // A quarter of the way from x = 4 to x = 0 is 3.
    manager.CrossFade(m, 0, 0.25f);  // from the current pose (frame 4) toward frame 0
    EXPECT_EQ(pos(9), Vector3(3, 9, 0));
    EXPECT_EQ(manager.bips[9]->localRotation(), Quaternion::Lerp(Quaternion::Euler(0, 4, 0), Quaternion::identity(), 0.25f));
    // With two frames given, the current pose does not count: half way between 2 and 4 is 3.
    manager.CrossFade(m, 2, m, 4, 0.5f);
    EXPECT_EQ(pos(20), Vector3(3, 20, 0));
    manager.CrossFade(m, 0, m, 4, 7.0f);  // clamped
    EXPECT_EQ(pos(20), Vector3(4, 20, 0));
    const int one[] = {2};
    // Bone 2 goes half way from 0 to 2, while bone 3 is not listed and keeps the 4 of the clamped
    // fade.
    manager.CrossFade(m, 0, m, 2, 0.5f, one);
    EXPECT_EQ(pos(2), Vector3(1, 2, 0));
    EXPECT_EQ(pos(3), Vector3(4, 3, 0));
}

TEST_F(Bones, AMotionWithoutFramesIsLoggedOnceAndChangesNothing) {
    Build(BipManager::BIP_SIZE);
    BipManager::BipMotion empty("Nothing", 0);
    engine::testing::LogCapture log;
    EXPECT_EQ(manager.GetFrameByRatio(empty, 0.5f), 0);
    // Reporting the end at once keeps a caller that plays until the last frame from waiting for
    // one that never comes.
    EXPECT_TRUE(manager.Motion(empty, 0));
    EXPECT_TRUE(manager.Motion(empty, 0.5f));
    manager.CrossFade(empty, 0, 0.5f);
    int frame = 3;
    EXPECT_TRUE(manager.CheckFrame(empty, frame));
    EXPECT_EQ(frame, 0);
    EXPECT_FALSE(manager.PlayMotion(empty, frame));
    for (int i = 0; i < BipManager::BIP_SIZE; ++i) EXPECT_EQ(pos(i), Vector3(-1, -1, -1));
    // Six calls of different kinds met the same empty motion, yet the message is written once.
    EXPECT_EQ(log.Count("\"Nothing\" has no frames"), 1);
}
