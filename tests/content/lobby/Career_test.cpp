// The career from a real boot, headless, pressing the real buttons: the lobby's RACE, the campaign
// mode, the season map's level, the race won at once (the developer's win-now event), the result's
// panels, the upgrade panel's RACE back to the map, level after level; after the season's seventh
// level the lobby lands on the season panel, whose second season leads to level 8.
#include "content/lobby/BootedLobby.h"

#include "lobby/ChapterPanel.h"

namespace {

class Career : public testsupport::BootedLobby {};

TEST_F(Career, FromTheBootThroughTheFirstSeasonToLevelEight) {
    Boot();
    ASSERT_EQ(GameData::instance()->numLevelUnlock, 1);
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->mode); }, 5));
    Press("CampaignMode/CampaignBtn");
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RaceLevel(level);
        if (HasFatalFailure()) return;
        if (level < 7) {
            UpgradeToMap();
            if (HasFatalFailure()) return;
        }
    }
    // The season's last level won: the lobby lands on the season panel, the second season current.
    ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->chapter); }, 5)) << ui.dump();
    EXPECT_FALSE(GamePlaying::instance()->isSeasonLastMatch);
    auto* seasons = Lobby()->chapter->GetComponent<ChapterPanel>();
    ASSERT_NE(seasons, nullptr);
    EXPECT_TRUE(seasons->chapters[0]->completeGO->activeSelf());
    EXPECT_TRUE(seasons->chapters[1]->currentChapterGO->activeSelf());
    CloseAnnouncement();
    Press("ChapterPanel/Content/Chapter1");
    RaceLevel(8);
    EXPECT_EQ(GameData::instance()->numLevelUnlock, 9);
}

}  // namespace
