// Curtain fades, the wait screen, the toast and the fade image.
#include "content/screens/ScreenTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/CTime.h"
#include "screens/Fade.h"
#include "screens/UI_Curtain.h"
#include "screens/UI_Toast.h"
#include "screens/UI_Wait.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test shows one or two overlays in a bare world, steps the clock and compares the overlay's
// state shortly before and after the moment it should change. The curtain tests also record the
// progress callbacks, because the order and content of those reports matter as much as the final
// alpha. Screen templates are registered in the setup, before a test asks for a screen by its
// type.
class Overlays : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        content::RegisterScreenTemplates();
    }
    engine::testing::TestWorld world;
};

// One call of a curtain's callback. The two values are kept apart because progress can reach 1
// while the fade still waits out its closing delay, before it counts as completed.
struct Report {
    float progress;
    bool completed;
};

TEST_F(Overlays, RisingFadeReportsEveryFrameThenOneAndCompleted) {
    UI_Curtain* curtain = UI_Curtain::Show_0(nullptr);
    ASSERT_NE(curtain, nullptr);
    std::vector<Report> reports;
    curtain->Fade_01(0.5f, 0.25f, [&](UI_Curtain*, float p, bool done) { reports.push_back({p, done}); });
    // 0.6 s is past the 0.5 s fade but inside the 0.25 s delay after it, so the last report must
    // read 1 and not completed. The next 0.3 s takes the total to 0.9 s, past the 0.75 s at which
    // both are over.
    world.StepSeconds(0.6f);
    int below = 0;
    for (const auto& r : reports)
        if (r.progress < 1) ++below;
    // A 0.5 s fade at about 60 frames a second gives 30 reports below 1; two either way allow for
    // the frames at the ends.
    EXPECT_NEAR(below, 30, 2);
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.back().progress, 1);
    EXPECT_FALSE(reports.back().completed);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(reports.back().completed);
    EXPECT_FLOAT_EQ(curtain->value(), 1);
}

TEST_F(Overlays, FallingFadeRaisesProgressWhileTheAlphaFalls) {
    UI_Curtain* curtain = UI_Curtain::Show_1(nullptr);
    std::vector<Report> reports;
    curtain->Fade_10(0.25f, 0, [&](UI_Curtain* c, float p, bool done) {
        reports.push_back({p, done});
        // While the fade runs the alpha mirrors the progress, so progress 0.25 goes with alpha
        // 0.75. The completed report is left out of this pairing, and the end value is checked
        // after the run instead.
        if (!done) {
            EXPECT_NEAR(c->value(), 1 - p, 1e-4);
        }
    });
    world.StepSeconds(0.5f);
    // Guards front() and back() below, and asks for at least one report between the two ends.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_FLOAT_EQ(reports.front().progress, 0);
    EXPECT_TRUE(reports.back().completed);
    EXPECT_FLOAT_EQ(curtain->value(), 0);
}

TEST_F(Overlays, APausedGameClockHoldsTheFadeAndAZeroTimeFadeEndsAtOnce) {
    UI_Curtain* curtain = UI_Curtain::Show_0(nullptr);
    CTime::SetTimeScale(0);
    curtain->Fade_01(0.5f, 0, nullptr);
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(curtain->value(), 0);
    // The scale is set through a static call and not on the curtain, so it has to be put back
    // before the second curtain runs.
    CTime::SetTimeScale(1);

    UI_Curtain* instant = UI_Curtain::Show_0(nullptr);
    std::vector<Report> reports;
    instant->Fade_01(0, 0, [&](UI_Curtain*, float p, bool done) { reports.push_back({p, done}); });
    world.Step(2);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back().completed);
    // Dividing elapsed time by a zero duration would give infinity or not-a-number, so the reports
    // themselves are checked as well as the end state.
    for (const auto& r : reports) EXPECT_TRUE(std::isfinite(r.progress));
    EXPECT_FLOAT_EQ(instant->value(), 1);
}

TEST_F(Overlays, FadeThereAndBackRunsBothFades) {
    UI_Curtain* curtain = UI_Curtain::Show_0(nullptr);
    bool visible = false, removed = false;
    // The flags are or-ed because a callback may run many times with done false; once a completion
    // has been seen it sticks. The first flag belongs to the rising fade and the second to the
    // falling one.
    curtain->Fade_010(0.1f, 0, [&](UI_Curtain*, float, bool done) { visible |= done; }, 0.1f, 0,
                      [&](UI_Curtain*, float, bool done) { removed |= done; });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(removed);
    EXPECT_FLOAT_EQ(curtain->value(), 0);
}

TEST_F(Overlays, WaitClosesOnlyWithATime) {
    // A time of zero means no time limit, so this one must outlive the 0.5 s wait opened next to
    // it.
    UI_Wait* forever = UI_Wait::Show(nullptr, 0);
    UI_Wait* brief = UI_Wait::Show(nullptr, 0.5f);
    ASSERT_NE(forever, nullptr);
    world.Step();
    EXPECT_TRUE(forever->UI_androidProgressbar->activeSelf());
    world.StepSeconds(1);
    EXPECT_FALSE(forever->isClose);
    EXPECT_TRUE(UI::IsNullOrClose(brief));
}

TEST_F(Overlays, ToastFitsItsTextAndClosesAfterThreeSeconds) {
    UI_Toast* toast = UI_Toast::Show(nullptr, "Not enough cash");
    ASSERT_NE(toast, nullptr);
    world.Step();
    EXPECT_EQ(toast->UI_contents->text, "Not enough cash");
    // The frame is the text width plus the margin on both sides, rounded down: a text 200.6 wide
    // with a margin of 20 gives 240.
    const float expected = std::floor(toast->UI_contents->preferredWidth() + 2 * toast->FRAME_WIDTH_SPACE);
    EXPECT_FLOAT_EQ(toast->UI_frame->rectTransform()->sizeDelta().x, expected);
    // This step and the next bracket the three seconds: still open at about 2.9 s, closed at about
    // 3.1 s.
    world.StepSeconds(2.9f);
    EXPECT_FALSE(toast->isClose);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(toast->isClose);
}

TEST_F(Overlays, FadeInRestartsFromBlack) {
    auto* canvas = engine::UIFactory::NewCanvas("Canvas");
    engine::Image* image = engine::UIFactory::NewImage("Fade", canvas->transform(), engine::UIPlace::Fill());
    Fade* fade = image->gameObject()->AddComponent<Fade>();
    fade->FadeIn();
    world.StepSeconds(0.25f);
    EXPECT_LT(image->color.a, 0.9f);
    fade->FadeIn();
    // Read without a step, so the second call must set full black itself and not on the next
    // frame.
    EXPECT_FLOAT_EQ(image->color.a, 1);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    bool done = false;
    fade->FadeOut([&] { done = true; });
    // The fade out has to both reach black and call back within this time.
    world.StepSeconds(0.35f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image->color.a, 1);
}

}  // namespace
