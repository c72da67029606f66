/*
 * Samples two animation clips on a bone chain and checks the motion recorded from them. The base
 * clip supplies the pose under the capture clip, which is sampled at evenly spaced times from
 * start to end. Each track moves a different bone, so the result shows which clip drove which
 * value. Without a capture clip no motion comes back and the reason is logged.
 */
#include "vehicle/BipExportManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

TEST(BipExportManagerCapture, RecordsTheCaptureClipOverTheBaseAtEvenlySpacedFrames) {
    engine::testing::TestWorld tw;
    auto* player = GameObject::Create("Sub Root");
    auto* root = GameObject::Create("Bip", player->transform());
    engine::Transform* parent = root->transform();
    std::vector<engine::Transform*> bones{parent};
    for (int i = 1; i < BipManager::BIP_SIZE; ++i) {
        parent = GameObject::Create("Bip " + std::to_string(i), parent)->transform();
        bones.push_back(parent);
    }
    // The base lifts the root; the capture slides the last bone from 0 to 3 over 3 s.
    auto base = std::make_shared<engine::AnimationClip>();
    // Two different heights tell where the base is sampled: y stays 1 in all recorded frames, so
    // the later key at 9 is not reached.
    base->AddTrack("Bip", engine::ClipProperty::LocalPosition, {0, 1}, {{0, 1, 0, 0}, {0, 9, 0, 0}});
    auto capture = std::make_shared<engine::AnimationClip>();
    // A track names its bone by the path below the object that carries the exporter, so the
    // deepest bone needs the whole chain: "Bip/Bip 1/Bip 2" and so on to "Bip 30".
    std::string last = "Bip";
    for (int i = 1; i < BipManager::BIP_SIZE; ++i) last += "/Bip " + std::to_string(i);
    capture->AddTrack(last, engine::ClipProperty::LocalPosition, {0, 3}, {{0, 0, 0, 0}, {3, 0, 0, 0}});

    auto* exporter = player->AddComponent<BipExportManager>();
    exporter->bipRoot = root->transform();
    exporter->baseAnimationClip = base;
    exporter->captureAnimationClip = capture;
    // Four frames over 3 s leave three gaps of 1 s, so the samples fall at 0, 1, 2 and 3 s and x
    // equals the frame number.
    exporter->captureFrameCount = 4;
    auto motion = exporter->Capture("Slide");
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->name, "Slide");
    ASSERT_EQ(motion->frameCount(), 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(motion->bipFrames[f].bipDatas[30].position, Vector3(static_cast<float>(f), 0, 0)) << f;
        EXPECT_EQ(motion->bipFrames[f].bipDatas[0].position, Vector3(0, 1, 0)) << "the base's first frame";
    }

    engine::testing::LogCapture log;
    exporter->captureAnimationClip = nullptr;
    EXPECT_FALSE(exporter->Capture("None"));
    EXPECT_TRUE(log.Contains("None: needs a bone root"));
}
