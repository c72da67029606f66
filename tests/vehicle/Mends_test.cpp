// Cases where the bike model would divide by zero or leave its ranges.
#include "BikeRig.h"

#include "foundation/CTime.h"

#include <gtest/gtest.h>

#include <cmath>

using bikerig::Racer;

namespace {

class BikeEdges : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{1.0f / 60.0f};
    Racer racer;
    void SetUp() override { bikerig::FlatRoad(); }

    // Steps and checks that every value the model derives stays a number in its range.
    void StepChecked(int frames) {
        for (int i = 0; i < frames; ++i) {
            tw.Step();
            MotorbikeController* b = racer.bike;
            ASSERT_TRUE(std::isfinite(b->speed.now)) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->followSpeed.diff)) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->clutch)) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->accelerationForce)) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->v->m_CVTSpinRatio)) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->v->m_CVTSpinTargetRatio)) << "frame " << i;
            ASSERT_GE(b->nowRPMRatio, 0.0f) << "frame " << i;
            ASSERT_LE(b->nowRPMRatio, MotorbikeController::OVER_RPM_RATIO) << "frame " << i;
            ASSERT_TRUE(std::isfinite(b->model->root->position().z)) << "frame " << i;
        }
    }
};

TEST_F(BikeEdges, SixthGearWithTheTopSpeedLoweredToOrBelowItsThreshold) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    StepChecked(60 * 30);
    ASSERT_EQ(racer.bike->gearPosition, 6);
    const float sixth = racer.bike->v->m_changeGearSpeeds[5];
    // The thresholds stay where the set-up put them; the balancer lowers the top speed to the
    // sixth gear's threshold (a span of 0), then below it.
    racer.bike->SetModifier(0.83f, true);
    ASSERT_FLOAT_EQ(racer.bike->speed.totalTop(), sixth);
    StepChecked(60 * 3);
    EXPECT_EQ(racer.bike->gearPosition, 6);
    EXPECT_TRUE(racer.bike->nowRPMRatio == 1.0f || racer.bike->nowRPMRatio == 1.04f) << "at the top: the limiter";
    racer.bike->SetModifier(0.8f, true);
    StepChecked(60 * 3);
    racer.Pedal(0);
    StepChecked(60 * 40);
    EXPECT_EQ(racer.bike->speed.now, 0);
}

TEST_F(BikeEdges, PendingDownShiftKeepsTheEngineSpeedInRange) {
    racer.SetUp("Street300", false);
    // Tight gears: the 10 km/h down-shift gap is wider than a gear, so a coasting bike runs far
    // below its gear's lower threshold before it shifts down.
    racer.bike->changeGearSpeedRatios = {0, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f};
    racer.bike->InitializePlay(engine::Vector3(0, 0, -1500), engine::Vector3::forward(), false);
    racer.bike->SetTurnOn(true);
    racer.Go();
    racer.Pedal(1);
    StepChecked(60 * 5);
    ASSERT_EQ(racer.bike->gearPosition, 6);
    racer.Pedal(0);
    bool below = false;
    for (int i = 0; i < 60 * 20; ++i) {
        StepChecked(1);
        const auto& t = racer.bike->v->m_changeGearSpeeds;
        const int g = racer.bike->gearPosition;
        if (g > 1 && racer.bike->speed.now > 0 && racer.bike->speed.now < t[static_cast<std::size_t>(g - 1)]) below = true;
    }
    EXPECT_TRUE(below) << "the case under test happened";
}

TEST_F(BikeEdges, TransmissionSpinStartingAtTheTopSpeed) {
    racer.SetUp("Scout125", false);
    ASSERT_TRUE(racer.bike->CVT);
    racer.Go();
    racer.Pedal(1);
    StepChecked(60 * 40);
    ASSERT_FLOAT_EQ(racer.bike->speed.now, racer.bike->speed.totalTop());
    // A spin ready to start while the bike holds its top speed, in a frame of a paused clock:
    // no time to fade over and no time passing.
    racer.bike->v->m_CVTSpinReady = true;
    CTime::SetTimeScale(0);
    StepChecked(2);
    CTime::SetTimeScale(1);
    EXPECT_EQ(racer.bike->v->m_reverseSpeedRatio, 0);
    EXPECT_EQ(racer.bike->v->m_CVTFadeSpinTime, 0);
    EXPECT_FALSE(racer.bike->v->m_CVTSpin) << "a spin with no fade time is over at once";
    StepChecked(60 * 3);
    EXPECT_FLOAT_EQ(racer.bike->speed.now, racer.bike->speed.totalTop());
}

TEST_F(BikeEdges, TransmissionSpinFromRestFadesOut) {
    racer.SetUp("Scout125", false);
    racer.Go();
    racer.Pedal(1);
    StepChecked(3);
    EXPECT_TRUE(racer.bike->v->m_CVTSpin);
    EXPECT_NEAR(racer.bike->v->m_CVTSpinTargetRatio, 1.0f, 1e-5f) << "min(1.75, 1) at rest";
    StepChecked(60 * 8);
    EXPECT_FALSE(racer.bike->v->m_CVTSpin);
    EXPECT_GT(racer.bike->speed.now, 60);
}

TEST_F(BikeEdges, ABikeWithoutTopSpeedStaysPut) {
    racer.SetUp("Scout125", true);
    MotorbikeData record = *racer.bike->data;  // a record of its own, the catalogue stays as it is
    record.speed = 0;
    racer.bike->data = &record;
    racer.bike->InitializePlay(engine::Vector3(0, 0, -1500), engine::Vector3::forward(), true);
    racer.bike->SetTurnOn(true);
    racer.Go();
    racer.Pedal(1);
    StepChecked(60);
    EXPECT_EQ(racer.bike->speed.now, 0);
    EXPECT_TRUE(std::isfinite(racer.bike->TotalTorque(10)));
}

TEST_F(BikeEdges, PausedGameClock) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    StepChecked(60 * 2);
    const float speed = racer.bike->speed.now;
    const float z = racer.bike->model->root->position().z;
    CTime::SetTimeScale(0);
    StepChecked(60);
    EXPECT_FLOAT_EQ(racer.bike->speed.now, speed) << "nothing moves while the clock stands";
    EXPECT_FLOAT_EQ(racer.bike->model->root->position().z, z);
    EXPECT_EQ(racer.bike->followSpeed.diff, 0);
    CTime::SetTimeScale(1);
    StepChecked(60);
    EXPECT_GT(racer.bike->speed.now, speed);
}

}  // namespace
