// The top bar and the cash offer drawn in a real window (llvmpipe under Xvfb in CI): a screenshot
// whose pixels are checked where the coin icon, the exit button and the offer's watch button lie.
// Skipped only when no display can be opened at all.
#include "support/TopBarRig.h"

#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "screens/UI_Top.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine;

TEST(TopBarWindow, ScreenshotShowsTheBarAndTheOffer) {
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
    testsupport::TopBarRig rig(tw);
    rig.data->coin.value(25400);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.25f, 0.5f, 1);
    ASSERT_NE(UI_Top::Show("", nullptr, nullptr, rig.screen, true), nullptr);
    rig.manager->ShowPopup("SHOPPING");
    tw.StepSeconds(0.5f);
    std::string path = dir.path() + "/topbar.png";
    ASSERT_TRUE(RenderSystem::instance().SaveScreenshot(path));
    if (const char* keep = std::getenv("MOTORACE_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/topbar.png", std::filesystem::copy_options::overwrite_existing);
    auto img = Texture::Load(path);
    ASSERT_NE(img, nullptr);
    // Design units (1920 x 1080, origin bottom left) to the 1280 x 720 screen.
    auto at = [&](Vector2 design) {
        return img->GetPixel(static_cast<int>(design.x * 2 / 3), static_cast<int>(design.y * 2 / 3));
    };
    // The gold coin icon at the right of the bar, above the offer's dim.
    Color coin = at({1920 - 400 - 210 + 40, 1080 - 48});  // the coin face, in the middle of the icon
    EXPECT_GT(coin.r, 0.45f) << coin.r << " " << coin.g << " " << coin.b;
    EXPECT_LT(coin.b, 0.2f);
    // The red exit button in the top right corner.
    Color exit = at({1920 - 90, 1080 - 48 + 20});
    EXPECT_GT(exit.r, 0.3f) << exit.r << " " << exit.g << " " << exit.b;
    EXPECT_GT(exit.r, exit.g + 0.1f);
    // The green watch-ad button of the offer, right of the middle.
    Color watch = at({960 + 190 + 100, 540 - 260 + 80});
    EXPECT_GT(watch.g, 0.3f) << watch.r << " " << watch.g << " " << watch.b;
    EXPECT_GT(watch.g, watch.r + 0.1f);
}

}  // namespace
