#pragma once
// Tests that draw through OpenGL in a real, hidden window (Mesa's llvmpipe under Xvfb in CI):
// the window opened, screenshots read back as textures and their pixels looked up. Such tests
// skip only where no display can be opened at all.
#include "engine/app/Window.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Skips the running test, with the reason, where no display can be opened (no X server).
#define SKIP_WITHOUT_DISPLAY()                                                                  \
    do {                                                                                        \
        std::string noDisplayWhy_;                                                              \
        if (!engine::Window::DisplayAvailable(&noDisplayWhy_))                                  \
            GTEST_SKIP() << "no display can be opened: " << noDisplayWhy_;                      \
    } while (false)

namespace testsupport {

// A hidden window of `width` x `height` with the OpenGL renderer installed while it lives; null,
// with the reason recorded as a failure of the running test, when it cannot be opened.
std::unique_ptr<engine::Window> OpenHiddenWindow(int width, int height);

// The last frame saved as PNG at `path` and read back; null, with a failure recorded, when
// either step fails.
std::shared_ptr<engine::Texture> Screenshot(const std::string& path);

// The pixel of a 1280 x 720 screenshot at a point in design units (1920 x 1080, origin bottom left).
engine::Color DesignPixel(const engine::Texture& shot, engine::Vector2 design);

// A fixture with a headless world, a folder for screenshots and a hidden window, opened after the
// screen is reset. The screen's resolution is left to the test: it, not the window, sets the image.
class HiddenWindowTest : public ::testing::Test {
protected:
    HiddenWindowTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override;
    // The last frame as `name` in the test's folder, read back.
    std::shared_ptr<engine::Texture> Shoot(const std::string& name) { return Screenshot(dir.path() + "/" + name); }

    engine::testing::TestWorld tw;
    engine::testing::TempDir dir;
    std::unique_ptr<engine::Window> window;

private:
    int width_;
    int height_;
};

// The game's screens over a plain green scene: a 960 x 540 window showing a 1280 x 720 screen,
// the screen templates registered and a main camera that clears to green.
class ScreensWindowTest : public HiddenWindowTest {
protected:
    ScreensWindowTest() : HiddenWindowTest(960, 540) {}
    void SetUp() override;
};

// What ScreensWindowTest adds after its window is open, for tests that open their own.
void ShowScreensOverGreenScene();

}  // namespace testsupport
