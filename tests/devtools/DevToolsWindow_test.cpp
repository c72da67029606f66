// The developer overlays: in a real window the console's input line keeps typed keys from the game;
// a scripted pass shows what the console and the game manager's frame-rate label draw.
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Console.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

class DeveloperOverlay : public testsupport::HiddenWindowTest {
protected:
    DeveloperOverlay() : HiddenWindowTest(640, 360) {}
    void SetUp() override {
        HiddenWindowTest::SetUp();
        // Without a window there is nothing to draw into, so no camera is made.
        if (!window) return;
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = green;
    }
    // Events are pumped before the step so that the frame sees the input queued for it, and the
    // picture is presented after the step has drawn it.
    void Frame() {
        window->PumpEvents();
        tw.Step();
        window->Present();
    }
    static inline const Color green{0.2f, 0.6f, 0.2f, 1};
};

TEST_F(DeveloperOverlay, TheConsoleKeepsTypedKeysFromTheGame) {
    gui::Console* console = gui::Console::instance();
    ASSERT_NE(console, nullptr);
    console->Show(true);
    console->Log("Hack Money", "incorrect arguments", gui::ConsoleLevel::Error, true);
    // The console takes the keyboard while it is drawn, so a few frames must pass before typing.
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_TRUE(gui::WantsKeyboard()) << "the input line takes the keyboard when the console opens";

    window->PushKeyEvent(KeyCode::W, true);
    // A key press reaches the program twice, as a key state and as typed text. The test sends
    // both, because the console must take the text and also hide the key state from the game.
    window->PushTextEvent("w");
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "a key typed into the console does not drive";
    EXPECT_EQ(console->input, "w");
    window->PushKeyEvent(KeyCode::Escape, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "nor does it pause";

    console->Show(false);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(gui::WantsKeyboard());
    // W has been down since the first part of the test. It is released first so that the next
    // event is a new press.
    window->PushKeyEvent(KeyCode::W, false);
    window->PushKeyEvent(KeyCode::W, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "with the console closed the keys are the game's again";
}

// What a pass draws, recorded.
class Recorder : public gui::Drawer {
public:
    std::vector<std::string> drawn;
    bool Button(const std::string& text, const Rect&) override {
        drawn.push_back("button " + text);
        return false;
    }
    void Label(const std::string& text, const Rect&, const Color&, int) override { drawn.push_back("label " + text); }
    void Box(const std::string& text, const Rect&) override { drawn.push_back("box " + text); }
    bool TextField(const std::string& id, std::string&, const Rect&, bool) override {
        drawn.push_back("field " + id);
        return false;
    }
    bool Has(const std::string& what) const { return std::find(drawn.begin(), drawn.end(), what) != drawn.end(); }
    bool HasPrefix(const std::string& what) const {
        // rfind with position 0 tests only the start of the line.
        return std::any_of(drawn.begin(), drawn.end(), [&](const std::string& d) { return d.rfind(what, 0) == 0; });
    }
};

TEST(DeveloperOverlayPass, TheConsoleAndTheFrameRateLabelDrawThemselves) {
    engine::testing::TestWorld world;
    auto* vesk = GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    gui::Console* console = gui::Console::instance();
    world.Step();
    Recorder nothing;
    gui::RunPass(nothing);
    EXPECT_TRUE(nothing.drawn.empty()) << "a hidden console with nothing to peek and no label draw nothing";

    // The last argument lets the message show while the console is hidden. The tag is drawn in
    // capitals and brackets, so Hack Money becomes [HACK MONEY].
    console->Log("Hack Money", "incorrect arguments", gui::ConsoleLevel::Error, true);
    Recorder peek;
    gui::RunPass(peek);
    EXPECT_TRUE(peek.Has("label [HACK MONEY] incorrect arguments")) << "the peek log while hidden";
    EXPECT_FALSE(peek.HasPrefix("field"));

    console->Show(true);
    vesk->showFPS = true;
    world.Step(40);
    Recorder shown;
    gui::RunPass(shown);
    EXPECT_TRUE(shown.Has("box Console"));
    EXPECT_TRUE(shown.Has("field console-input"));
    EXPECT_TRUE(shown.Has("label [HACK MONEY] incorrect arguments"));
    // Only the prefix is compared, because the number behind it is measured and not fixed by the
    // test.
    EXPECT_TRUE(shown.HasPrefix("label FPS: "));
}

}  // namespace
