// The glyph atlas through a new player's boot, lobby visit and first race in a real window: the
// texts the game shows, at the sizes it shows them (the countdown's pop, panels scaling in), fit
// without the atlas ever being full, and it stays small.
#include "support/BootedGame.h"
#include "support/HiddenWindow.h"

#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "screens/UI_InGame_Main.h"

#include <gtest/gtest.h>

namespace {

class TextAtlas : public testsupport::BootedGame {};

TEST_F(TextAtlas, ABootALobbyVisitAndARaceNeverFillIt) {
    SKIP_WITHOUT_DISPLAY();
    engine::Screen::Reset();
    std::unique_ptr<engine::Window> window = testsupport::OpenHiddenWindow(960, 540);
    ASSERT_NE(window, nullptr);
    engine::Screen::SetResolution(1280, 720, false);
    engine::testing::LogCapture log;
    Boot();
    if (HasFatalFailure()) return;
    world.StepSeconds(1);
    RaceLevelOne();
    if (HasFatalFailure()) return;
    UI_InGame_Main* hud = UI_InGame_Main::Instance();
    ASSERT_TRUE(StepUntil([hud] { return hud->_signalOff; }, 10)) << "the start signal ends";
    engine::ScriptedInput::KeyDown(engine::KeyCode::UpArrow);
    world.StepSeconds(3);
    engine::ScriptedInput::KeyUp(engine::KeyCode::UpArrow);

    const std::shared_ptr<engine::Font> font = engine::Font::Default();
    EXPECT_GT(font->glyphCount(), 100) << "the texts were drawn";
    EXPECT_EQ(log.Count("glyph atlas full"), 0);
    EXPECT_LE(font->atlas()->width(), 1024) << "one channel, 1 MiB at most";
    EXPECT_EQ(font->atlas()->format(), engine::TextureFormat::Alpha8);
}

}  // namespace
