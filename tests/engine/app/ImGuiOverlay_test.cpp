// The developer overlay in a real window: made only once something draws on it, its receivers'
// buttons then drawn with Dear ImGui on every shown frame. Skipped only when no display can be
// opened at all.
#include "engine/core/GameObject.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/Camera.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

class Buttons : public Behaviour {
public:
    int passes = 0;
    int presses = 0;
    void OnGUI() override {
        ++passes;
        if (gui::Button("Reset lap", Rect(20, 20, 200, 60))) ++presses;
        if (gui::Button("Skip", Rect(20, 90, 200, 60))) ++presses;
    }
};

class ImGuiOverlay : public testsupport::HiddenWindowTest {
protected:
    ImGuiOverlay() : HiddenWindowTest(640, 360) {}
};

TEST_F(ImGuiOverlay, DrawsItsReceiversOnEveryShownFrameAndNothingWithoutThem) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();

    auto* buttons = GameObject::Create("Developer")->AddComponent<Buttons>();
    auto frame = [&] {
        window->PumpEvents();
        tw.Step();
        window->Present();
    };
    frame();
    EXPECT_EQ(buttons->passes, 0) << "not a receiver: the overlay is not even made";

    gui::AddReceiver(buttons);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(buttons->passes, 3);
    EXPECT_EQ(buttons->presses, 0) << "nobody clicked";

    buttons->SetEnabled(false);
    frame();
    EXPECT_EQ(buttons->passes, 3);
    Object::Destroy(buttons->gameObject());
    frame();
    frame();
    EXPECT_EQ(gui::receiverCount(), 0);
}

}  // namespace
