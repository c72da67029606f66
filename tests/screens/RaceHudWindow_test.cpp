// The race HUD drawn in a real window (llvmpipe under Xvfb in CI): a screenshot with the wrong-way
// warning up, its pixels checked where the warning and the speedometer are laid out. Skipped only
// when no display can be opened at all.
#include "content/screens/ScreenTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/app/Window.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"
#include "screens/UI_InGame_Main.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(RaceHudWindow, ScreenshotShowsTheWarningAndTheGauge) {
    std::string why;
    if (!Window::DisplayAvailable(&why)) GTEST_SKIP() << "no display can be opened: " << why;
    engine::testing::TestWorld tw;
    engine::testing::TempDir dir;
    Screen::Reset();
    WindowOptions o;
    o.width = 960;
    o.height = 540;
    o.hidden = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(o, &error);
    ASSERT_NE(window, nullptr) << error;
    Screen::SetResolution(1280, 720, false);
    CTime::instance();
    content::RegisterScreenTemplates();
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.5f, 0.2f, 1);

    UI_InGame_Main* hud = UI::Show<UI_InGame_Main>();
    ASSERT_NE(hud, nullptr);
    hud->UI_Default_wrongWay->SetActive(true);
    tw.Step(3);
    std::string path = dir.path() + "/hud.png";
    ASSERT_TRUE(RenderSystem::instance().SaveScreenshot(path));
    auto img = Texture::Load(path);
    ASSERT_NE(img, nullptr);
    // Design units (1920 x 1080, origin bottom left) to the 1280 x 720 screen.
    auto at = [&](Vector2 design) {
        return img->GetPixel(static_cast<int>(design.x * 2 / 3), static_cast<int>(design.y * 2 / 3));
    };
    // The red warning plate beside its text, above the middle.
    Color warning = at({960 - 230, 540 + 300});
    EXPECT_GT(warning.r, 0.6f);
    EXPECT_LT(warning.g, 0.3f);
    // The speedometer's dark dial darkens the scene at the bottom right.
    Color dial = at({1720 - 120, 200 + 120});
    EXPECT_LT(dial.g, 0.45f);
    // Where no widget is, the scene shows.
    Color scene = at({960, 700});
    EXPECT_NEAR(scene.g, 0.5f, 0.05f);
}

}  // namespace
