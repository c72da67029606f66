// Camera projection and culling maths, without a window.
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks projection, culling and camera lookup against figures worked out by hand, with no picture
// drawn. The fixture gives each test a 1600 by 900 screen and a new untagged camera at the origin,
// with a 60 degree field of view and clip planes at 0.5 and 200. The expected numbers follow from
// those settings, so changing one of them in SetUp() means working the cases out again. The last
// test uses no camera and sets the static Screen state itself.
class CameraMaths : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen is static and keeps its state from test to test, so it is reset before the size
        // is set.
        Screen::Reset();
        Screen::SetResolution(1600, 900, false);
        go = GameObject::Create("cam");
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60);
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 200;
    }
    engine::testing::TestWorld tw;
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

// Compares each component by itself. A failure is reported at these lines and not at the caller's,
// so go by the printed values to find the case.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraMaths, ViewportPointsOfAPerspectiveCamera) {
    const float d = 10;
    // Half of the 60 degree field of view is 30, so at 10 m the view reaches 10 * tan 30, about
    // 5.77, above the centre and 16/9 of that, about 10.26, to each side. Going down by half of
    // halfH therefore gives a viewport y of 0.5 - 0.25 = 0.25.
    const float halfH = d * std::tan(30 * Mathf::Deg2Rad);
    const float halfW = halfH * 16.0f / 9.0f;
    struct Case {
        Vector3 world;
        Vector3 viewport;
    } cases[] = {
        {{0, 0, d}, {0.5f, 0.5f, d}},          // straight ahead: the centre, z = distance
        {{halfW, 0, d}, {1, 0.5f, d}},         // right edge
        {{-halfW, 0, d}, {0, 0.5f, d}},        // left edge (x right is +x: left-handed)
        {{0, halfH, d}, {0.5f, 1, d}},         // top edge
        {{0, -halfH / 2, d}, {0.5f, 0.25f, d}},
        {{0, 0, -d}, {0.5f, 0.5f, -d}},        // behind: negative z
    };
    for (auto& c : cases) ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    EXPECT_FLOAT_EQ(cam->aspect(), 16.0f / 9.0f);
}

TEST_F(CameraMaths, ViewportFollowsTheCamerasPose) {
    go->transform()->SetPosition(Vector3(5, 1, 0));
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // +90 yaw looks along +x
    ExpectNear(cam->WorldToViewportPoint(Vector3(15, 1, 0)), Vector3(0.5f, 0.5f, 10));
    // Seen looking along +x, -z lies to the left.
    EXPECT_LT(cam->WorldToViewportPoint(Vector3(15, 1, 2)).x, 0.5f);
    go->transform()->SetRotation(Quaternion::Euler(30, 0, 0));  // pitch down 30
    // Turning forward by the camera's own rotation and going 8 m gives a point on the view axis,
    // so it must land in the centre at depth 8.
    Vector3 below = Vector3(5, 1, 0) + Quaternion::Euler(30, 0, 0) * Vector3::forward() * 8;
    ExpectNear(cam->WorldToViewportPoint(below), Vector3(0.5f, 0.5f, 8));
}

TEST_F(CameraMaths, OrthographicProjectionUsesHalfHeight) {
    cam->orthographic = true;
    cam->orthographicSize = 5;
    ExpectNear(cam->WorldToViewportPoint(Vector3(0, 5, 50)), Vector3(0.5f, 1, 50));
    // Half the width is 5 * 16/9, about 8.89, so this is the lower left corner. The z that comes
    // back is still the depth, 3.
    ExpectNear(cam->WorldToViewportPoint(Vector3(-5 * 16.0f / 9.0f, -5, 3)), Vector3(0, 0, 3));
    // Distance does not shrink anything.
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(1, 0, 2)).x, cam->WorldToViewportPoint(Vector3(1, 0, 150)).x, 1e-5f);
}

TEST_F(CameraMaths, RoundTripsBetweenWorldAndViewport) {
    go->transform()->SetPosition(Vector3(3, 4, -2));
    go->transform()->SetRotation(Quaternion::Euler(12, -40, 5));
    const Vector3 points[] = {{0, 0, 10}, {7, 2, 9}, {-3, 5, 30}, {1, -1, 3}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : points) {
            // The projected point keeps its depth in z. That is what lets the way back find one
            // world point instead of a whole ray, so v and s are passed on unchanged.
            Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f);
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        }
    }
}

TEST_F(CameraMaths, ViewportRectMapsToItsPartOfTheScreen) {
    cam->rect = Rect(0.5f, 0, 0.5f, 1);  // right half
    EXPECT_EQ(cam->pixelRect(), Rect(800, 0, 800, 900));
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 900.0f);
    // Screen points count from the corner of the whole screen, not of the camera's part: the
    // middle is 800 + 800 / 2 = 1200 across and 900 / 2 = 450 up.
    Vector3 s = cam->WorldToScreenPoint(Vector3(0, 0, 10));
    EXPECT_NEAR(s.x, 1200, 1e-2f);
    EXPECT_NEAR(s.y, 450, 1e-2f);
    // A rect past the screen is clipped to it.
    cam->rect = Rect(0.75f, 0.5f, 0.5f, 1);
    // The corner is at 0.75 * 1600 = 1200 and 0.5 * 900 = 450. The full size would be 800 by 900,
    // of which 400 by 450 is left on the screen.
    EXPECT_EQ(cam->pixelRect(), Rect(1200, 450, 400, 450));
}

TEST_F(CameraMaths, ScreenPointToRayPassesThroughTheProjectedPoint) {
    go->transform()->SetPosition(Vector3(0, 2, -10));
    go->transform()->SetRotation(Quaternion::Euler(5, 10, 0));
    Vector3 target(3, 1, 12);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
        // The ray starts on the near plane and reaches the target.
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
        Vector3 toTarget = target - ray.origin;
        // The dot product is the distance along the ray to the point nearest the target, which
        // holds only for a direction of unit length.
        Vector3 closest = ray.origin + ray.direction * Vector3::Dot(toTarget, ray.direction);
        EXPECT_LT(Vector3::Distance(closest, target), 1e-2f) << (ortho ? "ortho" : "perspective");
    }
    Bounds box(target, Vector3(1, 1, 1));
    float hit = 0;
    cam->orthographic = false;
    EXPECT_TRUE(box.IntersectRay(cam->ScreenPointToRay(cam->WorldToScreenPoint(target)), hit));
}

TEST_F(CameraMaths, FrustumCullingOfBoxes) {
    struct Case {
        const char* what;
        Vector3 center;
        Vector3 size;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 20}, {1, 1, 1}, true},
        {"behind", {0, 0, -20}, {1, 1, 1}, false},
        {"beyond the far clip", {0, 0, 205}, {1, 1, 1}, false},
        {"straddling the far clip", {0, 0, 200}, {4, 4, 4}, true},
        {"far off to the side", {100, 0, 20}, {1, 1, 1}, false},
        {"partly inside the left edge", {-20, 0, 20}, {20, 1, 1}, true},
        {"before the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"around the camera", {0, 0, 0}, {5, 5, 5}, true},
    };
    // At z = 20 the view reaches about 20.5 to each side, so the box at x = 100 is out, while the
    // one spanning -30 to -10 crosses the left edge. In depth, the box at 205 starts at 204.5,
    // past the far clip, the one at 200 spans 198 to 202, and the tiny one ends at 0.15, short of
    // the near plane at 0.5.
    for (auto& c : cases) EXPECT_EQ(cam->ShouldDraw(Bounds(c.center, c.size), 0), c.drawn) << c.what;
}

TEST_F(CameraMaths, CullingMaskAndLayerDistances) {
    Bounds nearBox(Vector3(0, 0, 30), Vector3::one());
    Bounds farBox(Vector3(0, 0, 80), Vector3::one());
    cam->cullingMask = ~(1 << 4);
    EXPECT_FALSE(cam->ShouldDraw(nearBox, 4));
    EXPECT_TRUE(cam->ShouldDraw(nearBox, 3));
    // Layers run from 0 to 31, so 32 has no bit in the mask. Shifting a 32-bit int that far is
    // undefined in C++, and wrapping round to bit 0, which is set here, would wrongly draw the
    // box.
    EXPECT_FALSE(cam->ShouldDraw(nearBox, 32));

    std::array<float, 32> d{};
    d[3] = 50;
    cam->SetLayerCullDistances(d);
    EXPECT_TRUE(cam->ShouldDraw(nearBox, 3));
    // The box's nearest face is at 79.5, beyond the 50 set for layer 3 but well within the far
    // clip at 200.
    EXPECT_FALSE(cam->ShouldDraw(farBox, 3));
    EXPECT_TRUE(cam->ShouldDraw(farBox, 5));  // 0: only the far clip applies
    // A long object whose near end is close is kept.
    EXPECT_TRUE(cam->ShouldDraw(Bounds(Vector3(0, 0, 80), Vector3(1, 1, 80)), 3));

    // Off to the side at depth 45: planar distance 45 passes, the straight-line distance does not.
    Bounds side(Vector3(24, 0, 45), Vector3(0.2f, 0.2f, 0.2f));
    EXPECT_TRUE(cam->ShouldDraw(side, 3));
    cam->layerCullSpherical = true;
    // The straight distance is the root of 24 * 24 + 45 * 45, exactly 51. The box reaches only 0.1
    // from its centre along each axis, so all of it lies beyond 50.
    EXPECT_FALSE(cam->ShouldDraw(side, 3));
    // A distance past the far clip changes nothing.
    d[3] = 500;
    cam->SetLayerCullDistances(d);
    // The box at 250 is within the layer's 500 but past the far clip at 200, which still rules.
    EXPECT_FALSE(cam->ShouldDraw(Bounds(Vector3(0, 0, 250), Vector3::one()), 3));
}

TEST_F(CameraMaths, FrustumPlanesPointInside) {
    go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    Vector3 inside = go->transform()->forward() * 50;
    // The point is 50 m along the view, between the clip planes, so a positive distance to each
    // plane means that its normal faces into the frustum.
    for (const Plane& p : cam->frustumPlanes()) EXPECT_GT(p.GetDistanceToPoint(inside), 0);
}

TEST_F(CameraMaths, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("main");
    other->SetTag("MainCamera");
    auto* mainCam = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), mainCam);
    mainCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The other camera still has the tag but is disabled, so the lookup passes over it.
    go->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    // The camera component stays enabled here; an inactive object is enough to rule it out.
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraMaths, AllCamerasAreOrderedByDepth) {
    auto* b = GameObject::Create("b")->AddComponent<Camera>();
    auto* c = GameObject::Create("c")->AddComponent<Camera>();
    b->depth = 5;
    c->depth = -1;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    // The cameras were created as cam, b, c, so this order can only come from depth, lowest first.
    // The fixture's camera keeps its default depth, which falls between -1 and 5.
    EXPECT_EQ(all[0], c);
    EXPECT_EQ(all[1], cam);
    EXPECT_EQ(all[2], b);
}

TEST_F(CameraMaths, FieldOfViewIsKeptInARange) {
    // An angle of 0 would give a view without height, and at 180 the tangent of the half angle has
    // no finite value, so both ends are kept out of reach.
    cam->SetFieldOfView(0);
    EXPECT_GT(cam->fieldOfView(), 0);
    cam->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
}

TEST(ScreenTest, ResolutionIsScaledIntoTheWindowWithItsAspectKept) {
    Screen::Reset();
    Screen::SetWindowSize(1000, 1000);
    EXPECT_EQ(Screen::width(), 1920);  // the design size, whatever the window
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetResolution(1920, 1080, true);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Rect r = Screen::PresentRect();
    // Fitting 1920 by 1080 into 1000 by 1000 is limited by the width: the height becomes 1000 *
    // 1080 / 1920 = 562.5, and the bars above and below take (1000 - 562.5) / 2 = 218.75 each.
    EXPECT_FLOAT_EQ(r.width, 1000);
    EXPECT_FLOAT_EQ(r.height, 562.5f);
    EXPECT_FLOAT_EQ(r.y, 218.75f);
    // The window's middle is the screen's middle; the window's top edge of the picture is the screen's top.
    EXPECT_EQ(Screen::WindowToScreen(Vector2(500, 500)), Vector2(960, 540));
    // Window y counts down from the top and screen y counts up from the bottom, so the picture's
    // top edge maps to 1080 and not to 0.
    Vector2 corner = Screen::WindowToScreen(Vector2(0, 218.75f));
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 1080, 1e-3f);
    Screen::SetResolution(0, 5, false);  // ignored
    EXPECT_EQ(Screen::width(), 1920);
    Screen::ClearResolution();
    // With the resolution cleared the height is the window's own, unlike after Reset(), where the
    // design size held in the same window.
    EXPECT_EQ(Screen::height(), 1000);
}

}  // namespace
