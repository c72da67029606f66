// The small widgets of the screens: the section gauge, the looping colour and the scheme button's
// look.
#include "screens/ControllerButton.h"
#include "screens/UISectionSlider.h"
#include "screens/UITweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::GameObject;

TEST(UISectionSlider, TheValueIsClampedToTheSectionsAndPaintsThem) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("Gauge");
    auto* gauge = go->AddComponent<UISectionSlider>();
    gauge->onColor = Color(0, 1, 0, 1);
    gauge->offColor = Color(0.2f, 0.2f, 0.2f, 1);
    // Created out of order on purpose, so that finding S1 first proves sorting by name and not by
    // child order.
    for (const char* name : {"S3", "S1", "S5", "S2", "S4"})
        engine::UIFactory::NewImage(name, go->transform(), engine::UIPlace::Fill());
    // The flag is a one-shot request: EditorUpdate collects the sections and resets it.
    gauge->updateSections = true;
    gauge->EditorUpdate();
    ASSERT_EQ(gauge->sections.size(), 5u);
    EXPECT_EQ(gauge->sections[0]->gameObject()->name(), "S1") << "the sections go by name";
    EXPECT_FALSE(gauge->updateSections);
    struct Case {
        int set, stored, on;
    };
    // With five sections, 7 is stored as 5 and -2 as 0. The last row follows an empty gauge, so it
    // also checks that sections light up again.
    for (const Case& c : {Case{3, 3, 3}, Case{7, 5, 5}, Case{-2, 0, 0}, Case{1, 1, 1}}) {
        gauge->value(c.set);
        EXPECT_EQ(gauge->value(), c.stored) << c.set;
        int on = 0;
        for (const auto& s : gauge->sections) on += s->color == gauge->onColor;
        EXPECT_EQ(on, c.on) << c.set;
        // The count does not tell which sections are lit. For 3, indices 0 to 2 must have the on
        // colour and 3 and 4 the off colour.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(gauge->sections[static_cast<std::size_t>(i)]->color, i < c.on ? gauge->onColor : gauge->offColor);
    }
}

// Builds a red-to-blue tween in the current world, so the caller needs a TestWorld first. The grey
// start value has green in it, which no mix of red and blue has, so any write by the tween shows.
UITweenColor* MakeTween(float delay, float duration) {
    auto* tween = GameObject::Create("Tween")->AddComponent<UITweenColor>();
    tween->from = Color(1, 0, 0, 1);
    tween->to = Color(0, 0, 1, 1);
    tween->now = Color(0.5f, 0.5f, 0.5f, 1);
    tween->startDelay = delay;
    tween->duration = duration;
    tween->autoPlay = true;
    return tween;
}

TEST(UITweenColor, TheColourWaitsForItsDelayThenLoops) {
    engine::testing::TestWorld world;
    CTime::instance();
    UITweenColor* tween = MakeTween(2, 1);
    world.StepSeconds(1.9f);
    EXPECT_EQ(tween->now, Color(0.5f, 0.5f, 0.5f, 1)) << "nothing changes during the delay";
    world.StepSeconds(0.6f);
    // 2.5 s have passed, 2 of them delay, so the tween is about halfway through its one-second run
    // and blue is well above the loose 0.2 limit.
    EXPECT_NE(tween->now, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_GT(tween->now.b, 0.2f);
    // Paused, the colour stays; played again it resumes without a new delay.
    tween->play(false);
    const Color held = tween->now;
    world.StepSeconds(0.5f);
    EXPECT_EQ(tween->now, held);
    tween->play(true);
    world.StepSeconds(0.1f);
    // A tenth of a second is far less than the 2 s delay, so a change this early means the delay
    // was not served again.
    EXPECT_NE(tween->now, held);
}

// A duration of zero is the edge case for progress worked out as elapsed time over duration, where
// 0/0 gives NaN; hence the check on the red channel.
TEST(UITweenColor, AZeroDurationShowsTheEndColourAndStops) {
    engine::testing::TestWorld world;
    CTime::instance();
    UITweenColor* tween = MakeTween(0, 0);
    world.Step(3);
    EXPECT_EQ(tween->now, tween->to);
    EXPECT_FALSE(std::isnan(tween->now.r));
    tween->to = Color(0, 1, 0, 1);
    world.Step(3);
    // The target is now green, yet the colour keeps the earlier blue: a tween still running would
    // have picked up the new end colour.
    EXPECT_EQ(tween->now, Color(0, 0, 1, 1)) << "stopped";
}

// Selecting swaps which of the two child objects is active and scales the button's own transform.
// The second half checks that deselecting undoes all three changes.
TEST(ControllerButton, SelectedShowsItsLookAndGrows) {
    engine::testing::TestWorld world;
    GameObject* go = GameObject::Create("Scheme");
    GameObject* on = GameObject::Create("On", go->transform());
    GameObject* off = GameObject::Create("Off", go->transform());
    auto* button = go->AddComponent<ControllerButton>();
    button->selectGO = on;
    button->unSelectGO = off;
    button->SetSelect(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(go->transform()->localScale(), ControllerButton::oneYBig);
    button->SetSelect(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(go->transform()->localScale(), ControllerButton::one);
}

}  // namespace
