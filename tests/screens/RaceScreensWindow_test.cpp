// The pause and result screens drawn in a real window (llvmpipe under Xvfb in CI): the pause
// screen's backdrop dims the race and its buttons sit in their frame; the result's finish canvas
// shows the reward panel. Skipped only when no display can be opened at all.
#include "content/screens/ScreenTemplates.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "screens/UI_InGame_Pause.h"
#include "screens/UI_InGame_Result.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class RaceScreensWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!Window::DisplayAvailable(&why)) GTEST_SKIP() << "no display can be opened: " << why;
        Screen::Reset();
        WindowOptions o;
        o.width = 960;
        o.height = 540;
        o.hidden = true;
        std::string error;
        window = Window::Open(o, &error);
        ASSERT_NE(window, nullptr) << error;
        Screen::SetResolution(1280, 720, false);
        CTime::instance();
        content::RegisterScreenTemplates();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.2f, 0.5f, 0.2f, 1);
    }
    std::shared_ptr<Texture> Shot(const std::string& name) {
        const std::string path = dir.path() + "/" + name + ".png";
        EXPECT_TRUE(RenderSystem::instance().SaveScreenshot(path));
        return Texture::Load(path);
    }
    // Design units (1920 x 1080, origin bottom left) to the 1280 x 720 screen.
    static Color At(const std::shared_ptr<Texture>& img, Vector2 design) {
        return img->GetPixel(static_cast<int>(design.x * 2 / 3), static_cast<int>(design.y * 2 / 3));
    }

    engine::testing::TestWorld tw;
    engine::testing::TempDir dir;
    std::unique_ptr<Window> window;
};

TEST_F(RaceScreensWindow, PauseDimsTheRaceUnderItsButtons) {
    ASSERT_NE(UI_InGame_Pause::Show({}), nullptr);
    tw.Step(3);
    auto img = Shot("pause");
    ASSERT_NE(img, nullptr);
    // The backdrop dims the scene's green at the screen's edge.
    EXPECT_LT(At(img, {100, 100}).g, 0.3f);
    // The continue button's green in the frame's upper half.
    const Color button = At(img, {960 - 150, 540 + 70});
    EXPECT_GT(button.g, 0.45f);
    EXPECT_LT(button.r, 0.35f);
}

TEST_F(RaceScreensWindow, TheResultShowsTheRewardPanel) {
    UI_InGame_Result* result = UI::Show<UI_InGame_Result>();
    ASSERT_NE(result, nullptr);
    result->SetEnabled(false);  // no race here to settle: only the canvas is looked at
    result->newFinishCanvas->SetActive(true);
    tw.StepSeconds(3);
    auto img = Shot("result");
    ASSERT_NE(img, nullptr);
    // The reward panel's plate covers the middle; the scene's green is gone there.
    EXPECT_LT(At(img, {960, 540}).g, 0.3f);
}

}  // namespace
