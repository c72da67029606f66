// The camera flight: through every key point, in the animator's space, in its path time.
#include "engine/camerapath/CameraPathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(CameraPathAnimator, FliesThroughItsPointsInThePathTimeThenStops) {
    engine::testing::TestWorld world;
    auto* go = engine::GameObject::Create("Path");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
    auto* path = go->AddComponent<engine::CameraPathAnimator>();
    auto* camera = engine::GameObject::Create("Camera")->transform();
    path->animationObject = camera;
    path->pathTime = 1;
    path->points = {{{0, 0, 0}}, {{0, 0, 5}}, {{0, 0, 10}}};
    path->Play();
    EXPECT_NEAR((camera->position() - Vector3(10, 0, 0)).magnitude(), 0, 1e-4);
    world.StepSeconds(0.5f);
    // Half way is the middle point; the path's z runs along the world's x after the turn.
    EXPECT_NEAR(camera->position().x, 15, 0.5f);
    EXPECT_TRUE(path->isPlaying());
    world.StepSeconds(0.6f);
    EXPECT_FALSE(path->isPlaying());
    EXPECT_NEAR((camera->position() - Vector3(20, 0, 0)).magnitude(), 0, 1e-3);
    path->Stop();
}

TEST(CameraPathAnimator, OnePointOrNoneIsHeld) {
    engine::CameraPathAnimator::Point p;
    engine::testing::TestWorld world;
    auto* path = engine::GameObject::Create("Path")->AddComponent<engine::CameraPathAnimator>();
    EXPECT_EQ(path->Sample(0.5f).position, Vector3(0, 0, 0));
    path->points = {{{1, 2, 3}}};
    EXPECT_EQ(path->Sample(0.7f).position, Vector3(1, 2, 3));
    path->Play();  // no target: nothing to move, nothing to break
    world.Step(2);
}

}  // namespace
