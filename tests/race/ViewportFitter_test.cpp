// The viewport fitter: the viewport rectangle for several screen shapes, overrides, parents and
// the side-by-side mode; the lens helpers.
#include "race/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using AutoScale = CameraController::AutoScale;
using FitMode = CameraController::FitMode;

namespace {

// Checks the viewport rectangles, scales and camera sizes that CameraController computes against
// values worked out by hand as fractions of the screen. The static helpers are called directly and
// write to out parameters; the other tests use a camera made by Fitter, filled in while inactive
// and then fitted by SetActive(true) or an explicit UpdateCamera. The screen resolution is shared
// static state, so tests set it before fitting and TearDown clears it. ExpectRect compares field
// by field with a tolerance, because the expected fractions are rounded floats.
void ExpectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-4f);
    EXPECT_NEAR(r.y, e.y, 1e-4f);
    EXPECT_NEAR(r.width, e.width, 1e-4f);
    EXPECT_NEAR(r.height, e.height, 1e-4f);
}

// A camera with a fitter, built inactive so its records are set before it fits.
CameraController* Fitter(const std::string& name, CameraController::Resolution native) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<engine::Camera>();
    auto* fitter = go->AddComponent<CameraController>();
    fitter->nativeResolution = native;
    return fitter;
}

// matchRatio and parent stay at their defaults; a test that needs them sets them on the record
// afterwards.
CameraController::Resolution Res(int w, int h, AutoScale scale, FitMode fit = FitMode::MiddleCenter,
                                 Vector2 offset = Vector2::zero()) {
    CameraController::Resolution r;
    r.width = w;
    r.height = h;
    r.autoScale = scale;
    r.fitMode = fit;
    r.positionOffset = offset;
    return r;
}

class ViewportFitter : public ::testing::Test {
protected:
    // The resolution belongs to no single test, so without this a size set in one could still hold
    // in the next.
    void TearDown() override { engine::Screen::ClearResolution(); }
    engine::testing::TestWorld tw;
};

}  // namespace

TEST_F(ViewportFitter, ViewportSizeForEachScaleModeAndScreenShape) {
    struct Case {
        int screenW, screenH, designW, designH;
        AutoScale scale;
        Rect rect;
        Vector3 scaleOut;
    };
    // About 1.778 and 0.5625, so tall / wide is about 0.316 and wide / tall about 3.16.
    const float wide = 1280.0f / 720, tall = 720.0f / 1280;
    // For a portrait design on the 1280 x 720 screen, fitting the height leaves 0.316 * 1280 = 405
    // pixels of width, and 405 x 720 is 9:16 again. Fitting the width keeps the whole view and
    // scales by 3.16 instead; stretching scales x alone. FitVisible takes the fit that shows the
    // whole design: the height on the wide screen, the width on the tall one.
    const Case cases[] = {
        {1280, 720, 720, 1280, AutoScale::FitWidth, Rect(0, 0, 1, 1), Vector3(1 + wide / tall - 1, 1 + wide / tall - 1, 1)},
        {1280, 720, 720, 1280, AutoScale::FitHeight, Rect(0, 0, tall / wide, 1), Vector3::one()},
        {1280, 720, 720, 1280, AutoScale::FitVisible, Rect(0, 0, tall / wide, 1), Vector3::one()},
        {1280, 720, 720, 1280, AutoScale::StretchToFit, Rect(0, 0, 1, 1), Vector3(wide / tall, 1, 1)},
        {720, 1280, 1280, 720, AutoScale::FitWidth, Rect(0, 0, 1, tall / wide), Vector3::one()},
        {720, 1280, 1280, 720, AutoScale::FitVisible, Rect(0, 0, 1, tall / wide), Vector3::one()},
        {1024, 768, 1024, 768, AutoScale::FitVisible, Rect(0, 0, 1, 1), Vector3::one()},
        {1024, 768, 1024, 768, AutoScale::None, Rect(0, 0, 1, 1), Vector3::one()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " design " << c.designW << "x" << c.designH
                                          << " mode " << static_cast<int>(c.scale));
        engine::Screen::SetResolution(c.screenW, c.screenH, false);
        Rect rect;
        Vector3 scale;
        CameraController::GetViewPortSize(Vector2::zero(), c.designW, c.designH, c.scale, rect, scale);
        ExpectRect(rect, c.rect);
        EXPECT_NEAR(scale.x, c.scaleOut.x, 1e-3f);
        EXPECT_NEAR(scale.y, c.scaleOut.y, 1e-3f);
    }
}

TEST_F(ViewportFitter, NineWayPlacementInsideAnArea) {
    const Rect area(0.1f, 0.2f, 0.6f, 0.5f);
    const float w = 0.2f, h = 0.1f;
    // These are the placed rect's lower-left corners: centre is 0.3 and right 0.5. y grows
    // upwards, so top is 0.6, middle 0.4 and bottom 0.2.
    const float left = 0.1f, centre = 0.1f + 0.3f - 0.1f, right = 0.1f + 0.6f - 0.2f;
    const float top = 0.2f + 0.5f - 0.1f, middle = 0.2f + 0.25f - 0.05f, bottom = 0.2f;
    const std::pair<FitMode, Vector2> cases[] = {
        {FitMode::TopLeft, {left, top}},       {FitMode::TopCenter, {centre, top}},       {FitMode::TopRight, {right, top}},
        {FitMode::MiddleLeft, {left, middle}}, {FitMode::MiddleCenter, {centre, middle}}, {FitMode::MiddleRight, {right, middle}},
        {FitMode::BottomLeft, {left, bottom}}, {FitMode::BottomCenter, {centre, bottom}}, {FitMode::BottomRight, {right, bottom}},
    };
    for (const auto& [mode, at] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Made anew for each mode because the call adds to the position already there: TopRight
        // ends at (0.5 + 0.01, 0.6 + 0.02).
        Rect rect(0.01f, 0.02f, w, h);  // the offset stays added
        CameraController::GetViewPortPosition(area, rect, mode);
        ExpectRect(rect, Rect(at.x + 0.01f, at.y + 0.02f, w, h));
    }
}

TEST_F(ViewportFitter, WithoutAParentOnlyThePixelOffsetMovesTheView) {
    engine::Screen::SetResolution(1280, 720, false);
    auto* fitter = Fitter("cam", Res(720, 1280, AutoScale::FitVisible, FitMode::BottomLeft, Vector2(128, 72)));
    fitter->gameObject()->SetActive(true);
    auto* cam = fitter->GetComponent<engine::Camera>();
    // 128 / 1280 and 72 / 720 both give 0.1. The size stays 1 x 1, although GetViewPortSize
    // narrows this same design to 0.316 of the width.
    ExpectRect(cam->rect, Rect(0.1f, 0.1f, 1, 1));
    // Half the design height of 1280.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 640);

    fitter->nativeResolution.autoScale = AutoScale::None;
    // With None no record applies: the update returns null and resets the rect, dropping the
    // offset left by the earlier fit.
    EXPECT_EQ(fitter->UpdateCamera(), nullptr);
    ExpectRect(cam->rect, Rect(0, 0, 1, 1));
    EXPECT_EQ(fitter->transform()->localScale(), Vector3::one());
}

TEST_F(ViewportFitter, AChildIsLaidOutInItsParentsViewport) {
    engine::Screen::SetResolution(1280, 720, false);
    auto* parent = Fitter("parent", Res(1280, 720, AutoScale::FitVisible));
    // The parent has the screen's shape and fills it, so the child's fractions below are fractions
    // of the whole screen.
    parent->gameObject()->SetActive(true);
    // A 320 x 180 child at the top right of the parent, 10 design pixels in.
    auto native = Res(320, 180, AutoScale::FitVisible, FitMode::TopRight, Vector2(-10, -10));
    native.parent = parent;
    auto* child = Fitter("child", native);
    child->gameObject()->SetActive(true);
    auto* cam = child->GetComponent<engine::Camera>();
    // 320 / 1280 and 180 / 720 are both 0.25. TopRight puts the corner at 0.75 on each axis, and
    // the offset pulls it in to about 0.742 and 0.736.
    ExpectRect(cam->rect, Rect(1 - 0.25f - 10.0f / 1280, 1 - 0.25f - 10.0f / 720, 0.25f, 0.25f));

    parent->nativeResolution.autoScale = AutoScale::None;
    // Only the child is updated again, so its own update has to notice the parent's changed
    // setting.
    EXPECT_EQ(child->UpdateCamera(), nullptr) << "a parent that does not fit resets the child";
    ExpectRect(cam->rect, Rect(0, 0, 1, 1));
}

TEST_F(ViewportFitter, OverridesPickTheScreenOrItsRatio) {
    engine::Screen::SetResolution(1920, 1080, false);
    // This camera is never activated; the test calls SearchOverride by itself first and
    // UpdateCamera further down.
    auto* fitter = Fitter("cam", Res(720, 1280, AutoScale::FitVisible));
    fitter->overrideResolutions = {Res(1920, 1080, AutoScale::FitVisible)};
    EXPECT_EQ(fitter->SearchOverride(), &fitter->overrideResolutions[0]);

    // 1280 / 720 equals 1920 / 1080, yet the sizes differ. SearchOverride returns a pointer into
    // this vector, so a result taken before the assignment must not be used after it.
    fitter->overrideResolutions = {Res(1280, 720, AutoScale::FitVisible)};
    EXPECT_EQ(fitter->SearchOverride(), nullptr) << "another size of the same shape needs matchRatio";
    fitter->overrideResolutions[0].matchRatio = true;
    EXPECT_EQ(fitter->SearchOverride(), &fitter->overrideResolutions[0]);

    fitter->nativeResolution.positionOffset = Vector2(19.2f, 0);
    // The returned pointer is the stored override itself. Its offset was zero, so the update
    // writes the native offset into that record.
    const CameraController::Resolution* applied = fitter->UpdateCamera();
    ASSERT_EQ(applied, &fitter->overrideResolutions[0]);
    EXPECT_EQ(applied->positionOffset, Vector2(19.2f, 0)) << "the override takes the native offset";
    // Half the override's height of 720; the native record's 1280 would give 640.
    EXPECT_FLOAT_EQ(fitter->GetComponent<engine::Camera>()->orthographicSize, 360);
}

TEST_F(ViewportFitter, SideBySideHalvesTheView) {
    engine::Screen::SetResolution(1280, 720, false);
    struct Case {
        bool right, keepScale;
        Rect rect;
    };
    // The design has the screen's shape, so unsplit it would fill the view, and each side gets
    // half the width. With keepScale the height halves too, and centring leaves (1 - 0.5) / 2 =
    // 0.25 below.
    const Case cases[] = {
        {false, false, Rect(0, 0, 0.5f, 1)},
        {true, false, Rect(0.5f, 0, 0.5f, 1)},
        {true, true, Rect(0.5f, 0.25f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        // A new camera for each case, so no rect carries over from the one before.
        auto* fitter = Fitter("vr", Res(1280, 720, AutoScale::FitVisible));
        fitter->displayVR.use = true;
        fitter->displayVR.right = c.right;
        fitter->displayVR.keepScale = c.keepScale;
        fitter->gameObject()->SetActive(true);
        ExpectRect(fitter->GetComponent<engine::Camera>()->rect, c.rect);
    }
}

TEST_F(ViewportFitter, ADegenerateScreenKeepsTheWholeView) {
    Rect rect;
    Vector3 scale;
    engine::Screen::SetResolution(1280, 720, false);
    // The zeros are in the design size, which has no aspect ratio; the screen itself is an
    // ordinary one. The answer is the whole view at scale one, with the (5, 5) offset dropped.
    CameraController::GetViewPortSize(Vector2(5, 5), 0, 0, AutoScale::FitVisible, rect, scale);
    ExpectRect(rect, Rect(0, 0, 1, 1));
    EXPECT_EQ(scale, Vector3::one());
}

// The angle is 2 * atan(film side / (2 * focal length)), with 35 mm film 36 wide and 24 high. A
// focal length of half the side gives 2 * atan(1) = 90 degrees: 12 for the height, 18 for the
// width.
TEST(LensHelpers, FocalLengthsToFieldsOfView) {
    EXPECT_NEAR(CameraController::LensToFOVYof35mmFilm(12), 90, 1e-3f);
    EXPECT_NEAR(CameraController::LensToFOVXof35mmFilm(18), 90, 1e-3f);
    EXPECT_NEAR(CameraController::LensToFOVX(10, 20), 90, 1e-3f);
    EXPECT_NEAR(CameraController::LensToFOVY(5, 10), 90, 1e-3f);
    // Measured on the diagonal: the root of 36 * 36 + 24 * 24 is about 43.2666, and half of that
    // is this focal length.
    EXPECT_NEAR(CameraController::LensToFOVof35mmFilm(21.633308f), 90, 1e-3f);
    EXPECT_NEAR(CameraController::LensToFOV(50, 36, 24), CameraController::LensToFOVof35mmFilm(50), 1e-3f);
    // 2 * atan(24 / 100) is about 26.99, hence the wider tolerance.
    EXPECT_NEAR(CameraController::LensToFOVYof35mmFilm(50), 27.0f, 0.1f);
}
