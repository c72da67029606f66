// A three-lap race whose leader laps a slow bike and drives on past its finish: what the boards
// recorded at each finish stays, and the places, the standings and the fixture read it.
#include "support/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "race/AIController.h"
#include "race/AISystemUpdater.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Record {
    std::vector<float> laps;
    float best = 0, total = 0;
    int lap = 0;
};

Record Snapshot(const ResultBoard& board) {
    Record r;
    for (const auto& t : board.lapTimes) r.laps.push_back(t.time());
    r.best = board.bestLapTime.time();
    r.total = board.totalLapTime.time();
    r.lap = board.lap;
    return r;
}

TEST(FinishedRacers, LaterPassesLeaveTheRecordedFinishAndThePlacesAlone) {
    racefixture::Options o;
    o.level = 2;
    o.racers = 3;
    o.laps = 3;
    o.seed = 21;
    o.timeLimit = 600;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    InGameManager& m = *race.manager();
    // The slow bike runs at 0.3 of its speed, without its balancer.
    MotorbikeController& slow = *m.AILinks[1]->motorbike;
    m.AILinks[1]->AI->gameObject()->GetComponent<AISystemUpdater>()->SetEnabled(false);
    race.StartSignal();

    std::map<const MotorbikeController*, Record> atFinish;
    std::vector<const MotorbikeController*> finishOrder;
    bool lapped = false;
    int passesAfterFinish = 0;
    racefixture::Result r = race.Run([&] {
        slow.SetModifier(0.3f, true);
        for (const auto& link : m.allLinks) {
            const MotorbikeController* bike = link->motorbike.get();
            if (!bike->resultBoard.finished || atFinish.count(bike)) continue;
            atFinish[bike] = Snapshot(bike->resultBoard);
            finishOrder.push_back(bike);
        }
        if (finishOrder.empty()) return;
        const ResultBoard& leader = finishOrder.front()->resultBoard;
        lapped = lapped || leader.lap - slow.resultBoard.lap >= 2;
        passesAfterFinish = leader.lap - atFinish[finishOrder.front()].lap;
        // Stop once the leader has lapped the slow bike and passed the line again after its finish.
        race.stop = lapped && passesAfterFinish >= 1 && finishOrder.size() >= 2;
    });
    ASSERT_GE(finishOrder.size(), 2u);
    ASSERT_TRUE(lapped) << "the leader laps the slow bike";
    ASSERT_GE(passesAfterFinish, 1) << "the leader drove on over the line";

    for (const auto& [bike, record] : atFinish) {
        const ResultBoard& board = bike->resultBoard;
        EXPECT_EQ(record.laps.size(), 3u);
        EXPECT_EQ(Snapshot(board).laps, record.laps) << "no lap after the finish is counted";
        EXPECT_FLOAT_EQ(board.bestLapTime.time(), record.best);
        EXPECT_FLOAT_EQ(board.totalLapTime.time(), record.total);
        EXPECT_GE(board.lap, record.lap) << "the order key's lap counts on";
    }
    // Places: the finishers in the order they finished, the slow bike last.
    ASSERT_EQ(r.bikes.size(), 3u);
    for (std::size_t i = 0; i < finishOrder.size() && i < r.bikes.size(); ++i) {
        EXPECT_EQ(r.bikes[i].name, finishOrder[i]->gameObject()->name()) << "place " << i + 1;
        EXPECT_EQ(r.bikes[i].laps, 3);
    }
    EXPECT_EQ(r.bikes.back().name, slow.gameObject()->name());
    EXPECT_FALSE(r.bikes.back().finished);

    // The standings rank by the same record: the first finisher ahead of the second whatever
    // their order keys say now.
    MotorbikeLeaderboardInfo first, second, slowest;
    first.motorbike = const_cast<MotorbikeController*>(finishOrder[0]);
    second.motorbike = const_cast<MotorbikeController*>(finishOrder[1]);
    slowest.motorbike = &slow;
    EXPECT_LT(first.CompareTo(second), 0);
    EXPECT_GT(second.CompareTo(first), 0);
    EXPECT_LT(second.CompareTo(slowest), 0);
}

}  // namespace
