// The race state a bike derives from the track: the line passed, the order key, the share of the
// final lap and the progress events.
#include "BikeRig.h"

#include "content/tracks/TrackScenes.h"
#include "data/GamePlaying.h"
#include "engine/scene/SceneManager.h"
#include "race/RoadData.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

namespace {

class BikeRaceState : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RoadData* road = nullptr;
    MotorbikeController* bike = nullptr;

    void SetUp() override {
        TrackScenes::RegisterAll();
        const std::string track = TrackScenes::TrackFiles().front().first;
        engine::SceneManager::LoadScene(TrackScenes::SceneName(track, "Normal"));
        tw.Step();
        engine::GameObject* r = engine::GameObject::Find(track + "/Road");
        ASSERT_NE(r, nullptr);
        road = r->GetComponent<RoadData>();
        ASSERT_NE(road, nullptr);
        ASSERT_GT(road->count, 40);
        bike = bikerig::MakeBike("Street300");
        bike->InitializePlay(road->datas[0].drivings[0].point, road->datas[0].drivings[0].forwardDirection, true);
        ASSERT_TRUE(bike->play);
    }
    // Puts the bike's front a little past line i.
    void At(int i) {
        const auto& d = road->datas[static_cast<std::size_t>(i)].drivings[0];
        const engine::Vector3 front = bike->model->position.front->position();
        bike->model->root->SetPosition(bike->model->root->position() + (d.point + d.forwardDirection * 0.5f - front));
        bike->RaceStateProcess(*road);
    }
};

TEST_F(BikeRaceState, OrderKeyCountsLinesAndLaps) {
    GamePlaying::instance()->raceData.lapCount = 2;
    GamePlaying::instance()->raceData.level = 3;
    At(10);
    EXPECT_EQ(bike->roadLineIndex, 10);
    EXPECT_LT(bike->positionValue, 1000000) << "on the grid the lap part is 0";
    EXPECT_NEAR(bike->positionValue, 10 * 100 + bike->roadDistanceFromLine, 1e-2f);
    EXPECT_GT(bike->roadDistanceFromLine, 0);
    EXPECT_EQ(bike->positionPercentage, 0) << "not the final lap";

    bike->resultBoard.wrongLap = 0;  // passed the line after the start
    At(10);
    EXPECT_NEAR(bike->positionValue, 1000000 + 1000 + bike->roadDistanceFromLine, 0.2f);

    // Ride on, still in the first of two laps: no share, no event.
    testsupport::AnalyticsCapture capture(tw);
    auto events = [&] { return capture.Events().size(); };
    const int far = road->count * 6 / 10;
    for (int i = 11; i <= far; ++i) At(i);
    ASSERT_EQ(bike->roadLineIndex, far);
    EXPECT_EQ(bike->positionPercentage, 0);
    EXPECT_EQ(events(), 0u);

    // In the final lap the share jumps past 25 and 50 % at once: one progress event per frame.
    bike->resultBoard.lap = 2;
    At(far);
    EXPECT_NEAR(bike->positionPercentage, static_cast<float>(far) / static_cast<float>(road->count), 1e-5f);
    EXPECT_TRUE(bike->progressTracking[0]);
    EXPECT_FALSE(bike->progressTracking[1]) << "the 50 % event waits for the next frame";
    const std::size_t one = events();
    ASSERT_GT(one, 0u);
    At(far);
    EXPECT_TRUE(bike->progressTracking[1]);
    EXPECT_FALSE(bike->progressTracking[2]);
    EXPECT_EQ(events(), 2 * one);
    At(far);
    EXPECT_EQ(events(), 2 * one) << "75 % not reached";

    // A lap count that the bike's lap part never equals leaves the share at 0.
    bike->resultBoard.lap = 5;
    At(far);
    EXPECT_EQ(bike->positionPercentage, 0);
}

TEST_F(BikeRaceState, ForwardDriveAngleAgainstTheLine) {
    bike->roadLineForwardDirection = bike->model->root->forward();
    EXPECT_NEAR(bike->forwardDriveAngle(), 0, 0.1f);
    bike->roadLineForwardDirection = -bike->model->root->forward();
    EXPECT_NEAR(bike->forwardDriveAngle(), 180, 0.1f);
    bike->roadLineForwardDirection = engine::Vector3::zero();
    EXPECT_EQ(bike->forwardDriveAngle(), 0);
}

}  // namespace
