// The in-race standings through whole headless races run by the race screens: the rows' order and
// texts as the race goes, the player's row kept in view, the floating tags on their bikes, and in a
// knockout the last placer's countdown and the eliminated riders' faded rows.
#include "support/RaceFixture.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CTime.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "race/LeaderboardController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class StandingsRace : public ::testing::Test {
protected:
    void TearDown() override { MotorbikeController::SupportAutoDriving(false); }

    LeaderboardController* Start(racefixture::Options options, bool knockout = false) {
        options.screens = true;
        options.knockout = knockout;
        race = std::make_unique<racefixture::RaceFixture>(options);
        if (!race->Load()) return nullptr;
        race->StartSignal();
        return engine::As<LeaderboardController>(race->manager()->leaderboardController.get());
    }

    // Whether the rows stand in race order; the list sorts twice a second, so two riders that
    // passed each other since may stand the wrong way round, but never by more than `slack` of the
    // order key (100 a line).
    static bool InRaceOrder(const LeaderboardController& board, float slack) {
        for (int i = 1; i < board.RacerCount(); ++i)
            if (board.GetRacerInfo(i - 1)->motorbike->positionValue + slack < board.GetRacerInfo(i)->motorbike->positionValue)
                return false;
        return true;
    }

    // Whether the row's centre lies within the list's viewport.
    static bool InView(const LeaderboardController& board, const LeaderboardInGameTag& row) {
        const engine::RectTransform* viewport = board.leaderboardView->viewport.get();
        const engine::Vector2 centre = row.rt->TransformTo(viewport, row.rt->rect().center());
        const engine::Rect r = viewport->rect();
        return centre.y >= r.yMin() && centre.y <= r.yMin() + r.height;
    }

    std::unique_ptr<racefixture::RaceFixture> race;
};

TEST_F(StandingsRace, RowsFollowTheRaceOrderAndKeepThePlayerInView) {
    racefixture::Options o;
    o.racers = 6;
    o.laps = 1;
    o.timeLimit = 300;
    LeaderboardController* board = Start(o);
    ASSERT_NE(board, nullptr) << "the race manager adds the standings";
    ASSERT_EQ(board->RacerCount(), 6);
    EXPECT_TRUE(board->isRunning) << "the HUD starts the refresh at the end of the start signal";
    EXPECT_NEAR(board->canvasGroup->alpha, 1, 1e-3);
    EXPECT_EQ(board->playerTag->nameText->text, "You");
    for (int i = 0; i < board->RacerCount(); ++i) {
        const LeaderboardInGameTag* row = board->racers[static_cast<size_t>(i)].get();
        EXPECT_EQ(row->sponsor->enabled(), row->info->sponsorLogo != nullptr);
        EXPECT_FALSE(board->racers[static_cast<size_t>(i)]->lastPlacerCountDownGO->activeSelf()) << "no countdown outside a knockout";
    }
    ASSERT_EQ(board->botInfoTags.size(), 5u);

    race->world().StepSeconds(3);  // past the refresh's first focus phase
    // Collapsed to three rows, so the list scrolls.
    EXPECT_NEAR(board->leaderboardView->viewport->sizeDelta().y, board->collapsedHeight, 1e-3);

    int frames = 0, ordered = 0, roughlyOrdered = 0, inView = 0;
    const NewBotInfoController* tag = board->botInfoTags.front().get();
    race->Run([&] {
        ++frames;
        ordered += InRaceOrder(*board, 0) ? 1 : 0;
        roughlyOrdered += InRaceOrder(*board, 300) ? 1 : 0;
        inView += InView(*board, *board->playerTag) ? 1 : 0;
        for (int i = 0; i < board->RacerCount(); ++i) {
            const LeaderboardInGameTag* row = board->racers[static_cast<size_t>(i)].get();
            ASSERT_EQ(row->positionText->text, std::to_string(i + 1));
            ASSERT_EQ(row->info->currentPosition, i + 1);
        }
    });
    ASSERT_GT(frames, 600);
    EXPECT_GT(ordered, frames / 2);
    EXPECT_GE(roughlyOrdered, frames * 99 / 100);
    EXPECT_GT(inView, frames * 9 / 10);
    // A floating tag found the race camera by itself and rides on its bike.
    ASSERT_TRUE(InGameCameraEffect::instance);
    EXPECT_EQ(tag->cameraTr.get(), InGameCameraEffect::instance->camera->transform());
    EXPECT_FLOAT_EQ(tag->transform()->localScale().x, 1);
    EXPECT_LT((tag->transform()->position() - tag->target->position()).magnitude(), 3);
    EXPECT_EQ(tag->textPosition->text, std::to_string(tag->botInfo->currentPosition));
}

TEST_F(StandingsRace, AKnockoutCountsTheLastPlacerDownAndFadesTheEliminated) {
    racefixture::Options o;
    o.level = 6;
    o.racers = 6;
    o.laps = 20;
    o.timeLimit = 70;
    LeaderboardController* board = Start(o, true);
    ASSERT_NE(board, nullptr);
    auto* knockout = engine::As<KnockoutGame>(race->manager()->knockoutMode.get());
    ASSERT_NE(knockout, nullptr);
    int countdowns = 0, stale = 0, extras = 0;
    std::set<const MotorbikeController*> faded;
    race->Run([&] {
        for (const auto& row : board->racers)
            if (row->canvasGroup->alpha < 0.5f) faded.insert(row->info->motorbike.get());
        if (!knockout->isStarted || knockout->isEndGame || !board->isRunning) return;
        const MotorbikeController* loser = knockout->currentLoser.get();
        const std::string seconds = std::to_string(static_cast<int>(std::ceil(knockout->currentTime))) + "S";
        int shown = 0;
        for (const auto& row : board->racers) {
            if (row->lastPlacerCountDownGO->activeSelf()) {
                ++shown;
                EXPECT_EQ(row->countDownText->text, seconds) << "the countdown reads the knockout's clock";
                // The last placer as of the last sort, which may have been passed since.
                if (row->info->motorbike.get() == loser)
                    ++countdowns;
                else
                    ++stale;
            }
        }
        ASSERT_LE(shown, 1) << "one countdown at most";
        LeaderboardInGameTag* extra = board->extraLastPlacerTag.get();
        if (extra->gameObject()->activeSelf() && extra->info && extra->info->motorbike.get() == loser) {
            EXPECT_EQ(extra->countDownText->text, seconds);
            ++extras;
        }
    });
    ASSERT_GE(knockout->losers.size(), 1u);
    EXPECT_GT(countdowns + extras, 100) << "the last placer's countdown shows, in the list or in the extra row";
    EXPECT_LT(stale, countdowns / 4);
    for (const auto& loser : knockout->losers) {
        if (!loser) continue;
        EXPECT_TRUE(faded.count(loser.get())) << loser->model->racerName << " eliminated, its row faded";
    }
    EXPECT_EQ(faded.size(), knockout->losers.size());
}

}  // namespace
