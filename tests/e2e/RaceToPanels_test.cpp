// A whole race into the result's panels: the reward breakdown shows what the result settled, the
// standings list every racer with the player climbing to its place, and the reward panel's skip
// leads a won campaign race on to the next level once.
#include "support/RaceFixture.h"

#include "content/screens/ScreenTemplates.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/RewardPanel.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "screens/UI_InGame_Result.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

namespace {

TEST(RaceToPanels, TheFinishFillsBothPanelsAndTheSkipLeadsOnOnce) {
    racefixture::Options o;
    o.level = 2;
    o.racers = 3;
    o.laps = 1;
    o.seed = 7;
    o.timeLimit = 300;
    racefixture::RaceFixture race(o);
    Vor::PlayerPrefs::Restart();
    content::RegisterScreenTemplates();
    ASSERT_TRUE(race.Load()) << race.sceneName;
    VeskManager* vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    vesk->InitListLevelMap();
    vesk->currentTrackID = 1;
    for (int i = 0; i < 60 * 20 && !UI_InGame_Main::Instance(); ++i) race.world().Step();
    ASSERT_NE(UI_InGame_Main::Instance(), nullptr);
    MotorbikeController::SupportAutoDriving(true);

    UI_InGame_Result* result = nullptr;
    for (int i = 0; i < 60 * 300 && !(result && result->_closeEnable); ++i) {
        race.world().Step();
        if (!result) result = engine::FindObjectOfType<UI_InGame_Result>();
    }
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->_closeEnable);
    RewardPanel* reward = result->rewardPanel.get();
    LeaderboardPanel* standings = result->leaderboardPanel.get();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(standings, nullptr);
    const int place = race.manager()->lapPosition;
    ASSERT_GE(place, 1);

    // The breakdown is the settled cash, the place the race's.
    EXPECT_EQ(reward->rewardCoin, result->_coinDifferent);
    EXPECT_EQ(reward->totalRewardText->text, RewardPanel::CashText(result->_coinDifferent));
    EXPECT_EQ(reward->playerPositionText->text, RewardPanel::PositionFromInt(place));
    EXPECT_EQ(reward->isWinText->text, place <= 3 ? "VICTORY" : "DEFEAT");
    EXPECT_EQ(reward->result.get(), result);

    // The standings: a row per racer, the player's named YOU with the settled cash.
    EXPECT_EQ(standings->aiTags.size(), 2u);
    EXPECT_EQ(standings->playerTag->nameText->text, "YOU");
    EXPECT_EQ(standings->playerTag->cashText->text, std::to_string(result->_coinDifferent));
    for (const auto& row : standings->aiTags) {
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->nameText->text.empty());
        EXPECT_NE(row->position, place);
    }

    // The appearance runs, then the skip: a podium leads to the next level, once.
    race.world().StepSeconds(4);
    if (place > 3) GTEST_SKIP() << "the player did not reach the podium in this seeded race";
    const int track = vesk->currentTrackID;
    reward->claimbtn->Press();
    race.world().Step(2);
    reward->claimbtn->Press();
    standings->NextLevel();
    race.world().Step(2);
    EXPECT_TRUE(result->leaving());
    EXPECT_EQ(vesk->currentTrackID, track + 1);
}

}  // namespace
