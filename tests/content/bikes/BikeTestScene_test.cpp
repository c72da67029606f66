// The developer's bike test loop: the arrow keys ride the bike and the scene's camera follows it
// round the loop.
#include "content/bikes/BikeTestScene.h"

#include "data/GameSetting.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

namespace {

using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector3;

// Holds the up arrow for 7.5 simulated seconds (5 + 1.5 + 1) and the left arrow only for the
// middle 1.5, then compares the bike with its start and with the camera.
TEST(BikeTestScene, TheArrowsRideTheBikeAndTheCameraFollows) {
    engine::testing::TestWorld world;
    Vor::PlayerPrefs::Restart();
    CTime::instance();
    BikeTestScene::Register();
    // Chosen before the scene loads, so the bike starts out with button control.
    GameSetting::instance()->controller = GameSetting::Controller::Button;
    engine::SceneManager::LoadScene(BikeTestScene::SCENE_NAME);
    // A few frames for the scene to come up before the bike and camera are looked up.
    world.Step(3);
    MotorbikeController* bike = engine::FindObjectOfType<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 start = bike->model->render->position();

    ScriptedInput::KeyDown(KeyCode::UpArrow);
    world.StepSeconds(5);
    ScriptedInput::KeyDown(KeyCode::LeftArrow);
    world.StepSeconds(1.5f);
    ScriptedInput::KeyUp(KeyCode::LeftArrow);
    world.StepSeconds(1);
    const Vector3 at = bike->model->render->position();
    // Straight-line distance from the start, not the length of the path ridden.
    EXPECT_GT(Vector3::Distance(at, start), 40.0f) << "the bike rode";
    const Vector3 toBike = at - camera->transform()->position();
    EXPECT_LT(toBike.magnitude(), 14.0f) << "the camera stayed with it";
    // A dot product of 0.95 allows about 18 degrees between the camera's view and the bike.
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), toBike.normalized()), 0.95f) << "looking at it";
    ScriptedInput::KeyUp(KeyCode::UpArrow);
    // Empties the saved store so that later tests do not inherit it.
    Vor::PlayerPrefs::DeleteAll();
}

}  // namespace
