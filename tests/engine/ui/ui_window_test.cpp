// The UI drawn by OpenGL over the scene in a real window (llvmpipe under Xvfb in CI): the
// "UITest" scene rendered to PNG, its pixels checked where the widgets are, and a press on its
// button through the window's input path. Skipped only when no display can be opened at all.
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestScene.h"
#include "engine/ui/UISystem.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class UIWindow : public testsupport::HiddenWindowTest {
protected:
    UIWindow() : HiddenWindowTest(960, 540) {}
    void SetUp() override {
        HiddenWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::SetResolution(1280, 720, false);
        UITestScene::Register();
        SceneManager::LoadScene("UITest");
        tw.Step(3);
    }
    std::shared_ptr<Texture> Shoot() { return HiddenWindowTest::Shoot("ui.png"); }
};

using testsupport::DesignPixel;

TEST_F(UIWindow, WidgetsDrawOverTheSceneWhereTheyAreLaidOut) {
    auto img = Shoot();
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->width(), 1280);
    // The button's colour beside its label.
    Color b = DesignPixel(*img, UITestScene::kButtonCentre + Vector2(-130, 0));
    EXPECT_NEAR(b.r, UITestScene::kButtonColor.r, 0.03f);
    EXPECT_NEAR(b.g, UITestScene::kButtonColor.g, 0.03f);
    EXPECT_NEAR(b.b, UITestScene::kButtonColor.b, 0.03f);
    Color red = DesignPixel(*img, UITestScene::kRedSwatchCentre);
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.2f);
    // Where no widget is, the camera's background shows.
    Color bg = DesignPixel(*img, {1150, 980});
    EXPECT_NEAR(bg.r, UITestScene::kBackground.r, 0.03f);
    EXPECT_NEAR(bg.b, UITestScene::kBackground.b, 0.03f);
    // The title's glyphs: white strokes over the background somewhere along its line.
    int white = 0;
    for (int x = 200; x < 1080; ++x) {
        Color c = img->GetPixel(x, 720 - 40);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GT(white, 20);
    // The whole UI takes a few batches, not one draw per widget.
    const UIDrawList& d = UISystem::lastDrawList();
    EXPECT_GT(d.graphicCount, 40);
    EXPECT_LT(static_cast<int>(d.batches.size()), d.graphicCount / 3);
}

TEST_F(UIWindow, ThePressedButtonCountsAndItsLabelShows) {
    engine::testing::UIDriver ui(tw);
    EXPECT_EQ(ui.text("UITest/Clicks"), "clicks: 0");
    // A mouse click as the window would post it (the mouse is a touch).
    Vector2 at = UITestScene::kButtonCentre * (2.0f / 3.0f);
    ScriptedInput::MouseDown(at);
    tw.Step();
    ScriptedInput::MouseUp(at);
    tw.Step();
    EXPECT_EQ(ui.text("UITest/Clicks"), "clicks: 1");
    EXPECT_TRUE(ui.press("UITest/Button"));
    EXPECT_EQ(ui.text("Clicks"), "clicks: 2");
    EXPECT_EQ(ui.press("Disabled").outcome, engine::testing::PressResult::Outcome::NotInteractable);
    EXPECT_TRUE(ui.press("Choice/Option3"));
    EXPECT_TRUE(ui.press("TapZone"));
    EXPECT_EQ(ui.text("TapZone/Taps"), "taps: 1");
    EXPECT_TRUE(ui.drag("List/Viewport/Content/Row3", {0, 300}));
    EXPECT_LT(ui.find("List")->GetComponent<ScrollRect>()->verticalNormalizedPosition(), 0.99f);
    tw.Step(2);
    auto img = Shoot();
    ASSERT_NE(img, nullptr);
}

}  // namespace
