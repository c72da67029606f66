/*
 * Exercises the helpers that sit on process-wide state: device id, screen size, gamepad names,
 * memory figures and texture files. ScreenTool's size is static and outlives a test, so the test
 * that changes it successfully puts 1920 by 1080 back for the others. Log results are observed
 * through a listener or a LogCapture set up before the calls. Files go into a temporary folder and
 * are read back through the engine's own loader.
 */
#include "foundation/EnvironmentTool.h"
#include "foundation/InputTool.h"
#include "foundation/ScreenTool.h"
#include "foundation/SystemTool.h"
#include "foundation/TextureTool.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using Point2 = engine::Vector2;
using Point3 = engine::Vector3;

}  // namespace

TEST(SystemTool, DeviceIdIsFortyCharactersFromTheAlphabetAndStays) {
    const std::string first = SystemTool::deviceUniqueID();
    ASSERT_EQ(first.size(), 40u);
    for (char c : first) EXPECT_NE(std::string(SystemTool::Alphabet).find(c), std::string::npos) << c;
    // A second call must return the same text, so the id cannot be drawn afresh on each call.
    EXPECT_EQ(SystemTool::deviceUniqueID(), first);
    // 40 draws of 62 characters: one repeated character throughout would mean a broken draw.
    EXPECT_NE(first.find_first_not_of(first[0]), std::string::npos);
}

TEST(ScreenTool, RatioOfTheDesignSizeWithoutAWindow) {
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_EQ(ScreenTool::height, 1080);
    Point2 p = ScreenTool::ToRatio(Point2{960, 540});
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // Only x and y are divided by the screen size: 1920 / 1920 and 270 / 1080. The z value of 7
    // passes through unchanged.
    Point3 q = ScreenTool::ToRatio(Point3{1920, 270, 7});
    EXPECT_FLOAT_EQ(q.x, 1.0f);
    EXPECT_FLOAT_EQ(q.y, 0.25f);
    EXPECT_FLOAT_EQ(q.z, 7.0f);
}

TEST(ScreenTool, RefreshReadsTheEngineScreenAndTakesASizeByHand) {
    engine::Screen::SetResolution(1280, 720, false);
    ScreenTool::Refresh();
    EXPECT_EQ(ScreenTool::width, 1280);
    EXPECT_EQ(ScreenTool::height, 720);
    // 180 / 720 is 0.25; dividing by the earlier height of 1080 would give about 0.17.
    EXPECT_FLOAT_EQ(ScreenTool::ToRatio(Point2{640, 180}).y, 0.25f);
    ScreenTool::Refresh(2560, 1440);
    EXPECT_EQ(ScreenTool::width, 2560);
    // Following the window: a window of another size gives other fractions.
    engine::Screen::ClearResolution();
    engine::Screen::SetWindowSize(1000, 500);
    ScreenTool::Refresh();
    EXPECT_EQ(ScreenTool::width, 1000);
    EXPECT_EQ(ScreenTool::height, 500);
    // The engine screen is reset first and then read again, because Refresh copies whatever size
    // the engine reports at that moment. Leaving 1000 by 500 behind would break the tests that
    // expect the design size.
    engine::Screen::Reset();
    ScreenTool::Refresh();
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_EQ(ScreenTool::height, 1080);
}

TEST(ScreenTool, ZeroSizeIsRefusedSoRatiosStayFinite) {
    engine::Debug::SetEchoToStderr(false);
    int warnings = 0;
    // The listener captures a local variable by reference, so it has to be removed before this
    // test returns. The comparison adds 1 for a warning and 0 for other types.
    int id = engine::Debug::AddListener([&](engine::LogType t, const std::string&) { warnings += t == engine::LogType::Warning; });
    // A bad pair is refused as a whole: the valid 1080 is not taken over on its own, and the
    // second call, with both values bad, still gives one warning.
    ScreenTool::Refresh(0, 1080);
    ScreenTool::Refresh(-5, 0);
    engine::Debug::RemoveListener(id);
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(ScreenTool::width, 1920);
    EXPECT_FLOAT_EQ(ScreenTool::ToRatio(Point2{960, 540}).x, 0.5f);
}

TEST(InputTool, TheEngineGamepadsNameWhileConnected) {
    engine::testing::TestWorld tw;
    // Starts from a cleared input state, so the first check does not depend on tests that ran
    // earlier.
    engine::Input::Reset();
    EXPECT_TRUE(InputTool::GetJoystickNames().empty());
    engine::ScriptedInput::ConnectGamepad("Pad One");
    // Each scripted connection change is followed by a Step before the names are read.
    tw.Step();
    EXPECT_EQ(InputTool::GetJoystickNames(), (std::vector<std::string>{"Pad One"}));
    engine::ScriptedInput::DisconnectGamepad();
    tw.Step();
    EXPECT_TRUE(InputTool::GetJoystickNames().empty());
    engine::ScriptedInput::ConnectGamepad("");  // a slot with no name is left out
    tw.Step();
    EXPECT_TRUE(engine::Input::gamepadConnected());
    EXPECT_TRUE(InputTool::GetJoystickNames().empty());
}

TEST(EnvironmentTool, ProcessMemoryFigures) {
    EXPECT_EQ(EnvironmentTool::currentProcess(), static_cast<int>(::getpid()));
    const auto total = EnvironmentTool::totalMemory();
    const auto used = EnvironmentTool::usedMemory();
    EXPECT_GT(used, 0);
    EXPECT_GE(total, used);
    EXPECT_EQ(total % 1024, 0);  // the kernel reports whole kilobytes
}

TEST(TextureTool, PNGAndJPEGFilesReadBackAsTheTexture) {
    engine::testing::TempDir dir;
    engine::Debug::SetEchoToStderr(false);
    // Width and height differ, so an image saved with the two swapped would not pass.
    engine::Texture tex(4, 2, "flag");
    tex.Fill(engine::Color(0, 0, 1, 1));
    tex.SetPixel(0, 0, engine::Color(1, 0, 0, 1));  // bottom left stays bottom left
    const std::string png = dir.path() + "/flag.png";
    ASSERT_TRUE(TextureTool::SavePNGImage(&tex, png));
    auto back = engine::Texture::Load(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 2);
    // Exact equality can be asked for because PNG is lossless and the channels here are 0 or 1,
    // which 8-bit storage keeps exactly.
    EXPECT_EQ(back->pixels(), tex.pixels());

    // A second save replaces the file.
    tex.Fill(engine::Color(0, 1, 0, 1));
    ASSERT_TRUE(TextureTool::SavePNGImage(&tex, png));
    EXPECT_EQ(engine::Texture::Load(png)->pixels(), tex.pixels());

    engine::Texture big(32, 32, "solid");
    big.Fill(engine::Color(1, 0.5f, 0, 1));
    const std::string jpg = dir.path() + "/solid.jpg";
    ASSERT_TRUE(TextureTool::SaveJPEGImage(&big, jpg, 90));
    auto lossy = engine::Texture::Load(jpg);
    ASSERT_NE(lossy, nullptr);
    // JPEG is lossy, so one pixel in the middle of a plain colour is compared with a tolerance of
    // 0.05, about 13 steps of 255.
    engine::Color c = lossy->GetPixel(16, 16);
    EXPECT_NEAR(c.r, 1.0f, 0.05f);
    EXPECT_NEAR(c.g, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.0f, 0.05f);
    EXPECT_TRUE(TextureTool::SaveJPEGImage(&big, dir.path() + "/low.jpg", 0));  // quality clamped to 1
}

TEST(TextureTool, NothingToSaveOrNowhereToWriteIsLoggedAndFalse) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
    engine::Texture empty;
    EXPECT_FALSE(TextureTool::SavePNGImage(nullptr, dir.path() + "/a.png"));
    EXPECT_FALSE(TextureTool::SavePNGImage(&empty, dir.path() + "/a.png"));
    engine::Texture tex(2, 2);
    EXPECT_FALSE(TextureTool::SaveJPEGImage(&tex, dir.path() + "/no/such/folder/a.jpg", 50));
    // One error for each refused save: a null texture, a texture without pixels and a folder that
    // does not exist.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3);
}
