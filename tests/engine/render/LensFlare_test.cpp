// The lens flare: worked out for the screen camera each frame, fading in while in view and clear,
// hidden behind a collider or out of view; drawn as a glow in a real window.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both fixtures build this one scene: a main camera clearing to black, left where it is created,
// and a flare 300 m ahead of it on the z axis, which puts the flare in the middle of the view. The
// headless tests step the world and then read the FlareDraw entries of the last frame, while the
// window test judges the pixels of a shot. Each fixture resets the render settings before Build(),
// and the world is stepped only after it. The wall is added in the middle of a test, so its effect
// shows in the steps that follow.
struct FlareScene {
    Camera* cam = nullptr;
    LensFlare* flare = nullptr;
    void Build() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->farClipPlane = 1000;
        flare = GameObject::Create("Lens Flare")->AddComponent<LensFlare>();
        flare->transform()->SetPosition(Vector3(0, 0, 300));
    }
    // Null can mean that the camera had no pass or that its pass did not list the flare. The
    // pointer leads into the pass's own list, so the tests call this again after stepping.
    const FlareDraw* Seen() const {
        const CameraPass* p = RenderSystem::instance().lastFrame().PassOf(cam);
        if (!p) return nullptr;
        for (const FlareDraw& d : p->flares)
            if (d.flare == flare) return &d;
        return nullptr;
    }
    // A wall without a renderer between the camera and the flare.
    GameObject* Wall() {
        auto* wall = GameObject::Create("Wall");
        // At z = 40 the box crosses the line from the camera to the flare at z = 300.
        wall->transform()->SetPosition(Vector3(0, 0, 40));
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(50, 50, 1));
        return wall;
    }
};

class LensFlareHeadless : public ::testing::Test {
protected:
    // The flare is placed while the main camera's list is built, which headless runs do only while
    // frames are recorded.
    void SetUp() override {
        RenderSystem::instance().SetRecording(true);
        Screen::Reset();
        RenderSettings::Reset();
        scene.Build();
    }
    // Recording is a switch on the shared RenderSystem instance, so it is turned off again and
    // does not carry over into later tests.
    void TearDown() override { RenderSystem::instance().SetRecording(false); }
    engine::testing::TestWorld tw;
    FlareScene scene;
};

TEST_F(LensFlareHeadless, FadesInWhereTheCameraSeesIt) {
    tw.Step();
    const FlareDraw* d = scene.Seen();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->viewport.x, 0.5f, 1e-3f);
    EXPECT_NEAR(d->viewport.y, 0.5f, 1e-3f);
    EXPECT_GT(d->visibility, 0);
    EXPECT_LT(d->visibility, 1) << "it fades in";
    tw.StepSeconds(0.5f);
    ASSERT_NE(scene.Seen(), nullptr);
    EXPECT_FLOAT_EQ(scene.Seen()->visibility, 1);
    EXPECT_FALSE(scene.flare->hidden());
}

TEST_F(LensFlareHeadless, HidesBehindAColliderAndOutOfView) {
    tw.StepSeconds(0.5f);
    ASSERT_NE(scene.Seen(), nullptr);
    GameObject* wall = scene.Wall();
    // hidden() is checked after a single step, Seen() only after another half second, which leaves
    // time for the fade to run out.
    tw.Step();
    EXPECT_TRUE(scene.flare->hidden());
    tw.StepSeconds(0.5f);
    EXPECT_EQ(scene.Seen(), nullptr) << "faded out behind the wall";
    Object::DestroyImmediate(wall);
    tw.StepSeconds(0.5f);
    ASSERT_NE(scene.Seen(), nullptr);
    // The flare lies on +z, so a half turn puts it behind the camera. The wall is gone by now, so
    // being out of view is the only reason left to hide.
    scene.cam->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // turned away
    tw.StepSeconds(0.5f);
    EXPECT_EQ(scene.Seen(), nullptr);
    EXPECT_TRUE(scene.flare->hidden());
}

class LensFlareWindow : public testsupport::HiddenWindowTest {
protected:
    LensFlareWindow() : HiddenWindowTest(320, 180) {}
    void SetUp() override {
        HiddenWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so without
        // this check the scene would be built with no window to use.
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::SetResolution(320, 180, false);
        RenderSettings::Reset();
        scene.Build();
    }
    FlareScene scene;
};

TEST_F(LensFlareWindow, TheGlowIsDrawnAndGoesBehindAWall) {
    tw.StepSeconds(0.5f);
    auto clear = Shoot("flare.png");
    ASSERT_NE(clear, nullptr);
    // The middle of the 320 by 180 picture, where the flare ahead of the camera projects.
    const Color centre = clear->GetPixel(160, 90);
    EXPECT_GT(centre.r + centre.g + centre.b, 1.5f) << "the glow at the flare";
    const Color corner = clear->GetPixel(5, 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.1f) << "black sky away from it";
    // The wall has no renderer and paints nothing over the glow, so a dark pixel afterwards means
    // the flare itself was not drawn.
    scene.Wall();
    tw.StepSeconds(0.5f);
    auto hidden = Shoot("hidden.png");
    ASSERT_NE(hidden, nullptr);
    const Color behind = hidden->GetPixel(160, 90);
    EXPECT_LT(behind.r + behind.g + behind.b, 0.1f);
}

}  // namespace
