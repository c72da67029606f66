// The engine's notifications as the event monitor logs them: the mouse over a collider through
// the main camera, visibility from the cameras' culling, a camera's rendering, particles hitting
// an object and an animator's step.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "foundation/EventMonitor.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;

// Sets up a camera at its default pose and a monitored cube with a collider ten units ahead of it
// on z. The tests then move the mouse, the camera or particles, step frames and count the lines
// the monitor logged.
class MonitoredScene : public ::testing::Test {
protected:
    // Visibility and the cameras' render notifications come from the draw lists, which a headless
    // run builds only while frames are recorded.
    void SetUp() override {
        engine::RenderSystem::instance().SetRecording(true);
        engine::Screen::Reset();
        auto* camGo = GameObject::Create("Main Camera");
        // Mouse notifications are worked out through the main camera, and this tag is what marks
        // the camera as that one.
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();
        cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Cube");
        cube->transform()->SetPosition(Vector3(0, 0, 10));
        cube->AddComponent<engine::BoxCollider>();
        cube->AddComponent<EventMonitor>();
        world.Step();
        // The first frame already makes the cube visible, which is logged. Clearing here lets the
        // tests count from zero, so a later OnBecameVisible for the cube is a real return to view.
        log.Clear();
    }
    // Recording is a setting of the shared render system, so it has to be switched off again or it
    // would carry over into later tests.
    void TearDown() override { engine::RenderSystem::instance().SetRecording(false); }
    // With the camera looking along z, the ray through the middle of the screen hits the cube at
    // (0, 0, 10).
    Vector2 Centre() const { return Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f); }

    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    engine::Camera* cam = nullptr;
    GameObject* cube = nullptr;
};

// Counts add up from one check to the next until the log is cleared, so each expected number is a
// total and not the count for the last frame.
TEST_F(MonitoredScene, TheMouseOverAColliderEntersPressesDragsReleasesAndLeaves) {
    ScriptedInput::MouseMove(Centre());
    world.Step();
    EXPECT_EQ(log.Count("OnMouseEnter() Cube"), 1);
    world.Step();
    // Two frames with the mouse on the cube give one enter and one over: the entering frame sends
    // no over of its own.
    EXPECT_EQ(log.Count("OnMouseOver() Cube"), 1);
    ScriptedInput::MouseDown(Centre());
    world.Step();
    EXPECT_EQ(log.Count("OnMouseDown() Cube"), 1);
    world.Step(2);
    // Three frames have passed with the button down, but the frame of the press gives OnMouseDown
    // and no drag, which leaves two.
    EXPECT_EQ(log.Count("OnMouseDrag() Cube"), 2);
    ScriptedInput::MouseUp(Centre());
    world.Step();
    EXPECT_EQ(log.Count("OnMouseUp() Cube"), 1);
    EXPECT_EQ(log.Count("OnMouseUpAsButton() Cube"), 1);
    ScriptedInput::MouseMove(Vector2(5, 5));
    world.Step();
    EXPECT_EQ(log.Count("OnMouseExit() Cube"), 1);

    // Pressed on the cube and released off it: an up, but no click.
    log.Clear();
    ScriptedInput::MouseMove(Centre());
    ScriptedInput::MouseDown(Centre());
    world.Step();
    ScriptedInput::MouseMove(Vector2(5, 5));
    ScriptedInput::MouseUp(Vector2(5, 5));
    world.Step();
    EXPECT_EQ(log.Count("OnMouseDown() Cube"), 1);
    // The up goes to the object that was pressed, wherever the pointer is by then.
    // OnMouseUpAsButton also needs the pointer to be on that object still.
    EXPECT_EQ(log.Count("OnMouseUp() Cube"), 1);
    EXPECT_EQ(log.Count("OnMouseUpAsButton() Cube"), 0);
    // A press on empty sky reaches nobody.
    ScriptedInput::MouseDown(Vector2(5, 5));
    ScriptedInput::MouseUp(Vector2(5, 5));
    world.Step(2);
    // The log was not cleared after the previous press, so a total of 1 means the press on the sky
    // added nothing.
    EXPECT_EQ(log.Count("OnMouseDown() Cube"), 1);
}

TEST_F(MonitoredScene, VisibilityFollowsTheCullingAndCamerasReportTheirRendering) {
    auto* camMonitor = cam->gameObject()->AddComponent<EventMonitor>();
    (void)camMonitor;
    auto* hidden = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Behind");
    hidden->transform()->SetPosition(Vector3(0, 0, -10));
    hidden->AddComponent<EventMonitor>();
    world.Step();
    EXPECT_EQ(log.Count("OnBecameVisible() Behind"), 0);
    // Exactly one frame has run since the camera got its monitor, hence one line for each stage of
    // its rendering.
    EXPECT_EQ(log.Count("OnPreCull() Main Camera"), 1);
    EXPECT_EQ(log.Count("OnPreRender() Main Camera"), 1);
    EXPECT_EQ(log.Count("OnPostRender() Main Camera"), 1);
    // Half a turn about y makes the camera look along -z, so the two cubes swap: the one at z = 10
    // leaves the view and the one at z = -10 enters it.
    cam->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    world.Step();
    EXPECT_EQ(log.Count("OnBecameInvisible() Cube"), 1);
    EXPECT_EQ(log.Count("OnBecameVisible() Behind"), 1);
    world.Step(3);
    EXPECT_EQ(log.Count("OnBecameInvisible() Cube"), 1) << "told once per change";
    cam->transform()->SetRotation(engine::Quaternion::identity());
    world.Step();
    EXPECT_EQ(log.Count("OnBecameVisible() Cube"), 1);
    EXPECT_EQ(log.Count("OnBecameInvisible() Behind"), 1);
}

// Zero angle and a tiny radius make a narrow beam from z = 5 straight at the cube. At 20 units a
// second it covers the 4.5 units to the near face of a unit cube in about 0.23 s, so many
// particles hit within the one second stepped.
TEST_F(MonitoredScene, ParticlesHittingAnObjectTellItAndTheirSystem) {
    auto* emitter = GameObject::Create("Emitter");
    emitter->transform()->SetPosition(Vector3(0, 0, 5));
    auto* ps = emitter->AddComponent<engine::ParticleSystem>();
    ps->main.startSpeed = 20;
    ps->main.startLifetime = 2;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->shape.angle = 0;
    ps->shape.radius = 0.01f;
    ps->emission.rateOverTime = 30;
    ps->collision.enabled = true;
    ps->collision.sendCollisionMessages = true;
    emitter->AddComponent<EventMonitor>();
    world.StepSeconds(1);
    // Both sides are told, and the name in brackets is that of the other party: the cube hears of
    // the emitter and the emitter of the cube.
    EXPECT_GT(log.Count("OnParticleCollision(Emitter) Cube"), 0);
    // A particle that passed through could be as far as z = 25 after a second, so the limit of
    // 9.6, just beyond the near face at 9.5, shows that the collision stops them.
    EXPECT_GT(log.Count("OnParticleCollision(Cube) Emitter"), 0);
    // The particles stay this side of the wall.
    for (const auto& p : ps->particles()) EXPECT_LT(p.position.z, 9.6f);
}

TEST_F(MonitoredScene, AnAnimatorsStepIsReported) {
    auto* go = GameObject::Create("Animated");
    auto controller = std::make_shared<engine::AnimatorController>();
    // An empty clip is enough, because the notification comes with each step of the animator and
    // not from animated values: three frames give three lines.
    controller->AddState("Idle", std::make_shared<engine::AnimationClip>(), true);
    go->AddComponent<engine::Animator>()->SetController(controller);
    go->AddComponent<EventMonitor>();
    world.Step(3);
    EXPECT_EQ(log.Count("OnAnimatorMove() Animated"), 3);
}

}  // namespace
