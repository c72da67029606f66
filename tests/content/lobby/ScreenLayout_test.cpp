// The screens a new player passes on the way to a first race and back, booted from a fresh store
// and reached through the real buttons, at 1280 x 720 and at 1920 x 1080: every label a player
// sees fits its box and no two labels overlap.
#include "support/BootedGame.h"
#include "support/TextLayoutCheck.h"

#include "data/GameData.h"
#include "engine/render/Screen.h"
#include "foundation/EventDispatcher.h"
#include "lobby/MapPanelV2.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Resolution;

class ScreenLayout : public testsupport::BootedGameAt {
protected:
    // The labels on screen now, settled after `seconds` of animation.
    void Check(const std::string& screen, float seconds = 1.5f) {
        world.StepSeconds(seconds);
        const auto problems = testsupport::LayoutProblems(testsupport::VisibleTexts());
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << screen << " at " << GetParam().width << "x" << GetParam().height << ":" << all;
    }
};

TEST_P(ScreenLayout, LabelsFitAndKeepApart) {
    Boot();
    if (HasFatalFailure()) return;
    Check("the lobby");
    Press("LobbyPanel/Bottom/UPGRADE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->upgrade); }, 5));
    Check("the upgrade panel");
    Press(PathBelow("UI_Lobby", "BACK"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 5));
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    Check("the mode panel");
    Press("CampaignMode/CampaignBtn");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5));
    Check("the season map");
    Press("MapPanel/Content/Levels/Level1");
    ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60));
    world.StepSeconds(4);  // the start signal
    Check("the race", 4);
    // The finish itself is not what is checked here: the race is won at once.
    EventDispatcherExtension::DispatchEvent(UI_InGame_Main::Instance(), 1000);
    ASSERT_TRUE(StepUntil([&] { return ui.shown("RewardPanel/Frame/NormalBottom/MissOut"); }, 30));
    Check("the result's standings and reward", 4);
}

// The seasons panel opens for a player who has won the first season.
TEST_P(ScreenLayout, TheSeasonsFitAfterTheFirstSeason) {
    Boot();
    if (HasFatalFailure()) return;
    GameData::instance()->numLevelUnlock = 8;
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    Press("CampaignMode/CampaignBtn");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->chapter); }, 5));
    Check("the season panel");
    Press("ChapterPanel/Content/Chapter1");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5));
    Check("the second season's map");
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScreenLayout, ::testing::Values(Resolution{1280, 720}, Resolution{1920, 1080}),
                         testsupport::ResolutionName);

}  // namespace
