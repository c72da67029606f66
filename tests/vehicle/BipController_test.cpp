/*
 * Blends whole-body poses on a set of dummy bones and compares the local positions and rotations
 * that come out. Motions with predictable values are set as bases, a frame is picked by ratio, and
 * a mix then writes the result to the bones, with offsets laid on top. Other cases start from a
 * captured pose or add offsets straight onto the current one. Too few bones, no base motion and a
 * motion without frames must leave the pose alone and log just once.
 */
#include "vehicle/BipController.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

using Motion = BipManager::BipMotion;

// Every bone of every frame at `position`, turned `yaw` degrees plus the frame number about y.
std::shared_ptr<Motion> Flat(const std::string& name, int frames, Vector3 position, float yaw) {
    // Frame and bone values can be worked out by hand: with position (4, 0, 0) and yaw 40, frame 2
    // holds (4, 0, 2) and 42 degrees on every bone.
    auto m = std::make_shared<Motion>(name, frames);
    for (int f = 0; f < frames; ++f)
        for (auto& d : m->bipFrames[static_cast<size_t>(f)].bipDatas)
            d = BipManager::BipData(position + Vector3(0, 0, static_cast<float>(f)), Quaternion::Euler(0, yaw + static_cast<float>(f), 0));
    return m;
}

// Builds a model whose bones are all direct children of the root, each at (0, 10, 0). That start
// value is what the tests look for when a bone must not have been touched.
class Blender : public ::testing::Test {
protected:
    void Build(int count) {
        root = GameObject::Create("Model");
        for (int i = 0; i < count; ++i) {
            auto* bone = GameObject::Create("Bip " + std::to_string(i), root->transform());
            bone->transform()->SetLocalPosition({0, 10, 0});
        }
        // Bones are picked by name prefix, so the root named "Model" stays out of the list and
        // index i is the bone "Bip i".
        bip.Initialize(root->transform(), "Bip");
    }
    Transform* bone(int i) { return bip.bips[static_cast<size_t>(i)].get(); }
    // Declared first, so it is constructed before and destroyed after the controller that points
    // into its scene.
    engine::testing::TestWorld tw;
    GameObject* root = nullptr;
    BipController bip;
};

}  // namespace

TEST_F(Blender, AnUnchangedFrameRatioKeepsTheStoredFrame) {
    Build(BipManager::BIP_SIZE);
    bip.SetBaseMotion(Flat("Long", 30, {}, 0));
    bip.SetBaseMotionFrameRatio(0.5f);
    // The ratio spans the frame indices 0 to 29: 0.5 x 29 = 14.5, cut to 14.
    EXPECT_EQ(bip.baseMotionFrame(), 14);
    bip.SetBaseMotion(Flat("Short", 10, {}, 0));
    bip.SetBaseMotionFrameRatio(0.5f);
    EXPECT_EQ(bip.baseMotionFrame(), 14) << "the same ratio is not looked at again";
    // Any different ratio forces a new lookup, now against the ten-frame motion: 0.51 x 9 = 4.59,
    // cut to 4.
    bip.SetBaseMotionFrameRatio(0.51f);
    EXPECT_EQ(bip.baseMotionFrame(), 4);
    EXPECT_FLOAT_EQ(bip.baseMotionFrameRatio(), 0.51f);
}

TEST_F(Blender, MixesTheTwoBasesAtTheFrameAndLaysTheOffsetOnTop) {
    Build(BipManager::BIP_SIZE);
    bip.base1Motion = Flat("Down", 5, {0, 0, 0}, 0);
    bip.base2Motion = Flat("Ride", 5, {4, 0, 0}, 40);
    bip.SetBaseMotionFrameRatio(0.5f);  // frame 2
    // A quarter of the way from x = 0 to x = 4 gives the x of 1 expected below; both bases have z
    // = 2 at this frame.
    bip.base1ToBase2CrossFadeRatio = 0.25f;
    bip.offsetMotion.bipDatas[3].position = {0, 1, 0};
    bip.offsetMotion.bipDatas[3].SetEulerAngles({0, 0, 30});

    bip.MixMotion(1.0f);
    Quaternion base = Quaternion::Lerp(Quaternion::Euler(0, 2, 0), Quaternion::Euler(0, 42, 0), 0.25f);
    EXPECT_EQ(bone(0)->localPosition(), Vector3(1, 0, 2));
    EXPECT_EQ(bone(0)->localRotation(), base);
    EXPECT_EQ(bone(3)->localPosition(), Vector3(1, 1, 2));
    EXPECT_EQ(bone(3)->localRotation(), base * Quaternion::Euler(0, 0, 30)) << "the offset turns in the bone's own frame";

    // x and z already match the mix result, so only y moves: half way from 10 to 0 is 5.
    bone(0)->SetLocalPosition({1, 10, 2});
    bip.MixMotion(0.5f);
    EXPECT_EQ(bone(0)->localPosition(), Vector3(1, 5, 2)) << "half way from the current pose";
}

TEST_F(Blender, MixesFromACapturedPoseAndFixesOffsetsOntoTheClipPose) {
    Build(BipManager::BIP_SIZE);
    bip.SetBaseMotion(Flat("Reverse", 3, {2, 0, 0}, 0));
    bip.SetBaseMotionFrameRatio(0);
    bip.MotionCapture(0);  // every bone at (0, 10, 0)
    // Tells the two possible starting points apart: half way from the capture (0, 10, 0) to the
    // clip's (2, 0, 0) is (1, 5, 0), while from here it would be (-3.5, -4.5, -4.5).
    bone(5)->SetLocalPosition({-9, -9, -9});
    bip.MixMotion(bip.capturedMotion, 0, 0.5f);
    EXPECT_EQ(bone(5)->localPosition(), Vector3(1, 5, 0)) << "from the capture, not from the current pose";

    bip.offsetMotion.bipDatas[7].position = {0, 0, 1};
    bip.offsetMotion.bipDatas[7].SetEulerAngles({10, 0, 0});
    bone(7)->SetLocalPosition({1, 1, 1});
    bone(7)->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // The position offset is added in the parent's axes, (1, 1, 1) + (0, 0, 1), even though the
    // bone is turned by 90 degrees; only the rotation offset is applied in the bone's own frame.
    bip.FixMotion();
    EXPECT_EQ(bone(7)->localPosition(), Vector3(1, 1, 2));
    EXPECT_EQ(bone(7)->localRotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(10, 0, 0));
}

TEST_F(Blender, AModelWithFewerThan31BonesIsLoggedOnceAndLeftAlone) {
    Build(20);
    bip.SetBaseMotion(Flat("Ride", 3, {2, 0, 0}, 0));
    bip.offsetMotion.bipDatas[0].position = {0, 1, 0};
    engine::testing::LogCapture log;
    // This form and FixMotion both need the full set of 31 bones; three refused calls in a row
    // share one log entry.
    bip.MixMotion(bip.capturedMotion, 0, 1.0f);
    bip.FixMotion();
    bip.FixMotion();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bone(i)->localPosition(), Vector3(0, 10, 0)) << i;
    EXPECT_EQ(log.Count("20 of 31 bones bound"), 1);
    // The plain mix works on the bones there are.
    bip.MixMotion(1.0f);
    // At full weight the start pose is gone: bone 19 takes the clip's (2, 0, 0), and bone 0 adds
    // its offset of 1 in y.
    EXPECT_EQ(bone(19)->localPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(bone(0)->localPosition(), Vector3(2, 1, 0));
}

TEST_F(Blender, WithoutUsableBaseMotionsTheMixChangesNothing) {
    Build(BipManager::BIP_SIZE);
    engine::testing::LogCapture log;
    bip.MixMotion(1.0f);
    // Covers a second way to have nothing to mix: a base is set but holds no frames. It gets its
    // own message, separate from the one for no base at all.
    bip.SetBaseMotion(std::make_shared<Motion>("Empty", 0));
    bip.SetBaseMotionFrameRatio(0.7f);
    bip.MixMotion(1.0f);
    bip.MixMotion(1.0f);
    for (int i = 0; i < BipManager::BIP_SIZE; ++i) EXPECT_EQ(bone(i)->localPosition(), Vector3(0, 10, 0));
    EXPECT_EQ(log.Count("no base motion set"), 1);
    EXPECT_EQ(log.Count("\"Empty\" has no frames"), 1);
}

TEST_F(Blender, InitializeCollectsAndClears) {
    Build(BipManager::BIP_SIZE);
    bip.SetBaseMotion(Flat("Ride", 30, {}, 0));
    // Moves frame and ratio away from zero, so the checks after the second Initialize can show a
    // reset.
    bip.SetBaseMotionFrameRatio(1);
    bip.base1ToBase2CrossFadeRatio = 1;
    bip.Initialize(root->transform(), "Bip");
    // Collecting again replaces the list; appending would give 62.
    EXPECT_EQ(bip.bips.size(), 31u);
    EXPECT_FALSE(bip.base1Motion);
    EXPECT_FALSE(bip.base2Motion);
    EXPECT_EQ(bip.baseMotionFrame(), 0);
    EXPECT_EQ(bip.baseMotionFrameRatio(), 0.0f);
    EXPECT_EQ(bip.base1ToBase2CrossFadeRatio, 0.0f);
}
