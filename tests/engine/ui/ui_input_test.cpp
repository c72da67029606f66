// Presses through the real input path: hit testing through overlapping panels, blockers, canvas
// groups and inactive parents; the press, drag and click sequence of buttons, toggles, sliders,
// scroll views and input fields; and what the test driver reports.
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Masks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::PressResult;

namespace {

// ui is built from tw, so tw has to be declared before it. All buttons made by MakeButton share
// the one click counter, which means a count does not tell which button was hit.
struct UIInput : ::testing::Test {
    engine::testing::TestWorld tw;
    engine::testing::UIDriver ui{tw};
    Canvas* canvas = nullptr;
    int clicks = 0;
    void SetUp() override {
        // Screen and input state is static and would carry over from the test before, so it is
        // reset before the canvas is created.
        Screen::Reset();
        Input::Reset();
        canvas = UIFactory::NewCanvas("Canvas");
    }
    // Places the button relative to its parent's centre. The name serves both as the node's name
    // in paths and as the label's text.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos) {
        Button* b = UIFactory::NewButton(name, parent, UIPlace::At({0.5f, 0.5f}, pos, {200, 80}), name);
        b->onClick.Add([this] { ++clicks; });
        return b;
    }
};

TEST_F(UIInput, ButtonClicksOnceThroughThePress) {
    MakeButton("Play", canvas->transform(), {});
    PressResult r = ui.press("Canvas/Play");
    EXPECT_TRUE(r) << r.describe();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.text("Play"), "Play");
}

TEST_F(UIInput, ButtonShowsPressedWhileHeldAndReleasedAwayDoesNotClick) {
    Button* b = MakeButton("Play", canvas->transform(), {});
    // The touch is sent by hand instead of through the driver, because the state has to be checked
    // while the finger is still down.
    Vector2 c = b->GetComponent<RectTransform>()->screenCenter();
    ScriptedInput::TouchDown(1, c);
    tw.Step(2);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    // 400 pixels to the side is far outside the button, which reaches 100 from its centre. A
    // release there ends the press without a click.
    ScriptedInput::TouchMove(1, c + Vector2(400, 0));  // off the button; buttons take no drags
    tw.Step();
    ScriptedInput::TouchUp(1, c + Vector2(400, 0));
    tw.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());
}

// Order on screen follows panel depth before position in the tree. The driver checks what lies on
// top of the target and reports the path of the blocking node in detail.
TEST_F(UIInput, HigherPanelStopsThePressAndTheDriverSaysWhatBlocks) {
    RectTransform* low = UIFactory::NewNode("Low", canvas->transform(), UIPlace::Fill());
    low->gameObject()->AddComponent<UIPanel>()->depth = 1;
    MakeButton("Buy", low->transform(), {});
    RectTransform* high = UIFactory::NewNode("Popup", canvas->transform(), UIPlace::Fill());
    high->gameObject()->AddComponent<UIPanel>()->depth = 2;
    UIFactory::NewImage("Shade", high->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.5f));
    // The popup comes first in the tree; its depth still puts it on top.
    high->transform()->SetAsFirstSibling();
    PressResult r = ui.press("Low/Buy");
    EXPECT_EQ(r.outcome, PressResult::Outcome::Blocked);
    EXPECT_EQ(r.detail, "Canvas/Popup/Shade");
    EXPECT_EQ(clicks, 0);
    // A raw press at the same place does not reach the button either.
    ui.pressAt({960, 540});
    // The point (960, 540) is where the button lies, at the centre of the canvas, so this press
    // too meets the shade first.
    EXPECT_EQ(clicks, 0);
    high->gameObject()->SetActive(false);
    // An inactive panel takes no part in hit testing, so the same press now arrives.
    EXPECT_TRUE(ui.press("Low/Buy"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInput, CanvasGroupsPassPressesThroughOrSwitchInteractionOff) {
    MakeButton("Go", canvas->transform(), {});
    Image* overlay = UIFactory::NewImage("Overlay", canvas->transform(), UIPlace::Fill(), Color(1, 1, 1, 0));
    EXPECT_EQ(ui.press("Go").outcome, PressResult::Outcome::Blocked);  // an invisible blocker still blocks
    auto* g = overlay->gameObject()->AddComponent<CanvasGroup>();
    // The group's switch takes the overlay out of hit testing, so presses reach what lies beneath.
    g->blocksRaycasts = false;
    EXPECT_TRUE(ui.press("Go"));
    EXPECT_EQ(clicks, 1);
    RectTransform* group = UIFactory::NewNode("Group", canvas->transform(), UIPlace::Fill());
    auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
    cg->interactable = false;
    // Placed 300 above the centre, the button does not overlap "Go", so a rise in clicks could not
    // come from there.
    MakeButton("Inner", group->transform(), {0, 300});
    PressResult r = ui.press("Group/Inner");
    EXPECT_EQ(r.outcome, PressResult::Outcome::NotInteractable) << r.describe();
    // The driver refuses to press a node that is not interactable. The raw press skips that check
    // and shows that the UI itself ignores the touch as well.
    ui.pressAt(group->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->screenCenter());
    EXPECT_EQ(clicks, 1);
    cg->interactable = true;
    EXPECT_TRUE(ui.press("Group/Inner"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIInput, DriverReportsMissingAndInactiveNodes) {
    RectTransform* menu = UIFactory::NewNode("Menu", canvas->transform(), UIPlace::Fill());
    MakeButton("Quit", menu->transform(), {});
    EXPECT_EQ(ui.press("Menu/Nope").outcome, PressResult::Outcome::NotFound);
    menu->gameObject()->SetActive(false);
    PressResult r = ui.press("Menu/Quit");
    EXPECT_EQ(r.outcome, PressResult::Outcome::Inactive);
    // The detail names the ancestor that is switched off, not the button, which is active itself.
    EXPECT_EQ(r.detail, "Canvas/Menu");
    EXPECT_FALSE(ui.shown("Menu/Quit"));
    menu->gameObject()->SetActive(true);
    EXPECT_TRUE(ui.shown("Menu/Quit"));
    auto* b = ui.find("Quit")->GetComponent<Button>();
    // This is the button's own switch; the driver reports it in the same way as a group that is
    // not interactable.
    b->interactable = false;
    EXPECT_EQ(ui.press("Quit").outcome, PressResult::Outcome::NotInteractable);
    EXPECT_EQ(clicks, 0);
    std::string dump = ui.dump();
    // In the dump a node's name is followed by its components in brackets, and a text component
    // also shows its content.
    EXPECT_NE(dump.find("Quit [Image] [Button]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Label [Text 'Quit']"), std::string::npos) << dump;
}

// A node counts as shown only if it can be seen: a group alpha of 0 hides it, and so does a
// position outside the visible area, although it stays active in both cases.
TEST_F(UIInput, ShownFollowsGroupAlphaAndClipping) {
    Image* img = UIFactory::NewImage("Badge", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {50, 50}));
    EXPECT_TRUE(ui.shown("Badge"));
    auto* g = img->gameObject()->AddComponent<CanvasGroup>();
    g->alpha = 0;
    EXPECT_FALSE(ui.shown("Badge"));
    g->alpha = 1;
    img->rectTransform()->SetAnchoredPosition({5000, 0});
    EXPECT_FALSE(ui.shown("Badge"));
}

TEST_F(UIInput, TogglesInAGroupKeepOneOn) {
    RectTransform* box = UIFactory::NewNode("Options", canvas->transform(), UIPlace::Fill());
    auto* group = box->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = UIFactory::NewToggle("A", box->transform(), UIPlace::At({0.5f, 0.5f}, {0, 100}, {300, 60}), "A");
    Toggle* b = UIFactory::NewToggle("B", box->transform(), UIPlace::At({0.5f, 0.5f}, {0, -100}, {300, 60}), "B");
    a->SetGroup(group);
    b->SetGroup(group);
    a->SetIsOn(true);
    int changes = 0;
    // The listener is added after the setup, so only changes caused by the presses below are
    // counted.
    b->onValueChanged.Add([&](bool) { ++changes; });
    EXPECT_TRUE(ui.press("Options/B"));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(ui.press("Options/B"));  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // The second press left b on and raised no event, so the count is still 1.
    EXPECT_EQ(changes, 1);
    // The permission to switch off the last toggle is set on the toggle itself, not on the group.
    b->optionCanBeNone = true;
    EXPECT_TRUE(ui.press("Options/B"));
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UIInput, SliderFollowsPressAndDrag) {
    Slider* s = UIFactory::NewSlider("Volume", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 40}));
    // Starts outside the slider's range, so a listener that was not called cannot be mistaken for
    // a value of 0.
    float seen = -1;
    s->onValueChanged.Add([&](float v) { seen = v; });
    Rect r = s->GetComponent<RectTransform>()->screenRect();
    ui.pressAt({r.x + r.width * 0.25f, r.center().y});
    EXPECT_NEAR(s->value(), 0.25f, 0.01f);
    EXPECT_NEAR(seen, 0.25f, 0.01f);
    EXPECT_TRUE(ui.drag("Volume", {100, 0}));  // from the middle, a quarter further
    // The drag starts with a press at the middle, which sets 0.5; 100 of 400 pixels then add 0.25.
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    EXPECT_TRUE(ui.drag("Volume", {1000, 0}));
    // The drag runs far past the end, and the value is held at the maximum exactly.
    EXPECT_EQ(s->value(), 1);
    s->wholeNumbers = true;
    s->maxValue = 10;
    s->SetValue(3.4f);
    EXPECT_EQ(s->value(), 3);
    Rect fill = s->fillRect->screenRect();
    // 3 of 10 fills three tenths of the width. The fill follows the rounded value, not the 3.4
    // that was passed in.
    EXPECT_NEAR(fill.width, r.width * 0.3f, 0.5f);
}

TEST_F(UIInput, DragOnAButtonInAScrollViewScrollsAndCancelsTheClick) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 2000);
    // Without inertia the content stays where the drag leaves it, so its position can be compared
    // with the finger's path.
    sr->inertia = false;
    MakeButton("Row", sr->content->transform(), {0, -300});
    // Anchored to the top edge, the row lies 300 below the top of the content and so inside the
    // 400 high view.
    ui.find("Row")->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    tw.Step();
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
    EXPECT_TRUE(ui.drag("Row", {0, 160}, 8));
    EXPECT_EQ(clicks, 0);
    tw.Step(3);
    EXPECT_NEAR(sr->content->anchoredPosition().y, 160, 1);
    // Content of 2000 in a view of 400 can travel 1600. The top reads 1, so 160 pixels of travel
    // give 0.9.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1 - 160.0f / 1600.0f, 1e-3f);
    EXPECT_NEAR(sr->verticalScrollbar->value(), sr->verticalNormalizedPosition(), 1e-4f);
    // A short press on the row is still a click.
    EXPECT_TRUE(ui.press("Row"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInput, ScrollViewKeepsGoingAfterAFlingThenStops) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 4000);
    tw.Step();
    Vector2 c = sr->GetComponent<RectTransform>()->screenCenter();
    ScriptedInput::TouchDown(1, c);
    tw.Step();
    // The finger moves 30 pixels a frame and lifts without a pause, so the view still has speed at
    // the release.
    for (int i = 1; i <= 5; ++i) {
        ScriptedInput::TouchMove(1, c + Vector2(0, 30.0f * static_cast<float>(i)));
        tw.Step();
    }
    ScriptedInput::TouchUp(1, c + Vector2(0, 150));
    tw.Step();
    float released = sr->content->anchoredPosition().y;
    EXPECT_GT(sr->velocity.y, 500);
    tw.Step(30);
    float later = sr->content->anchoredPosition().y;
    EXPECT_GT(later, released + 100);
    tw.StepSeconds(8);
    // The speed has to reach exactly 0, not just become small. Otherwise the content would creep
    // on and the position check below would fail.
    EXPECT_EQ(sr->velocity.y, 0);
    float rest = sr->content->anchoredPosition().y;
    tw.Step(10);
    EXPECT_EQ(sr->content->anchoredPosition().y, rest);
}

TEST_F(UIInput, ScrollViewSpringsBackOrClampsAtItsEnds) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 1000);
    // Inertia is off, so the return to the edge is the work of the spring alone.
    sr->inertia = false;
    tw.Step();
    EXPECT_TRUE(ui.drag("List", {0, -300}, 6));  // pulled down past the top
    float pulled = sr->content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);  // the rubber band gives less than the finger moved
    tw.StepSeconds(2);
    EXPECT_NEAR(sr->content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-3f);
    sr->movementType = ScrollRect::MovementType::Clamped;
    EXPECT_TRUE(ui.drag("List", {0, 2000}, 6));
    // Content of 1000 in a view of 400 leaves 600 of travel, and a clamped view stops there
    // although the finger went 2000.
    EXPECT_NEAR(sr->content->anchoredPosition().y, 600, 0.5f);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-3f);
    sr->SetNormalizedPosition({0, 0.5f});
    // Half of the 600 is 300, measured from either end.
    EXPECT_NEAR(sr->content->anchoredPosition().y, 300, 0.5f);
}

// Content of 200 in a view of 400 leaves no travel to take a fraction of, so the position reads 0
// and setting it has no effect.
TEST_F(UIInput, ContentThatFitsReadsZeroAndIgnoresMoves) {
    ScrollRect* sr = UIFactory::NewScrollView("Short", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 200);
    sr->SetVerticalNormalizedPosition(0.7f);
    EXPECT_EQ(sr->verticalNormalizedPosition(), 0);
    EXPECT_EQ(sr->horizontalNormalizedPosition(), 0);
}

TEST_F(UIInput, ClippedPartsOfAListCannotBePressed) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 2000);
    MakeButton("Far", sr->content->transform(), {0, 0});
    ui.find("Far")->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // 1500 below the top is far outside the 400 high view. The button is active but clipped, which
    // the driver reports as blocked rather than inactive or missing.
    ui.find("Far")->GetComponent<RectTransform>()->SetAnchoredPosition({0, -1500});
    PressResult r = ui.press("Far");
    EXPECT_EQ(r.outcome, PressResult::Outcome::Blocked) << r.describe();
    EXPECT_FALSE(ui.shown("Far"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIInput, MouseWheelScrollsTheViewUnderThePointer) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 2000);
    sr->movementType = ScrollRect::MovementType::Clamped;
    tw.Step();
    // The wheel goes to the view under the pointer, so the mouse has to be there before the scroll
    // is sent.
    ScriptedInput::MouseMove(sr->GetComponent<RectTransform>()->screenCenter());
    ScriptedInput::Scroll({0, -2});  // two notches down
    tw.Step(2);
    // Scrolling down moves the content up, which is the positive direction of its anchored
    // position.
    EXPECT_NEAR(sr->content->anchoredPosition().y, 2 * UISystem::kWheelStep, 0.5f);
}

TEST_F(UIInput, InputFieldTakesTypedTextUpToItsLimit) {
    InputField* f = UIFactory::NewInputField("Name", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 60}), "Your name");
    f->characterLimit = 6;
    std::string ended;
    f->onEndEdit.Add([&](std::string s) { ended = s; });
    // The field has no focus yet, so this text must not arrive.
    ScriptedInput::Type("ignored");
    tw.Step();
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(ui.press("Name"));
    EXPECT_TRUE(f->isFocused());
    ScriptedInput::Type("骑手Rider");
    tw.Step();
    // The limit counts characters, not bytes: the seven typed characters are cut to six, although
    // the two Chinese ones take three bytes each in UTF-8.
    EXPECT_EQ(f->text(), "骑手Ride");
    ScriptedInput::KeyDown(KeyCode::Backspace);
    tw.Step();
    ScriptedInput::KeyUp(KeyCode::Backspace);
    EXPECT_EQ(f->text(), "骑手Rid");
    EXPECT_EQ(ui.text("Name/Text"), "骑手Rid");
    // The placeholder is switched off as long as the field holds text.
    EXPECT_FALSE(ui.find("Name/Placeholder")->GetComponent<Text>()->enabled());
    ui.pressAt({10, 10});  // a press elsewhere ends the edit
    EXPECT_FALSE(f->isFocused());
    // The listener receives the final text when the focus is lost.
    EXPECT_EQ(ended, "骑手Rid");
}

TEST_F(UIInput, HitAreaMakesAnUndrawnNodePressable) {
    RectTransform* zone = UIFactory::NewNode("Zone", canvas->transform(), UIPlace::At({0, 0}, {100, 100}, {200, 200}));
    // Without a size of its own, the area reacts at the node's centre although nothing is drawn
    // there.
    auto* area = zone->gameObject()->AddComponent<UIHitArea>();
    auto* l = zone->gameObject()->AddComponent<PointerListener>();
    int downs = 0, ups = 0, taps = 0;
    l->onDown.Add([&] { ++downs; });
    l->onUp.Add([&] { ++ups; });
    l->onClick.Add([&] { ++taps; });
    EXPECT_TRUE(ui.press("Zone"));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(taps, 1);
    // The area becomes a 20 pixel square centred 80 right of and above the middle, so it spans 70
    // to 90 on both axes. The node's centre no longer reacts, but the offset point does.
    area->size = {20, 20};
    area->center = {80, 80};
    ui.pressAt(zone->screenCenter());
    EXPECT_EQ(downs, 1);
    ui.pressAt(zone->screenCenter() + Vector2(80, 80));
    EXPECT_EQ(downs, 2);
}

}  // namespace

namespace {

TEST_F(UIInput, DraggingTheScrollBarMovesTheList) {
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 400}), 2000);
    tw.Step();
    Scrollbar* bar = sr->verticalScrollbar.get();
    ASSERT_NE(bar, nullptr);
    // The handle's size is the visible share of the content, 400 of 2000, or a fifth of the bar.
    EXPECT_NEAR(bar->size(), 400.0f / 2000.0f, 1e-3f);
    EXPECT_NEAR(bar->value(), 1, 1e-3f);
    EXPECT_TRUE(ui.drag("List/Scrollbar Vertical/Sliding Area/Handle", {0, -160}, 8));
    // The bar's free run is 320 of its 400 pixels: half of it scrolls half the list.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 0.02f);
    // Half of the 1600 pixels of travel is 800. The tolerance is wide because a small error on the
    // short bar is multiplied in the list.
    EXPECT_NEAR(sr->content->anchoredPosition().y, 800, 35);
}

}  // namespace

namespace {

TEST_F(UIInput, ClonedWidgetsPointAtTheirOwnParts) {
    Button* b = MakeButton("Proto", canvas->transform(), {0, 200});
    ScrollRect* sr = UIFactory::NewScrollView("List", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {0, -200}, {400, 300}), 1000);
    GameObject* copy = Object::Instantiate(b->gameObject(), canvas->transform());
    copy->SetName("Copy");
    // Moved to the centre, the copy overlaps neither the original button above nor the list below.
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    auto* cb = copy->GetComponent<Button>();
    ASSERT_NE(cb, nullptr);
    // A reference to a part inside the cloned object has to point at the clone's part, otherwise
    // the copy would tint the original's graphic.
    EXPECT_EQ(cb->targetGraphic.get(), copy->GetComponent<Image>());
    // Renaming the node does not touch the label, which keeps the copied text.
    EXPECT_EQ(ui.text("Copy"), "Proto");
    int copied = 0;
    // Clearing first makes sure that the listener added next is the only one, whatever the clone
    // carried over.
    cb->onClick.Clear();
    cb->onClick.Add([&] { ++copied; });
    EXPECT_TRUE(ui.press("Canvas/Copy"));
    EXPECT_EQ(copied, 1);
    GameObject* list2 = Object::Instantiate(sr->gameObject(), canvas->transform());
    auto* sr2 = list2->GetComponent<ScrollRect>();
    EXPECT_EQ(sr2->content.get(), list2->transform()->Find("Viewport/Content")->gameObject()->GetComponent<RectTransform>());
    EXPECT_NE(sr2->verticalScrollbar.get(), sr->verticalScrollbar.get());
    // Moving the copy's bar moves the copy's list only.
    list2->GetComponent<RectTransform>()->SetAnchoredPosition({600, 0});
    tw.Step();
    float before = sr->content->anchoredPosition().y;
    EXPECT_TRUE(ui.drag("/Canvas/List(Clone)/Scrollbar Vertical/Sliding Area/Handle", {0, -100}, 5));
    EXPECT_GT(sr2->content->anchoredPosition().y, 100);
    // If the copy still held the original's bar or content, this drag would have moved the first
    // list.
    EXPECT_EQ(sr->content->anchoredPosition().y, before);
}

TEST_F(UIInput, ACopiedToggleGroupHoldsItsOwnToggles) {
    RectTransform* box = UIFactory::NewNode("Options", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {-400, 0}, {300, 300}));
    auto* group = box->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        // The two toggles sit at 60 and -60 and are 60 high, so they do not overlap and a press
        // hits just one.
        Toggle* t = UIFactory::NewToggle("T" + std::to_string(i), box->transform(), UIPlace::At({0.5f, 0.5f}, {0, 60.0f - 120 * i}, {300, 60}), "T");
        t->SetGroup(group);
        t->SetIsOn(i == 0);
    }
    GameObject* copy = Object::Instantiate(box->gameObject(), canvas->transform());
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
    auto* g2 = copy->GetComponent<ToggleGroup>();
    // The copied toggles have to be registered with the copied group, and that group must not list
    // the originals.
    ASSERT_EQ(g2->toggles().size(), 2u);
    for (Toggle* t : g2->toggles()) EXPECT_TRUE(t->transform()->IsChildOf(copy->transform()));
    EXPECT_TRUE(ui.press("/Canvas/Options(Clone)/T1"));
    EXPECT_TRUE(copy->transform()->Find("T1")->gameObject()->GetComponent<Toggle>()->isOn());
    // With a shared group, switching on the copy's T1 would have switched this toggle off.
    EXPECT_TRUE(box->transform()->Find("T0")->gameObject()->GetComponent<Toggle>()->isOn());
}

}  // namespace
