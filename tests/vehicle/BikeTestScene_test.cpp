// The developer scene: a bike on the loop, ridden with the player's control scheme (the on-screen
// buttons by default, held by the arrow keys on a desktop).
#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTestScene.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "vehicle/ButtonController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/UserInputController.h"

#include <gtest/gtest.h>

namespace {

void LoadBikeTest(engine::testing::TestWorld& tw) {
    content::RegisterAudioControllerTemplate();
    BikeTestScene::Register();
    engine::SceneManager::LoadScene(BikeTestScene::SCENE_NAME);
    tw.Step(2);
}

TEST(BikeTestSceneTest, TheArrowKeysHoldTheOnScreenButtonsAndRideTheBikeAlongTheLoop) {
    engine::testing::TestWorld tw;
    LoadBikeTest(tw);
    auto* bike = engine::FindObjectOfType<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(bike->play);
    ASSERT_TRUE(bike->model);
    EXPECT_TRUE(bike->accelerationBrakeHandleEnable);
    EXPECT_EQ(bike->wheelOnGround, 3);
    EXPECT_NEAR(bike->model->root->position().y, 0.0f, 1e-4f) << "on the road";
    const float z0 = bike->model->root->position().z;

    engine::ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    tw.StepSeconds(4);
    EXPECT_GT(bike->speed.now, 50);
    EXPECT_GT(bike->gearPosition, 1);
    const engine::Vector3 root = bike->model->root->position();
    EXPECT_GT(root.z - z0, 30);
    EXPECT_LT((bike->model->render->position() - root).magnitude(), 0.01f) << "the visible model follows";

    engine::ScriptedInput::KeyUp(engine::KeyCode::UpArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::LeftArrow);
    tw.Step(2);
    EXPECT_EQ(bike->handle.target, -1);
    engine::ScriptedInput::KeyUp(engine::KeyCode::LeftArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::DownArrow);
    tw.Step(2);
    auto* brake = engine::GameObject::Find("buttonBrake");
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(brake->GetComponent<ButtonController>()->currentState(), engine::Selectable::State::Pressed);
    // The brake button brakes hard only down to 70 % of the speed it was pressed at.
    tw.StepSeconds(20);
    EXPECT_EQ(bike->speed.now, 0);
    EXPECT_EQ(bike->handle.target, 0);
}

TEST(BikeTestSceneTest, TheNumberKeysSwitchTheSchemeAndMMirrorsIt) {
    engine::testing::TestWorld tw;
    LoadBikeTest(tw);
    EXPECT_NE(engine::GameObject::Find("buttonLeft"), nullptr) << "the button scheme by default";
    auto* bike = engine::FindObjectOfType<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    engine::ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    tw.StepSeconds(2);
    engine::ScriptedInput::KeyUp(engine::KeyCode::UpArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::Alpha4);
    tw.Step(2);
    engine::ScriptedInput::KeyUp(engine::KeyCode::Alpha4);
    engine::ScriptedInput::KeyDown(engine::KeyCode::M);
    tw.Step(2);
    engine::ScriptedInput::KeyUp(engine::KeyCode::M);
    tw.Step();
    EXPECT_EQ(GameSetting::instance()->controller, GameSetting::Controller::Accelerometer1);
    EXPECT_TRUE(GameSetting::instance()->controllerReverse);
    EXPECT_EQ(engine::GameObject::Find("buttonLeft"), nullptr);
    EXPECT_NE(engine::GameObject::Find("buttonAcclerator"), nullptr);
    auto drivers = engine::FindObjectsOfType<UserInputController>();
    ASSERT_EQ(drivers.size(), 1u) << "the old driver went";
    // Mirrored tilt 1: the accelerator button brakes, the brake button accelerates.
    ASSERT_GT(bike->speed.now, 10);
    engine::ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    tw.Step(3);
    EXPECT_EQ(bike->brake(), 1.0f);
    EXPECT_EQ(bike->accelerator(), 0.0f);
    engine::ScriptedInput::KeyUp(engine::KeyCode::UpArrow);
    engine::ScriptedInput::KeyDown(engine::KeyCode::DownArrow);
    tw.Step(3);
    EXPECT_EQ(bike->accelerator(), 1.0f);
    EXPECT_EQ(bike->brake(), 0.0f);
}

}  // namespace
