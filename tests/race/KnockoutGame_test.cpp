// The knockout rules driven with a few racers whose order keys the test sets: one elimination per
// period, the end at the qualifying places or when the player is out, and what an eliminated bike
// leaves switched on.
#include "vehicle/BikeRig.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "foundation/CTime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "engine/ui/Canvas.h"
#include "screens/UI_InGame_Main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Knockout : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    std::vector<bikerig::Racer> racers;
    std::vector<AIController*> drivers;
    InGameManager* manager = nullptr;
    KnockoutGame* knockout = nullptr;
    int finishes = 0;
    MotorbikeController* finished = nullptr;
    int eliminatedEvents = 0;

    void SetUp() override { platform::PlayerPrefs::SetFolder(tw.dataDir()); }

    // `count` racers in grid order, the player last; racer i starts with order key 100 * (i + 1),
    // so the grid order is also the race order from the back.
    void Race(int count, GameData::RaceType type = GameData::RaceType::Tournament) {
        GamePlaying::instance()->raceType = type;
        GamePlaying::instance()->raceData.raceMode = GameData::RaceMode::KNOCKOUT;
        bikerig::FlatRoad();
        racers.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const bool user = i == count - 1;
            racers[static_cast<std::size_t>(i)].SetUp("Street300", user, engine::Vector3(6.0f * static_cast<float>(i), 0, 0));
            if (HasFatalFailure()) return;
            MotorbikeController* bike = Bike(i);
            bike->gameObject()->SetName("Racer " + std::to_string(i));
            bike->positionValue = 100.0f * static_cast<float>(i + 1);
            bike->model->onEliminated.Add([this] { ++eliminatedEvents; });
            // The computer driver that the race manager's computer riders register on their model.
            if (!user) {
                auto* ai = engine::GameObject::Create("AI " + std::to_string(i))->AddComponent<AIController>();
                bike->model->_AIController = ai;
                drivers.push_back(ai);
            }
        }
        Player()->resultBoard.onFinish.Add([this](MotorbikeController* bike, bool best, bool hadBest) {
            ++finishes;
            finished = bike;
            EXPECT_FALSE(best);
            EXPECT_FALSE(hadBest);
        });
        engine::GameObject* hub = engine::GameObject::Create("InGameManager");
        manager = hub->AddComponent<InGameManager>();
        manager->lapPosition = 1;  // stale: nothing writes it during a knockout
        knockout = hub->AddComponent<KnockoutGame>();
        for (int i = 0; i < count; ++i) knockout->participants.emplace_back(Bike(i));
        tw.Step();
    }
    MotorbikeController* Bike(int i) const { return racers[static_cast<std::size_t>(i)].bike; }
    MotorbikeController* Player() const { return racers.back().bike; }
    int Left() const { return static_cast<int>(knockout->participants.size()); }
    int Out() const { return static_cast<int>(knockout->losers.size()); }
};

TEST_F(Knockout, EightRacersAndFivePlacesToAdvance) {
    TournamentRoundData* round = nullptr;
    ASSERT_TRUE(TournamentGameData::Instance()->TryGetCurrentRound(round));
    ASSERT_EQ(round->minPositionToAdvance, 5);
    Race(8);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(knockout->minPlayerKnockout, 5);
    EXPECT_FLOAT_EQ(knockout->currentTime, KnockoutGame::TIME_TO_KILL);

    tw.StepSeconds(5);
    EXPECT_EQ(Out(), 0) << "nothing runs before the HUD starts the clock";
    knockout->isStarted = true;
    // The player pulls ahead of racer 5: the place counts only those still in the race.
    Player()->positionValue = 550;

    float since = 0;  // seconds since the start
    auto stepTo = [&](float t) {
        tw.StepSeconds(t - since);
        since = t;
    };
    for (int k = 1; k <= 3; ++k) {
        stepTo(15.0f * static_cast<float>(k) - 0.2f);
        EXPECT_EQ(Out(), k - 1) << "before " << 15 * k << " s";
        stepTo(15.0f * static_cast<float>(k) + 0.2f);
        ASSERT_EQ(Out(), k) << "at " << 15 * k << " s";
        EXPECT_EQ(knockout->losers.back().get(), Bike(k - 1)) << "the rearmost goes";
        EXPECT_GT(knockout->delay, 0.0f);
        EXPECT_GT(knockout->currentTime, 14.0f) << "the countdown restarts";
        EXPECT_EQ(knockout->isEndGame, k == 3);
    }
    EXPECT_EQ(Left(), 5);
    EXPECT_EQ(eliminatedEvents, 3);
    // Racers 3 and 4 are behind the player, 5 and 6 ahead: the player is third of the five left.
    EXPECT_EQ(manager->lapPosition, 3);
    EXPECT_EQ(finishes, 0) << "the finish waits a second";
    tw.StepSeconds(1.1f);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(finished, Player());

    // Ended once: nothing more happens.
    tw.StepSeconds(20);
    EXPECT_EQ(Out(), 3);
    EXPECT_EQ(finishes, 1);
}

TEST_F(Knockout, ThePlayerRearmostWhenTheTimeIsUpEndsItAtOnce) {
    Race(6);
    ASSERT_FALSE(HasFatalFailure());
    auto* hud = engine::GameObject::Create("UI_InGame_Main")->AddComponent<UI_InGame_Main>();
    hud->canvasUI = engine::GameObject::Create("Canvas");
    knockout->isStarted = true;
    Player()->positionValue = 10;
    tw.StepSeconds(15.2f);
    ASSERT_EQ(Out(), 1);
    EXPECT_EQ(knockout->losers[0].get(), Player());
    EXPECT_TRUE(knockout->isEndGame);
    EXPECT_EQ(manager->lapPosition, 6) << "participants left + 1";
    // The player's bike stays on the road and visible.
    EXPECT_TRUE(Player()->enabled());
    EXPECT_TRUE(Player()->model->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Player()->model->render->gameObject()->activeInHierarchy());
    EXPECT_EQ(eliminatedEvents, 1);
    // The HUD takes no more touches while the end step runs.
    auto* group = hud->canvasUI->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    // The game clock stopped (a pause screen, say) does not hold the end step back.
    CTime::SetTimeScale(0);
    tw.StepSeconds(1.1f);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(finished, Player());
}

TEST_F(Knockout, AnEliminatedComputerBikeIsSwitchedOff) {
    Race(3);
    ASSERT_FALSE(HasFatalFailure());
    knockout->isStarted = true;
    MotorbikeController* loser = Bike(0);
    ASSERT_NE(loser->ShadowRender(), nullptr);
    tw.StepSeconds(15.2f);
    ASSERT_EQ(Out(), 1);
    EXPECT_FALSE(loser->enabled());
    EXPECT_FALSE(loser->model->gameObject()->activeInHierarchy());
    EXPECT_FALSE(loser->model->render->gameObject()->activeInHierarchy());
    EXPECT_FALSE(loser->ShadowRender()->activeInHierarchy());
    EXPECT_FALSE(drivers[0]->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Bike(1)->enabled());
    EXPECT_TRUE(drivers[1]->gameObject()->activeInHierarchy());
}

TEST_F(Knockout, OutsideATournamentItRunsDownToOneRider) {
    // The tournament data has a current round (five places), but this is no tournament race.
    TournamentRoundData* round = nullptr;
    ASSERT_TRUE(TournamentGameData::Instance()->TryGetCurrentRound(round));
    Race(4, GameData::RaceType::Campaign);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(knockout->minPlayerKnockout, 0);
    knockout->isStarted = true;
    Player()->positionValue = 1000;
    tw.StepSeconds(30.3f);
    EXPECT_EQ(Out(), 2);
    EXPECT_FALSE(knockout->isEndGame);
    tw.StepSeconds(15);
    EXPECT_EQ(Out(), 3);
    EXPECT_EQ(Left(), 1);
    EXPECT_TRUE(knockout->isEndGame);
    EXPECT_EQ(manager->lapPosition, 1);
}

TEST_F(Knockout, IsPlayerLastFollowsTheLiveOrder) {
    Race(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(knockout->IsPlayerLast());
    Player()->positionValue = 50;
    EXPECT_TRUE(knockout->IsPlayerLast()) << "the stale place " << manager->lapPosition << " is not read";
    Bike(0)->positionValue = 50;
    EXPECT_FALSE(knockout->IsPlayerLast()) << "on a tie the earlier on the grid is the one to go";
    Player()->positionValue = 5000;
    EXPECT_FALSE(knockout->IsPlayerLast());
}

TEST_F(Knockout, OnATieTheEarlierOnTheGridGoes) {
    Race(4, GameData::RaceType::Campaign);
    ASSERT_FALSE(HasFatalFailure());
    Bike(1)->positionValue = 100;
    Bike(2)->positionValue = 100;
    Bike(0)->positionValue = 300;
    knockout->isStarted = true;
    tw.StepSeconds(15.2f);
    ASSERT_EQ(Out(), 1);
    EXPECT_EQ(knockout->losers[0].get(), Bike(1));
    tw.Step();
    EXPECT_EQ(knockout->currentLoser.get(), Bike(2));
}

TEST_F(Knockout, ASwitchedOffRearmostBikeDoesNotHoldTheKnockout) {
    Race(4, GameData::RaceType::Campaign);
    ASSERT_FALSE(HasFatalFailure());
    Bike(0)->gameObject()->SetActive(false);
    Bike(0)->model->gameObject()->SetActive(false);
    knockout->isStarted = true;
    tw.StepSeconds(15.2f);
    ASSERT_EQ(Out(), 1);
    EXPECT_EQ(knockout->losers[0].get(), Bike(0));
    EXPECT_EQ(eliminatedEvents, 1);
    tw.StepSeconds(15);
    ASSERT_EQ(Out(), 2);
    EXPECT_EQ(knockout->losers[1].get(), Bike(1));
}

TEST_F(Knockout, TheGameClockPausesTheCountdown) {
    Race(3);
    ASSERT_FALSE(HasFatalFailure());
    knockout->isStarted = true;
    tw.StepSeconds(10);
    CTime::SetTimeScale(0);
    tw.StepSeconds(30);
    EXPECT_EQ(Out(), 0);
    EXPECT_NEAR(knockout->currentTime, 5, 0.1f);
    CTime::SetTimeScale(1);
    tw.StepSeconds(5.2f);
    EXPECT_EQ(Out(), 1);
}

}  // namespace
