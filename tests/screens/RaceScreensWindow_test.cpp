// The pause and result screens drawn in a real window (llvmpipe under Xvfb in CI): the pause
// screen's backdrop dims the race and its buttons sit in their frame; the result's finish canvas
// shows the reward panel. Skipped only when no display can be opened at all.
#include "data/GamePlaying.h"
#include "engine/ui/Canvas.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationCanvasGroup.h"
#include "screens/UI_InGame_Pause.h"
#include "screens/UI_InGame_Result.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

using RaceScreensWindow = testsupport::ScreensWindowTest;
using testsupport::DesignPixel;

TEST_F(RaceScreensWindow, PauseDimsTheRaceUnderItsButtons) {
    ASSERT_NE(UI_InGame_Pause::Show({}), nullptr);
    tw.Step(3);
    auto img = Shoot("pause.png");
    ASSERT_NE(img, nullptr);
    // The backdrop dims the scene's green at the screen's edge.
    EXPECT_LT(DesignPixel(*img, {100, 100}).g, 0.3f);
    // The continue button's green in the frame's upper half.
    const Color button = DesignPixel(*img, {960 - 150, 540 + 70});
    EXPECT_GT(button.g, 0.45f);
    EXPECT_LT(button.r, 0.35f);
}

TEST_F(RaceScreensWindow, TheResultShowsTheRewardPanel) {
    // The race record is a process-wide asset that earlier tests race with: start from a plain
    // campaign race, as the result screen finds it after one.
    GamePlaying* playing = GamePlaying::instance();
    ASSERT_NE(playing, nullptr);
    playing->raceType = GameData::RaceType::Campaign;
    playing->realRaceData = nullptr;
    playing->isReplay = false;
    UI_InGame_Result* result = UI::Show<UI_InGame_Result>();
    ASSERT_NE(result, nullptr);
    result->SetEnabled(false);  // no race here to settle: only the canvas is looked at
    result->newFinishCanvas->SetActive(true);
    // Wait for what is looked at, the reward panel faded in over the middle, not for a fixed time.
    RewardPanel* reward = result->rewardPanel.get();
    ASSERT_NE(reward, nullptr);
    UIAnimationCanvasGroup* fade = reward->fadeIn.get();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->canvasGroup.get(), nullptr);
    // The panel's own fade has been played and has ended at full alpha.
    auto shown = [reward, fade] {
        return reward->gameObject()->activeInHierarchy() && fade->tween && !fade->tween->IsActive() &&
               fade->canvasGroup->alpha >= 1.0f;
    };
    for (int frame = 0; frame < 600 && !shown(); ++frame) tw.Step();
    ASSERT_TRUE(shown()) << "the reward panel never faded in";
    tw.Step(2);  // the frame drawn with it
    auto img = Shoot("result.png");
    ASSERT_NE(img, nullptr);
    // The reward panel's plate covers the middle; the scene's green is gone there.
    EXPECT_LT(DesignPixel(*img, {960, 540}).g, 0.3f);
}

}  // namespace
