// A bike driven by a scripted driver on a flat road at a 1/60 s frame step: acceleration through
// the gears, top speed, coasting, braking and reverse.
#include "BikeRig.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using bikerig::Racer;

namespace {

// Drives one bike through a scripted rider and judges it by what it recorded after each frame. A
// test sets up the racer, opens the controls with Go, sets the pedal and calls Run, which steps
// the world and appends a Sample per frame. The checks then compare neighbouring samples, or look
// for the frame in which something first happened. Other tests skip the recording and call the
// force and torque methods directly with chosen speeds and wheel contacts.
struct Sample {
    float speed;
    int gear;
    float clutch;
    float rpm;
    float z;
    float y;
};

class Dynamics : public ::testing::Test {
protected:
    // At 60 frames a second, Run(60 * n) covers n seconds.
    engine::testing::TestWorld tw{1.0f / 60.0f};
    Racer racer;
    std::vector<Sample> samples;

    void SetUp() override { bikerig::FlatRoad(); }

    // Samples pile up over several calls, so a test that looks at one phase has to clear them
    // first. Index 0 is then the first frame of that phase.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            tw.Step();
            MotorbikeController* b = racer.bike;
            samples.push_back({b->speed.now, b->gearPosition, b->clutch, b->nowRPMRatio,
                               b->model->root->position().z, b->model->root->position().y});
        }
    }
    // Entry n - 1 is the speed at which gear n is taken: entry 5, for sixth gear, is 181 * 0.83 =
    // 150.23 km/h.
    const std::vector<float>& thresholds() const { return racer.bike->v->m_changeGearSpeeds; }
};

TEST_F(Dynamics, ComputerBikeAcceleratesThroughTheGearsToItsTopSpeedAndHoldsIt) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    Run(60 * 40);

    MotorbikeController* b = racer.bike;
    const float top = b->speed.totalTop();
    ASSERT_FLOAT_EQ(top, 181.0f);
    ASSERT_EQ(thresholds().size(), 6u);
    EXPECT_NEAR(thresholds()[5], 181.0f * 0.83f, 1e-3f);

    int changes = 0;
    bool dipSeen = false;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const Sample& p = samples[i - 1];
        EXPECT_GE(s.speed, p.speed) << "frame " << i;  // full throttle never loses speed on the flat
        EXPECT_GE(s.rpm, 0.0f) << "frame " << i;
        EXPECT_LE(s.rpm, MotorbikeController::OVER_RPM_RATIO) << "frame " << i;
        EXPECT_NEAR(s.y, bikerig::kGroundHeight, 1e-4f) << "frame " << i;
        if (s.gear != p.gear) {
            ++changes;
            EXPECT_EQ(s.gear, p.gear + 1) << "up-shifts one gear at a time";
            // Up at the threshold, in the first frame whose whole-km/h speed changed past it.
            const float threshold = thresholds()[static_cast<std::size_t>(s.gear - 1)];
            EXPECT_GE(s.speed, threshold);
            // Walks back from the shift to the first frame at or above the threshold. With a
            // threshold of 150.23 and speeds 150.1, 150.4, 150.8, 151.1, crossed is the frame of
            // 150.4. The shift may wait until 151.1, since 150.4 and 150.8 still read 150 like the
            // frame before them.
            std::size_t crossed = i;
            while (crossed > 0 && samples[crossed - 1].speed >= threshold) --crossed;
            for (std::size_t k = crossed; k < i; ++k)
                EXPECT_EQ(static_cast<int>(samples[k].speed), static_cast<int>(samples[crossed - 1].speed))
                    << "a changed whole-km/h speed past the threshold shifts at once";
            // The clutch dips from the change on and comes back within about 0.165 s.
            EXPECT_LT(s.clutch, 1.0f);
            // 0.165 s is 9.9 frames at this step, hence the range of 9 to 11 frames.
            int back = 0;
            for (std::size_t k = i; k < samples.size() && samples[k].clutch < 1.0f; ++k) ++back;
            EXPECT_LE(back, 11) << "dip of about 0.165 s";
            EXPECT_GE(back, 9);
            dipSeen = true;
        }
    }
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(dipSeen);
    EXPECT_EQ(b->gearPosition, 6);
    EXPECT_FLOAT_EQ(b->speed.now, top) << "the top speed is reached and held";
    // The top speed must already hold about two seconds before the end, so reaching it in the last
    // frame is not enough.
    EXPECT_FLOAT_EQ(samples[samples.size() - 120].speed, top);
    // At the top in sixth gear the engine is on the limiter: 1.04 and 1 on alternate frames.
    const float last = samples.back().rpm, before = samples[samples.size() - 2].rpm;
    // Either order passes, because which of the two values falls on the last frame depends on the
    // number of frames run.
    EXPECT_TRUE((last == 1.0f && before == 1.04f) || (last == 1.04f && before == 1.0f)) << last << " " << before;
    // It moved forward by the distance its speed covers.
    EXPECT_GT(samples.back().z - samples.front().z, 1000.0f);
    // Measured from the start line at -1500 and not from the first sample, which is taken after
    // the bike has already had one step.
    EXPECT_NEAR(b->mileage, samples.back().z - (-1500.0f), 1.0f);
}

TEST_F(Dynamics, ClutchDipCutsTheTorqueToThePart) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    // The force of the frame of the first up-shift was taken at full clutch; the next frame's
    // takes the dipped share.
    for (int i = 0; i < 60 * 5 && racer.bike->gearPosition == 1; ++i) tw.Step();
    ASSERT_EQ(racer.bike->gearPosition, 2);
    const float full = racer.bike->accelerationForce;
    const float clutch = racer.bike->clutch;
    EXPECT_LT(clutch, 1.0f);
    EXPECT_GT(clutch, MotorbikeController::CHANGE_GEAR_CLUTCH_RATIO);
    tw.Step();
    // The speed hardly changes between two neighbouring frames, so the ratio of their forces is
    // the clutch share. The clutch is read before the step because the next force uses the value
    // this frame left behind.
    EXPECT_NEAR(racer.bike->accelerationForce / full, clutch, 0.01f);
}

TEST_F(Dynamics, CoastingAndBrakingStopAtExactlyZero) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    Run(60 * 6);
    const float cruising = racer.bike->speed.now;
    ASSERT_GT(cruising, 60.0f);

    // Coasting: resistances only, at least 5 km/h per second.
    racer.Pedal(0);
    samples.clear();
    Run(60 * 60);
    int stopFrame = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(samples[i].speed, samples[i - 1].speed);
        }
        // Keeps the first stopped frame; -1 means that the bike never stopped.
        if (stopFrame < 0 && samples[i].speed == 0) stopFrame = static_cast<int>(i);
    }
    ASSERT_GE(stopFrame, 0) << "coasting stops";
    // Tested for exact zero, so that a creeping remainder or a sign change after the stop fails.
    for (std::size_t i = static_cast<std::size_t>(stopFrame); i < samples.size(); ++i) ASSERT_EQ(samples[i].speed, 0.0f);
    const int coastFrames = stopFrame;

    // Braking from the same speed stops much sooner, with the wheels locked at full brake.
    racer.Pedal(1);
    samples.clear();
    // The same six seconds of full throttle from a standstill bring the bike back to about the
    // speed at which it began to coast.
    Run(60 * 6);
    racer.Pedal(-1);
    samples.clear();
    Run(2);  // the rider passes the code on in its own step of the frame
    EXPECT_FLOAT_EQ(racer.bike->brake(), 1.0f);
    EXPECT_NEAR(racer.bike->tireLock, 1.0f, 1e-5f);
    Run(60 * 30);
    int brakeStop = -1;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (brakeStop < 0 && samples[i].speed == 0) brakeStop = static_cast<int>(i);
    ASSERT_GE(brakeStop, 0);
    // If coasting took 600 frames, braking has to stop the bike in fewer than 300. Both counts
    // begin at the pedal change, since the samples were cleared there.
    EXPECT_LT(brakeStop * 2, coastFrames);
    EXPECT_EQ(samples.back().speed, 0.0f) << "a stopped bike does not roll backwards";
}

TEST_F(Dynamics, PartialBrakeLeavesTheWheelsTurning) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    Run(60 * 3);
    racer.Pedal(-0.7f);
    Run(2);
    EXPECT_FLOAT_EQ(racer.bike->brake(), 0.7f);
    // The wheels lock at full brake, as the test above shows, but 0.7 slows the bike with no lock
    // at all.
    EXPECT_EQ(racer.bike->tireLock, 0.0f);
    EXPECT_GT(racer.bike->brakeForce, 0.0f);
}

TEST_F(Dynamics, ReverseMovesTheBikeBackwardsAndHoldsTheReverseTopSpeed) {
    racer.SetUp("Street300", false);
    racer.Go();
    Run(2);
    ASSERT_EQ(racer.bike->speed.now, 0.0f);
    // Reverse drives the bike without any throttle: the pedal is never touched in this test.
    // Speeds in reverse are negative, so the top speed is reached from above, at -1.2.
    racer.bike->SetReverse(true);
    Run(60 * 5);
    EXPECT_FLOAT_EQ(racer.bike->speed.now, racer.bike->reverseTopSpeed);
    EXPECT_FLOAT_EQ(samples[samples.size() - 60].speed, -1.2f) << "reached and held";
    EXPECT_LT(samples.back().z, samples.front().z - 1.0f) << "it moved backwards";
    EXPECT_LT(racer.bike->mileage, 0.0f) << "reversing subtracts from the mileage";

    racer.bike->SetReverse(false);
    samples.clear();
    Run(60);
    EXPECT_EQ(racer.bike->speed.now, 0.0f);
}

TEST_F(Dynamics, ReverseNeedsAWheelAndThrottleNeedsTheRearWheel) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    Run(1);
    MotorbikeController* b = racer.bike;
    ASSERT_EQ(b->wheelOnGround, 3);
    // With only the front wheel down the engine does not drive; the move step runs before the
    // ground step, so the contact state written here is the one it reads.
    b->wheelOnGround = 1;
    // MoveProcess is called by hand here and not by the world's step, so the frame time it works
    // with is set first.
    b->v->deltaTime = 1.0f / 60;
    b->MoveProcess();
    EXPECT_EQ(b->accelerationForce, 0.0f);
    // The contact value adds up 1 for the front wheel and 2 for the rear, so 3 is both and 0 is
    // neither.
    b->wheelOnGround = 2;
    b->MoveProcess();
    EXPECT_GT(b->accelerationForce, 0.0f);
    b->SetReverse(true);
    b->wheelOnGround = 1;
    b->MoveProcess();
    // Reverse works with either wheel down: the front wheel alone gives the full reverse torque,
    // where the throttle gave nothing.
    EXPECT_EQ(b->reverseForce, b->reverseTorque);
    b->wheelOnGround = 0;
    b->MoveProcess();
    EXPECT_EQ(b->reverseForce, 0.0f);
}

TEST_F(Dynamics, ControlsClosedRevTheEngineInNeutralOnTheLimiter) {
    racer.SetUp("Street300", false);
    racer.rider->accelerationBrakeHandleEnable = true;  // the countdown: riders act, bikes do not
    racer.Pedal(1);
    Run(8);
    EXPECT_EQ(racer.bike->speed.now, 0.0f);
    EXPECT_FLOAT_EQ(racer.bike->fuelInjection, 1.0f);
    std::vector<float> rpm;
    // The last four frames are looked at, once the revs have had time to climb. They must
    // alternate with a period of two, as in 1, 1.04, 1, 1.04.
    for (std::size_t i = samples.size() - 4; i < samples.size(); ++i) rpm.push_back(samples[i].rpm);
    EXPECT_TRUE(rpm[0] != rpm[1] && rpm[0] == rpm[2] && rpm[1] == rpm[3]);
    for (float r : rpm) EXPECT_TRUE(r == 1.0f || r == 1.04f) << r;
}

TEST_F(Dynamics, LaunchFromFullRevsSpinsTheRearWheelThenLeavesNeutral) {
    racer.SetUp("Street300", false);
    racer.rider->accelerationBrakeHandleEnable = true;
    racer.Pedal(1);
    Run(10);
    // Up to here just the rider's controls were open, so ten frames of throttle raised the revs
    // while the bike stood still. Opening the bike's own controls lets it launch from those revs.
    racer.bike->accelerationBrakeHandleEnable = true;
    racer.bike->SetNeutralRPMEnable(false);
    EXPECT_TRUE(racer.bike->neutralRPMEnable()) << "neutral until the launch routine ends";
    Run(30);
    EXPECT_GT(racer.bike->tireSlip, 0.0f);
    EXPECT_GT(racer.bike->speed.now, 0.0f);
    // Together with the 30 frames before, this is 1.5 s after the request, well past the
    // one-second limit on the spin.
    Run(60);
    EXPECT_FALSE(racer.bike->neutralRPMEnable()) << "at most one second of spin at full revs";
    EXPECT_EQ(racer.bike->tireSlip, 0.0f);
}

TEST_F(Dynamics, PlayerBikeGetsLessTorqueNearItsTopSpeed) {
    racer.SetUp("Street300", true);
    MotorbikeController* b = racer.bike;
    const float top = b->speed.top;
    struct Case {
        float share;
        float factor;
    } cases[] = {{0.5f, 1.0f}, {0.75f, 0.7f}, {0.95f, 0.6f}};
    // The same bike is asked twice at the same speed with user switched, so the player's factor is
    // the one difference. The computer's torque falls in a straight line with speed: at 100 km/h
    // it is 40 * (1 - 0.0994), about 36.02.
    for (const Case& c : cases) {
        const float s = top * c.share;
        b->user = true;
        const float player = b->TotalTorque(s);
        b->user = false;
        const float computer = b->TotalTorque(s);
        EXPECT_NEAR(player, computer * c.factor, 1e-4f) << c.share;
        EXPECT_NEAR(computer, 40 * (1 - s * 9.943182f / 10000), 1e-3f);
    }
    b->user = true;
}

TEST_F(Dynamics, BrakeReferenceSpeedOfThePlayer) {
    racer.SetUp("Street300", true);
    MotorbikeController* b = racer.bike;
    // The brake torque drops slightly with speed: at 100 the bracket is 1 - 0.0109, about 98.9 %
    // of brakeTorque.
    const float full = b->brakeTorque * (1 - 100 * 0.01f * 0.01f * 1.088701f);
    b->currentSpeed = 0;
    EXPECT_NEAR(b->TotalBrakeTorque(100), full, 1e-3f) << "no reference speed: full brake";
    EXPECT_NEAR(b->TotalBrakeTorque(0), b->brakeTorque * 0.1f, 1e-4f) << "0 of 0: a tenth";
    // With a reference speed set, the share of it that the bike still has scales the brake. 100 of
    // 100 gives the full torque, 80 of 100 gives 0.6 and 50 of 100 gives a tenth, each on top of
    // the drop with speed.
    b->currentSpeed = 100;
    EXPECT_NEAR(b->TotalBrakeTorque(100), full, 1e-3f);
    const float at80 = b->brakeTorque * (1 - 80 * 0.01f * 0.01f * 1.088701f);
    EXPECT_NEAR(b->TotalBrakeTorque(80), at80 * 0.6f, 1e-3f);
    const float at50 = b->brakeTorque * (1 - 50 * 0.01f * 0.01f * 1.088701f);
    EXPECT_NEAR(b->TotalBrakeTorque(50), at50 * 0.1f, 1e-3f);
}

TEST_F(Dynamics, DownShiftsWaitTenKilometresBelowTheThreshold) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    Run(60 * 30);
    ASSERT_EQ(racer.bike->gearPosition, 6);
    racer.Pedal(-0.5f);
    samples.clear();
    Run(60 * 20);
    int downs = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const Sample& p = samples[i - 1];
        EXPECT_GE(s.rpm, 0.0f);
        EXPECT_LE(s.rpm, 1.04f);
        if (s.gear < p.gear) {
            ++downs;
            // Down to gear n once the speed is 10 km/h under the threshold of gear n + 1.
            const float limit = thresholds()[static_cast<std::size_t>(s.gear)] - 10;
            EXPECT_LE(s.speed, limit) << "to gear " << s.gear;
            // The shift must also come promptly. From sixth to fifth the limit is 150.23 - 10 =
            // 140.23, so the frame before has to be faster than 137.23.
            EXPECT_GT(p.speed, limit - 3.0f);
        }
    }
    // Sixth to first is five steps, so one frame that drops two gears at once still passes.
    EXPECT_GE(downs, 4);
    EXPECT_EQ(samples.back().speed, 0.0f);
}

}  // namespace
