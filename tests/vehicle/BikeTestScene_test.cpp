// The developer scene: a bike on the loop, driven with the arrow keys.
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

namespace {

// One run takes the bike from rest to speed, through a steering tap and back to rest, so each
// stage starts from the state the last one left.
TEST(BikeTestSceneTest, ArrowKeysDriveTheBikeAlongTheLoop) {
    engine::testing::TestWorld tw;
    content::RegisterAudioControllerTemplate();
    BikeTestScene::Register();
    engine::SceneManager::LoadScene(BikeTestScene::SCENE_NAME);
    tw.Step(2);
    auto* bike = engine::FindObjectOfType<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(bike->play);
    ASSERT_TRUE(bike->model);
    EXPECT_TRUE(bike->accelerationBrakeHandleEnable);
    EXPECT_EQ(bike->wheelOnGround, 3);
    EXPECT_NEAR(bike->model->root->position().y, 0.0f, 1e-4f) << "on the road";
    // The start position is kept because the distance check below is relative: the root must gain
    // more than 30 along z, wherever the scene placed the bike.
    const float z0 = bike->model->root->position().z;

    engine::ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    tw.StepSeconds(4);
    EXPECT_GT(bike->speed.now, 50);
    EXPECT_GT(bike->gearPosition, 1);
    const engine::Vector3 root = bike->model->root->position();
    EXPECT_GT(root.z - z0, 30);
    EXPECT_LT((bike->model->render->position() - root).magnitude(), 0.01f) << "the visible model follows";

    // Up is let go before the other keys go down, so throttle and brake are not held together.
    engine::ScriptedInput::KeyUp(engine::KeyCode::UpArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::LeftArrow);
    tw.Step(2);
    EXPECT_EQ(bike->handle.target, -1);
    // Left must be released before the braking phase, or the closing check for a centred handle
    // target of 0 would not hold.
    engine::ScriptedInput::KeyUp(engine::KeyCode::LeftArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::DownArrow);
    tw.StepSeconds(6);
    EXPECT_EQ(bike->speed.now, 0);
    EXPECT_EQ(bike->handle.target, 0);
}

}  // namespace
