/*
 * Checks that engine state reached through static calls belongs to the current world and not to
 * the process. One test changes many settings in a world, ends it and looks for defaults in the
 * next; another nests two worlds and expects the outer one's setting back when the inner one ends.
 * The last test installs frame subsystems in a shuffled order and records the order in which one
 * frame runs them.
 */
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What one world changes, the next one in the same process does not see.
TEST(WorldState, ANewWorldStartsFromTheDefaults) {
    {
        engine::testing::TestWorld first;
        Physics::SetGravity(Vector3(0, -1, 0));
        RenderSettings::fog = true;
        RenderSettings::fogColor = Color(1, 0, 0, 1);
        QualitySettings::SetQualityLevel(6);
        Screen::SetResolution(800, 600, false);
        // The key is only queued here. The Step below delivers it, and the ASSERT after that
        // proves there was held input to leak.
        ScriptedInput::KeyDown(KeyCode::Space);
        first.Step();
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
        GameObject::Create("cam")->AddComponent<Camera>();
        ASSERT_EQ(Camera::allCameras().size(), 1u);
    }
    engine::testing::TestWorld second;
    second.Step();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor.get(), Color(0.5f, 0.5f, 0.5f, 1));
    // 8 is the default level; the first world had set 6, so a leaked value would show.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 8);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST(WorldState, TwoLiveWorldsKeepTheirOwnSettings) {
    auto outer = std::make_unique<engine::testing::TestWorld>();
    RenderSettings::fogEndDistance = 123.0f;
    {
        engine::testing::TestWorld inner;  // current while it lives
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 300.0f);
        RenderSettings::fogEndDistance = 50.0f;
    }
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 123.0f);
}

// The frame's subsystems run in their fixed order, whatever order they were installed in.
TEST(FrameSubsystems, RunInTheirOrderNotTheOrderOfInstallation) {
    engine::testing::TestWorld tw;
    World& w = tw.world();
    std::vector<std::string> ran;
    // Installed first, yet expected after both the input and the UI pointer subsystems, since a
    // hook of the Input phase runs behind them.
    w.AddHook(FramePhase::Input, [&] { ran.push_back("input hook"); });
    w.SetSubsystem(FrameSubsystem::Audio, [&] { ran.push_back("audio"); });
    w.SetSubsystem(FrameSubsystem::Render, [&] { ran.push_back("render"); });
    w.SetSubsystem(FrameSubsystem::Input, [&] { ran.push_back("input"); });
    w.SetSubsystem(FrameSubsystem::PhysicsPoses, [&] { ran.push_back("poses"); });
    w.SetSubsystem(FrameSubsystem::Animation, [&] { ran.push_back("animation"); });
    w.SetSubsystem(FrameSubsystem::Tweens, [&] { ran.push_back("tweens"); });
    w.SetSubsystem(FrameSubsystem::UIPointers, [&] { ran.push_back("ui pointers"); });
    w.SetSubsystem(FrameSubsystem::PhysicsStep, [&] { ran.push_back("physics"); });
    // A frame of exactly one fixed step makes physics run once; a longer one could list it several
    // times.
    tw.SetFrameTime(Time::fixedDeltaTime());
    tw.Step();
    std::vector<std::string> expected = {"physics", "poses",   "input",     "ui pointers", "input hook",
                                         "tweens",  "animation", "render", "audio"};
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(w.HasSubsystem(FrameSubsystem::Render));
    // An empty function uninstalls the subsystem.
    w.SetSubsystem(FrameSubsystem::Render, nullptr);
    EXPECT_FALSE(w.HasSubsystem(FrameSubsystem::Render));
}

}  // namespace
