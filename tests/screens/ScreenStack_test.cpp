// The screen stack: opening, focus, closing, depths, pooling and screens that go with their scene.
#include "content/screens/ScreenTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "screens/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Log shared by the test screens. Their callbacks append "leave", "return" or "close" with the
// object's name, and the tests compare the whole vector, so both the order of calls and an extra
// call matter. Being global it outlives a single test, which is why SetUp empties it; tests also
// clear it midway to look at one step alone.
std::vector<std::string> g_calls;

// N only makes distinct types out of one body. Distinct types are needed because a screen's
// template is registered and found by its type name.
template <int N>
class TestScreen : public UI_BasicMonitor {
public:
    void OnLeave() override { g_calls.push_back("leave " + gameObject()->name()); }
    void OnReturn() override { g_calls.push_back("return " + gameObject()->name()); }
    void OnClose() override { g_calls.push_back("close " + gameObject()->name()); }
};
using ScreenA = TestScreen<1>;
using ScreenB = TestScreen<2>;
using ScreenC = TestScreen<3>;

// Registers a builder under the asset path plus the type name, so UI::Show<T>() finds a screen
// assembled in code. The lambda holds its own copy of the name because it can run after this
// function has returned.
template <class T>
void RegisterScreen() {
    const std::string name = TypeNameTool::Of<T>();
    engine::Resources::RegisterTemplate(UI::ASSET_PATH + name, [name] {
        auto* rect = engine::UIFactory::NewNode(name, nullptr, engine::UIPlace::Fill());
        // Two panels per screen give each one a pair of depths, which is where the expected 0-1,
        // 2-3 and 4-5 come from.
        for (int i = 0; i < 2; ++i)
            engine::UIFactory::NewNode("Panel" + std::to_string(i), rect->transform(), engine::UIPlace::Fill())
                ->gameObject()
                ->AddComponent<engine::UIPanel>();
        rect->gameObject()->AddComponent<T>();
        return rect->gameObject();
    });
}

class ScreenStack : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        content::RegisterScreenTemplates();
        RegisterScreen<ScreenA>();
        RegisterScreen<ScreenB>();
        RegisterScreen<ScreenC>();
    }
    // Copies the panel depths in uiPanels order, so they can be compared with a plain list.
    std::vector<int> depths(UI* screen) {
        std::vector<int> out;
        for (const auto& p : screen->uiPanels) out.push_back(p->depth);
        return out;
    }
    // GoogleTest builds a new fixture for each test, so the world exists before SetUp registers
    // the templates and is replaced for the next test.
    engine::testing::TestWorld world;
};

TEST_F(ScreenStack, FocusMovesWithPushAndClose) {
    auto* a = UI::Show<ScreenA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), UI::root());
    EXPECT_FALSE(a->isEmbedded);
    auto* b = UI::Show<ScreenB>();
    EXPECT_EQ(UI::focus(), b);
    auto* c = UI::Show<ScreenC>();
    // Each opening notifies only the screen that held the focus: B's takes it from A, C's from B.
    // A hears nothing the second time.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leave " + a->gameObject()->name(), "leave " + b->gameObject()->name()}));
    EXPECT_EQ(depths(a), (std::vector<int>{0, 1}));
    EXPECT_EQ(depths(b), (std::vector<int>{2, 3}));
    EXPECT_EQ(depths(c), (std::vector<int>{4, 5}));

    g_calls.clear();
    b->Close();  // not the top: no return
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close " + b->gameObject()->name()}));
    EXPECT_EQ(UI::focus(), c);
    g_calls.clear();
    c->Close();
    // The closing screen is called first, then the one that regains the focus. B is already
    // closed, so the return goes to A.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close " + c->gameObject()->name(), "return " + a->gameObject()->name()}));
    EXPECT_EQ(UI::focus(), a);
    c->Close();  // a second close does nothing
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_TRUE(UI::IsNullOrClose(c));

    // Destroyed one second after closing.
    engine::Ref<UI> closed(c);
    // 0.9 s falls short of the one second and the screen is still there; 0.2 s more makes 1.1 s
    // and the reference reads empty.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(closed.get());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(closed.get());
}

TEST_F(ScreenStack, MovingTheTopToTheBottom) {
    auto* a = UI::Show<ScreenA>();
    auto* b = UI::Show<ScreenB>();
    auto* c = UI::Show<ScreenC>();
    g_calls.clear();
    // Index 0 is the bottom and the last entry has the focus, so {a, b, c} becomes {c, a, b} and B
    // takes over. C gets a leave but no close, since it stays open.
    c->SetStackIndex(0);
    EXPECT_EQ(UI::stack(), (std::vector<UI*>{c, a, b}));
    EXPECT_EQ(UI::focus(), b);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leave " + c->gameObject()->name(), "return " + b->gameObject()->name()}));
    // Depths follow the new order: C held 4 and 5 while it was on top.
    EXPECT_EQ(depths(c), (std::vector<int>{0, 1}));
}

TEST_F(ScreenStack, ASecondShowOpensASecondScreenAndEmbeddedScreensStayOffTheStack) {
    auto* first = UI::Show<ScreenA>();
    auto* second = UI::Show<ScreenA>();
    EXPECT_NE(first, second);
    EXPECT_EQ(UI::stack().size(), 2u);
    // Passing a parent is what embeds the screen. It adds its panels to the host's list but takes
    // neither a stack entry nor the focus.
    auto* inner = UI::Show<ScreenB>(second->transform());
    EXPECT_TRUE(inner->isEmbedded);
    EXPECT_EQ(UI::stack().size(), 2u);
    EXPECT_EQ(second->uiPanels.size(), 4u);  // its own two and the embedded screen's
    EXPECT_EQ(UI::focus(), second);
}

TEST_F(ScreenStack, AScreenOfAnUnloadedSceneIsDroppedNotCalled) {
    auto* a = UI::Show<ScreenA>();
    engine::Object::DontDestroyOnLoad(UI::root()->gameObject());
    auto* b = UI::Show<ScreenB>();
    // Destroying the object without Close stands in for a scene taking its screen along. The stack
    // has to drop the entry by itself.
    engine::Object::Destroy(b->gameObject());
    world.Step();
    EXPECT_EQ(UI::focus(), a);
    EXPECT_EQ(UI::stack(), (std::vector<UI*>{a}));
    g_calls.clear();
    auto* c = UI::Show<ScreenC>();
    c->Close();
    // B must not appear here: the leave goes to A, the screen now on top, and closing C returns to
    // A as well.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leave " + a->gameObject()->name(), "close " + c->gameObject()->name(),
                                                 "return " + a->gameObject()->name()}));
}

TEST_F(ScreenStack, PoolingKeepsTheScreen) {
    UI* pooled = UI::PutPool(TypeNameTool::Of<ScreenA>(), nullptr);
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->isPool);
    EXPECT_FALSE(pooled->gameObject()->activeSelf());
    EXPECT_TRUE(UI::stack().empty());
    auto* shown = UI::Show<ScreenA>();
    EXPECT_EQ(shown, pooled);
    EXPECT_EQ(UI::focus(), shown);
    shown->Close();
    engine::Ref<UI> kept(shown);
    // Two seconds is well past the one-second delay that removes an unpooled screen.
    world.StepSeconds(2);
    EXPECT_TRUE(kept.get());
}

TEST_F(ScreenStack, AMissingTemplateOpensNothing) {
    engine::testing::LogCapture log;
    // Never registered, so the lookup by its type name fails; Show then returns null and logs the
    // reason.
    class Unknown : public UI {};
    EXPECT_EQ(UI::Show<Unknown>(), nullptr);
    EXPECT_TRUE(log.Contains("no screen template"));
}

TEST_F(ScreenStack, ToggleControllerValue) {
    UI::ToggleController choice;
    auto* canvas = engine::UIFactory::NewCanvas("Canvas");
    for (int i = 0; i < 3; ++i)
        choice.toggles.emplace_back(
            engine::UIFactory::NewToggle("T" + std::to_string(i), canvas->transform(), engine::UIPlace::Fill(), ""));
    EXPECT_EQ(choice.value(), 0);
    choice.SetValue(2);
    EXPECT_EQ(choice.value(), 2);
    // Choosing 2 must also switch toggle 0 off, and going back to 0 must switch 2 off; value()
    // alone would not show a toggle left on.
    EXPECT_FALSE(choice.toggles[0]->isOn());
    choice.SetValue(0);
    EXPECT_EQ(choice.value(), 0);
    EXPECT_TRUE(choice.toggles[0]->isOn());
    EXPECT_FALSE(choice.toggles[2]->isOn());
}

}  // namespace
