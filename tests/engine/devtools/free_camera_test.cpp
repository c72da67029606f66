/*
 * Flies a developer camera with scripted keys and mouse and checks where it ends up. The fixture
 * steps 0.1 s frames, so ten steps make one second and distances follow directly from the speed.
 */
#include "engine/Engine.h"
#include "engine/devtools/FreeCamera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class FreeCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        auto* go = GameObject::Create("dev");
        go->AddComponent<Camera>();
        fly = go->AddComponent<FreeCamera>();
        fly->speed = 10;
        // Lets the new component run one frame before input arrives.
        tw.Step();
    }
    engine::testing::TestWorld tw{0.1f};
    FreeCamera* fly = nullptr;
};

TEST_F(FreeCameraTest, KeysFlyAlongTheViewAndShiftIsFaster) {
    ScriptedInput::KeyDown(KeyCode::W);
    tw.Step(10);  // 1 s at 10 m/s
    EXPECT_NEAR(fly->transform()->position().z, 10, 1e-3f);
    ScriptedInput::KeyDown(KeyCode::LeftShift);
    tw.Step(5);
    // Shift multiplies the speed by four: 0.5 s at 40 m/s adds 20 m to the first 10.
    EXPECT_NEAR(fly->transform()->position().z, 30, 1e-3f);
    ScriptedInput::KeyUp(KeyCode::W);
    ScriptedInput::KeyUp(KeyCode::LeftShift);
    ScriptedInput::KeyDown(KeyCode::E);
    tw.Step(10);
    EXPECT_NEAR(fly->transform()->position().y, 10, 1e-3f);
}

TEST_F(FreeCameraTest, RightDragTurnsAndPitchStopsShortOfStraightDown) {
    ScriptedInput::MouseMove({100, 100});
    ScriptedInput::MouseDown({100, 100}, 1);
    // Delivers the press on its own, so the next frame's movement is purely the drag.
    tw.Step();
    ScriptedInput::MouseMove({550, 100});  // 450 px at 0.2 degrees per pixel
    tw.Step();
    EXPECT_NEAR(fly->transform()->eulerAngles().y, 90, 1e-2f);
    ScriptedInput::KeyDown(KeyCode::W);
    tw.Step(10);
    EXPECT_NEAR(fly->transform()->position().x, 10, 1e-2f);  // now flying along +x
    // 2100 px would turn 420 degrees; the pitch is held at 89.
    ScriptedInput::MouseMove({550, -2000});
    tw.Step();
    EXPECT_NEAR(fly->transform()->eulerAngles().x, 89, 1e-2f);
}

}  // namespace
