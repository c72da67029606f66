/*
 * Opens hidden windows for drawing tests, reads the drawn frame back as a texture and sets up a
 * plain scene for the screens. The fixtures build on each other: the base skips or opens its
 * window, and the derived one adds the scene only if that worked.
 */
#include "support/HiddenWindow.h"

#include "content/screens/ScreenTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "foundation/CTime.h"

namespace testsupport {

std::unique_ptr<engine::Window> OpenHiddenWindow(int width, int height) {
    engine::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(o, &error);
    // A non-fatal failure, because the fatal assertions return nothing and cannot be used in a
    // function with a result. The caller must still check for null.
    if (!window) ADD_FAILURE() << "the hidden window did not open: " << error;
    return window;
}

std::shared_ptr<engine::Texture> Screenshot(const std::string& path) {
    EXPECT_TRUE(engine::RenderSystem::instance().SaveScreenshot(path)) << "no screenshot saved at " << path;
    std::shared_ptr<engine::Texture> shot = engine::Texture::Load(path);
    EXPECT_NE(shot, nullptr) << "no PNG at " << path;
    return shot;
}

engine::Color DesignPixel(const engine::Texture& shot, engine::Vector2 design) {
    // 1280 / 1920 and 720 / 1080 are both 2/3, so the design point (960, 540) reads pixel (640,
    // 360). Fractions are cut off.
    return shot.GetPixel(static_cast<int>(design.x * 2 / 3), static_cast<int>(design.y * 2 / 3));
}

void HiddenWindowTest::SetUp() {
    SKIP_WITHOUT_DISPLAY();
    engine::Screen::Reset();
    window = OpenHiddenWindow(width_, height_);
    ASSERT_NE(window, nullptr);
}

void ShowScreensOverGreenScene() {
    using namespace engine;
    Screen::SetResolution(1280, 720, false);
    CTime::instance();
    content::RegisterScreenTemplates();
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.5f, 0.2f, 1);
}

void ScreensWindowTest::SetUp() {
    HiddenWindowTest::SetUp();
    // A skip or a failed assertion returns only from the base SetUp, so control still arrives here
    // and has to be stopped.
    if (IsSkipped() || HasFatalFailure()) return;
    ShowScreensOverGreenScene();
}

}  // namespace testsupport
