// The career from a real boot, headless, pressing the real buttons (and the rewards met on the way): the lobby's RACE, the campaign
// mode, the season map's level, the race won at once (the developer's win-now event), the result's
// panels, the upgrade panel's RACE back to the map, level after level; after the season's seventh
// level the lobby lands on the season panel, whose second season leads to level 8.
#include "BootedLobby.h"
#include "support/RaceFixture.h"
#include "support/ScriptedAdNetwork.h"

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
#include "lobby/LuckyCardPanel.h"
#include "lobby/MapPanelV2.h"
#include "lobby/ui_lobby_processor.h"
#include "platform/network/Reachability.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Result.h"
#include "screens/ZoreLoadingScreen.h"
#include "services/IAAController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::GameObject;

class Career : public testsupport::BootedLobby {
protected:
    // On the season map of the right season: press the level, win the race, and go through the
    // result's panels back to the lobby.
    void RaceLevel(int level, bool everyCard = false) {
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
        // The lucky cards come over the panel after the qualifying wins: the free card (and, when
        // asked, the other two for an ad each), then CLAIM.
        if (ui.shown("LuckyCardPanel")) TakeLuckyCards(everyCard ? 3 : 1);
        Press("RewardPanel/Frame/NormalBottom/MissOut");
        if (level % 7 == 0) Press("ToNewSeason", 10);
        ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby(); }, 30))
            << "back in the lobby after level " << level << "\n" << ui.dump();
        EXPECT_GE(GameData::instance()->numLevelUnlock, level + 1);
    }

    void TakeLuckyCards(int cards) {
        auto* panel = engine::FindObjectOfType<LuckyCardPanel>();
        ASSERT_NE(panel, nullptr);
        for (int i = 1; i <= cards; ++i) {
            const std::string card = "LuckyCardPanel/Cards/Card" + std::to_string(i) + "/Buttons/Turn";
            if (i > 1 && adNetwork) adNetwork->fill = true;
            Press(card, 10);
            if (i > 1 && adNetwork) {
                // The card's rewarded ad, watched to its end.
                ASSERT_TRUE(adNetwork->showing()) << "card " << i << " asks for an ad";
                world.StepSeconds(0.5f);
                adNetwork->Reward();
                adNetwork->Close();
                adNetwork->fill = false;
            }
            ASSERT_TRUE(StepUntil([&] { return panel->paidCount() == i && !panel->anyTurning(); }, 10)) << "card " << i;
            luckyCoin = GameData::instance()->coin.value();
        }
        Press("LuckyCardPanel/Claim", 10);
        world.StepSeconds(0.5f);
    }
    int luckyCoin = 0;
    testsupport::ScriptedAdNetwork* adNetwork = nullptr;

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

// The third level is the first that deals the lucky cards (with the default start): all three
// turned, the free one and two for ads, and their cash and item are in the store the next start reads.
TEST_F(Career, TheQualifyingWinsCardsArePaidAndKeptAfterARestart) {
    Boot();
    // The first ad network answered by the test: it takes only the rewarded ads of the cards.
    InAppAdvertising::IAAController* controller = InAppAdvertising::IAAController::instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->networks.empty());
    adNetwork = GameObject::Create("ScriptedAdNetwork")->AddComponent<testsupport::ScriptedAdNetwork>();
    adNetwork->transform()->SetParent(controller->transform());
    adNetwork->fill = false;
    controller->networks[0] = adNetwork;
    GameData* data = GameData::instance();
    ASSERT_FALSE(data->ContainsMotorbikeDecal(0, 1));
    Press("LobbyPanel/Bottom/RACE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->mode); }, 5));
    Press("CampaignMode/CampaignBtn");
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        luckyCoin = 0;
        RaceLevel(level, true);
        if (HasFatalFailure()) return;
        if (level < 3) {
            EXPECT_EQ(luckyCoin, 0) << "no cards before the qualifying level";
            UpgradeToMap();
            if (HasFatalFailure()) return;
        }
    }
    ASSERT_GT(luckyCoin, 0) << "the cards were dealt after level 3";
    // The new bike's first decal was the item.
    EXPECT_TRUE(data->ContainsMotorbikeDecal(0, 1));
    Vor::PlayerPrefs::Restart();
    data->Load();
    EXPECT_GE(data->coin.value(), luckyCoin);
    EXPECT_TRUE(data->ContainsMotorbikeDecal(0, 1));
}

// The first day of the calendar claimed through the lobby's REWARDS button and the popup's CLAIM,
// the popup closed; the next start finds the day claimed and the cash kept.
TEST_F(Career, DayOneClaimedInTheLobbyIsStillClaimedAfterARestart) {
    Boot();
    GameData* data = GameData::instance();
    const int before = data->coin.value();
    Press("LobbyPanel/Side/REWARDS");
    Press("Popup Daily Reward/Frame/Claim");
    world.Step();
    EXPECT_EQ(data->coin.value(), before + 2000);
    EXPECT_TRUE(ui.shown("Popup Daily Reward/Frame/Days/Day1/Gray"));
    EXPECT_FALSE(ui.shown("Popup Daily Reward/Frame/Claim"));
    Press("Popup Daily Reward/Frame/Close");
    ASSERT_TRUE(StepUntil([&] { return !ui.shown("Popup Daily Reward"); }, 15)) << "the popup closes";
    // The next start: the store read again and the game booted anew.
    Vor::PlayerPrefs::Restart();
    data->Load();
    EXPECT_EQ(data->receiveRewardIndex, 0);
    EXPECT_EQ(data->coin.value(), before + 2000);
    Boot();
    Press("LobbyPanel/Side/REWARDS");
    world.StepSeconds(1);  // the tiles' entrance
    EXPECT_TRUE(ui.shown("Popup Daily Reward/Frame/Days/Day1/Gray"));
    EXPECT_TRUE(ui.shown("Popup Daily Reward/Frame/Days/Day1/Check"));
    EXPECT_FALSE(ui.shown("Popup Daily Reward/Frame/Claim"));
    EXPECT_TRUE(ui.shown("Popup Daily Reward/Frame/ExtraReward/ExtraButton"));
}

}  // namespace
