// The small scene behaviours over a few frames, and the canvas-rectangle helpers.
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/RectTransformExtensions.h"
#include "foundation/SceneBehaviours.h"
#include "foundation/Yielder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A component set up before it wakes, as a designer's values are.
template <class T, class F>
T* Make(const char* name, F setup, engine::Vector3 euler = {}) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetEulerAngles(euler);
    T* c = go->template AddComponent<T>();
    setup(*c);
    go->SetActive(true);
    return c;
}

TEST(Rotator, TurnsItsAxisTimesSpeedPerSecondAboutItsOwnAxes) {
    engine::testing::TestWorld world(0.01f);
    auto* rotator = Make<Rotator>("Spinner", [](Rotator& r) { r.speed = 90; r.axis = {0, 1, 0}; }, {0, 0, 90});
    // The product is taken when the component wakes; a later change of speed does nothing.
    auto* late = Make<Rotator>("Late", [](Rotator& r) { r.speed = 90; r.axis = {0, 1, 0}; });
    late->speed = 0;
    world.StepSeconds(0.5f);
    // Its own up axis points along world -x after the 90-degree roll; turning about it keeps it there
    // and swings its forward axis 45 degrees out of the horizontal plane.
    engine::Transform* t = rotator->transform();
    EXPECT_NEAR(t->up().x, -1, 1e-3);
    EXPECT_NEAR(std::fabs(t->forward().y), std::sin(45.0f * 3.14159265f / 180), 2e-2);
    EXPECT_NEAR(late->transform()->forward().x, std::sin(45.0f * 3.14159265f / 180), 2e-2);
}

TEST(Scaler, PulsesHoldsTheEndWhenClampedAndPausesAfterItsGroup) {
    engine::testing::TestWorld world(0.1f);
    auto* scaler = Make<Scaler>("Pulse", [](Scaler& s) { s.speed = 1; s.animationLength = 2; s.delay = 1; });
    engine::GameObject* go = scaler->gameObject();
    world.Step(16);  // tau from 1.5 to 3 (the end holds from 1 to 3)
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 1e-4);
    world.Step(29);  // tau past 4: the pulse ended at the rest scale and the pause runs
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4);
}

TEST(Scaler, ThreePulsesBackToBackBeforeEachPauseAndZeroOnlyPauses) {
    struct Case {
        int every;
        // Scale after 2.5 s with 1 s pulses (length 0.5, speed 1): the third pulse at its peak, which is
        // 0.5 of the way to the end scale since the ping-pong only reaches the animation length.
        float expectedAt;
    };
    for (const Case c : {Case{3, 1.1f}, Case{0, 1.0f}}) {
        engine::testing::TestWorld world(0.05f);
        auto* scaler = Make<Scaler>("Pulse", [&](Scaler& s) {
            s.speed = 1;
            s.animationLength = 0.5f;
            s.delayEveryIntervals = c.every;
        });
        engine::GameObject* go = scaler->gameObject();
        world.StepSeconds(2.5f);
        EXPECT_NEAR(go->transform()->localScale().x, c.expectedAt, 0.05f) << c.every;
    }
}

TEST(ViewRotate, OrbitsTheTargetsLocalPosition) {
    engine::testing::TestWorld world(0.01f);
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    auto* target = engine::GameObject::Create("Target", parent->transform());
    target->transform()->SetLocalPosition({0, 0, 0});
    auto* view = Make<ViewRotate>("Viewer", [&](ViewRotate& v) {
        v.rotateAround = true;
        v.rotateAroundTarget = target->transform();
        v.angle = 90;
        v.transform()->SetPosition({5, 0, 0});
    });
    engine::GameObject* go = view->gameObject();
    world.StepSeconds(1.0f);
    // The orbit is about the target's local position (the origin), not its world position.
    EXPECT_NEAR(go->transform()->position().magnitude(), 5, 1e-3);
    EXPECT_NEAR(go->transform()->position().z, -5, 0.1f);
}

TEST(RectTransformExtensions, ViewportPositionsAndVisibility) {
    engine::testing::TestWorld world;
    auto* canvas = engine::UIFactory::NewCanvas("Canvas");
    auto* rect = engine::UIFactory::NewNode("Map", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {200, 100}));
    const engine::Vector3 p = RectTransformExtensions::ViewportToRectTransformPosition(rect, {0.5f, 0.5f, 0});
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_FLOAT_EQ(p.z, 0);
    world.Step();
    EXPECT_TRUE(RectTransformExtensions::IsFullyVisibleFrom(rect));
    auto* off = engine::UIFactory::NewNode("Half", canvas->transform(), engine::UIPlace::At({1, 0.5f}, {}, {200, 100}));
    world.Step();
    EXPECT_TRUE(RectTransformExtensions::IsVisibleFrom(off));
    EXPECT_FALSE(RectTransformExtensions::IsFullyVisibleFrom(off));
    rect->gameObject()->SetActive(false);
    EXPECT_FALSE(RectTransformExtensions::IsVisibleFrom(rect));
    auto* inner = engine::UIFactory::NewNode("Inner", off->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {20, 20}));
    world.Step();
    EXPECT_TRUE(RectTransformExtensions::IsElementFullyView(off, inner));
    EXPECT_FALSE(RectTransformExtensions::IsElementFullyView(inner, off));
}

}  // namespace

namespace {

TEST(SimplePathControl, PrimaryButtonPausesAndPlaysSecondaryStartsOver) {
    engine::testing::TestWorld world(0.1f);
    auto* go = engine::GameObject::Create("Path");
    go->SetActive(false);
    auto* path = go->AddComponent<engine::CameraPathAnimator>();
    auto* camera = engine::GameObject::Create("Camera")->transform();
    path->animationObject = camera;
    path->pathTime = 4;
    path->points = {{{0, 0, 0}}, {{0, 0, 40}}};
    auto* control = go->AddComponent<SimplePathControl>();
    go->SetActive(true);
    world.Step(1);
    ASSERT_EQ(control->animator.get(), path);
    auto click = [&](int button) {
        engine::ScriptedInput::MouseDown({10, 10}, button);
        world.Step(1);
        engine::ScriptedInput::MouseUp({10, 10}, button);
        world.Step(1);
    };

    click(0);  // not playing: plays
    ASSERT_TRUE(path->isPlaying());
    world.StepSeconds(1);
    click(0);  // playing: pauses where it is
    EXPECT_FALSE(path->isPlaying());
    const float held = camera->position().z;
    EXPECT_GT(held, 5);
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(camera->position().z, held);
    click(0);  // plays on from there, not from the start
    EXPECT_TRUE(path->isPlaying());
    EXPECT_GE(camera->position().z, held);

    click(1);  // back to the start, still playing
    EXPECT_TRUE(path->isPlaying());
    EXPECT_LT(camera->position().z, 3);
    click(0);
    ASSERT_FALSE(path->isPlaying());
    click(1);  // paused: starts over and plays
    EXPECT_TRUE(path->isPlaying());
    EXPECT_LT(camera->position().z, 3);
}

}  // namespace
