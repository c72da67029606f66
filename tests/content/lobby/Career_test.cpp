// The career from a real boot, headless, pressing the real buttons: the lobby's RACE, the campaign
// mode, the season map's level, the race won at once (the developer's win-now event), the result's
// panels, the upgrade panel's RACE back to the map, level after level; after the season's seventh
// level the lobby lands on the season panel, whose second season leads to level 8.
#include "support/BootedGame.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "foundation/CTime.h"
#include "foundation/EventDispatcher.h"
#include "foundation/RunOnGameThread.h"
#include "lobby/ChapterPanel.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/MapPanelV2.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Result.h"
#include "screens/ZoreLoadingScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::GameObject;

class Career : public testsupport::BootedGame {
protected:
    // On the season map of the right season: press the level, win the race, and go through the
    // result's panels back to the lobby.
    void RaceLevel(int level) {
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->map); }, 5)) << "the season map before level " << level;
        MapPanelV2* map = Lobby()->mapPanelV2.get();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->currentChapter, (level - 1) / 7) << level;
        const int slot = (level - 1) % 7 + 1;
        EXPECT_EQ(ui.text("MapPanel/Content/Levels/Level" + std::to_string(slot) + "/Level"), "LEVEL " + std::to_string(level));
        Press("MapPanel/Content/Levels/Level" + std::to_string(slot));
        EXPECT_FALSE(LobbyMonitor::instance()->requestAdsBeforeRace) << "the pre-race interstitial is asked once";
        // The pre-race interstitial (when one is due) closes by itself; the race loads behind the overlay.
        ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr && !OverlayShown(); }, 60))
            << "level " << level << " reaches its race";
        ASSERT_NE(InGameManager::instance(), nullptr);
        EXPECT_EQ(GamePlaying::instance()->raceData.level, level);
        world.StepSeconds(4);  // the start signal
        EventDispatcherExtension::DispatchEvent(UI_InGame_Main::Instance(), 1000);  // win now
        ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<UI_InGame_Result>() != nullptr; }, 10))
            << "the win opens the result after level " << level;
        ASSERT_TRUE(StepUntil([&] { return ui.shown("RewardPanel/Frame/NormalBottom/MissOut"); }, 30))
            << "the result's reward panel after level " << level;
        // No multiplier: the panel goes on to the next level (through the season's reward after a finale).
        world.StepSeconds(4);  // the panel's appearance
        Press("RewardPanel/Frame/NormalBottom/MissOut");
        if (level % 7 == 0) Press("ToNewSeason", 10);
        ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby(); }, 30))
            << "back in the lobby after level " << level << "\n" << ui.dump();
        EXPECT_GE(GameData::instance()->numLevelUnlock, level + 1);
    }

    // The lobby may open with the rating prompt (at the levels that ask for a rating) over a newly
    // unlocked tournament's announcement; the player puts off the one and closes the other.
    void CloseAnnouncement() {
        world.StepSeconds(0.5f);  // the prompts fade in
        if (ui.shown("LaterButton")) Press("LaterButton");
        if (ui.shown("Popup New Tournament/Frame/Close")) Press("Popup New Tournament/Frame/Close");
    }

    // From the upgrade panel that the next level opens on, to the season map.
    void UpgradeToMap() {
        ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->upgrade); }, 5)) << "the upgrade panel before the next race";
        CloseAnnouncement();
        Press(PathBelow("UpgradePanel", "Race"));
        world.StepSeconds(0.2f);
        // An under-powered bike is warned first; it races anyway.
        if (ui.shown("Upgrade Body/Play Anyway")) Press("Upgrade Body/Play Anyway");
    }

};

TEST_F(Career, FromTheBootThroughTheFirstSeasonToLevelEight) {
    Boot();
    ASSERT_EQ(GameData::instance()->numLevelUnlock, 1);
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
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
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->chapter); }, 5)) << ui.dump();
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
