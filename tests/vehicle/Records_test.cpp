// The bike's records, accessors and stat totals.
#include "BikeRig.h"

#include "data/VeskManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Speed = MotorbikeController::Speed;
using FollowSpeed = MotorbikeController::FollowSpeed;

// 36 km/h is 36 / 3.6 = 10 m/s, and over a step of 0.5 s that is 5 m. The step length is passed
// in, so no frame has to run.
TEST(BikeSpeed, SetNowDerivesUnitsAndTakesTheQueuedLossOnce) {
    engine::testing::TestWorld tw;
    Speed s;
    s.SetNow(36, 0.5f);
    EXPECT_FLOAT_EQ(s.now, 36);
    EXPECT_FLOAT_EQ(s.now_ms, 10);
    EXPECT_FLOAT_EQ(s.now_mms, 5);
    EXPECT_EQ(s.int_now, 36);
    EXPECT_TRUE(s.int_isDiff);

    // Losses add up until the next SetNow: 20 + 6 = 26, and 36 - 26 = 10. That call also clears
    // the queue, so the same input gives 36 again afterwards.
    s.AddReduce(20);
    s.AddReduce(6);
    s.SetNow(36, 0.5f);
    EXPECT_FLOAT_EQ(s.before, 36);
    EXPECT_FLOAT_EQ(s.now, 10) << "the queued wall loss comes off";
    EXPECT_EQ(s.reduce, 0);
    s.SetNow(36, 0.5f);
    EXPECT_FLOAT_EQ(s.now, 36) << "only once";

    // Backwards: truncation toward zero and absolute values.
    s.SetNow(-1.7f, 0.1f);
    EXPECT_EQ(s.int_now, -1);
    EXPECT_EQ(s.int_uNow, 1);
    EXPECT_FLOAT_EQ(s.uNow, 1.7f);
    EXPECT_LT(s.now_mms, 0);
    EXPECT_GT(s.uNow_mms, 0);

    // A whole-km/h speed that stays the same is no change; a zero step moves nothing.
    s.SetNow(-1.2f, 0);
    EXPECT_FALSE(s.int_isDiff);
    EXPECT_EQ(s.now_mms, 0);

    s.Reset();
    EXPECT_EQ(s.now, 0);
    EXPECT_FALSE(s.int_isDiff);
}

TEST(BikeSpeed, TotalsAddOffsetsAndScale) {
    Speed s;
    s.top = 180;
    s.topOffset1 = 10;
    s.topOffset2 = 5;
    s.topSubOffset1 = 7;
    s.extraSpeed = 5;
    s.modifier = 0.5f;
    // (180 + 10 + 5 + 5) x 0.5 = 100. The sub total also takes in topSubOffset1: 207 x 0.5 =
    // 103.5. The modifier scales the offsets and the extra speed as well as the base.
    EXPECT_FLOAT_EQ(s.totalTop(), 100);
    EXPECT_FLOAT_EQ(s.totalTopSub(), 103.5f);
}

TEST(BikeFollowSpeed, TakesRisesAtOnceAndFallsAtMost500PerSecond) {
    // now is limited but diff is not: diff is the whole requested change over dt. From 200 to 100
    // in 1/60 s, now drops by 500 / 60 = 8.33 to about 191.67, while diff is -100 x 60 = -6000.
    // The limit applies to the magnitude, so going from -300 to -5 in 0.1 s stops at -250.
    struct Case {
        float from, to, dt, now, diff;
    } cases[] = {
        {0, 50, 0.1f, 50, 500},          // faster: at once
        {200, 100, 1.0f / 60, 200 - 500.0f / 60, -6000},  // a wall hit: the follower lags
        {100, 99, 0.1f, 99, -10},        // a small fall within the limit
        {0, -1, 0.1f, -1, -10},          // backwards, a growing magnitude: at once
        {-10, 0, 0.1f, 0, 100},          // from backwards to a standstill: at once
        {-10, -5, 0.1f, -5, 50},         // backwards, falling magnitude within the limit
        {-300, -5, 0.1f, -250, 2950},    // backwards, falling magnitude beyond the limit
    };
    for (const Case& c : cases) {
        FollowSpeed f;
        f.now = c.from;
        f.SetNow(c.to, c.dt);
        EXPECT_NEAR(f.now, c.now, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_NEAR(f.diff, c.diff, 1e-2f) << c.from << " -> " << c.to;
    }
}

TEST(BikeFollowSpeed, APausedClockGivesNoRateOfChange) {
    FollowSpeed f;
    f.now = 120;
    // A zero step would divide by zero when the rate is worked out, so diff must be 0 instead. The
    // permitted fall is 500 x 0 = 0, which holds now at 120; a rise needs no time and is still
    // taken.
    f.SetNow(80, 0);
    EXPECT_EQ(f.diff, 0);
    EXPECT_TRUE(std::isfinite(f.diff));
    EXPECT_FLOAT_EQ(f.now, 120) << "nothing falls without time";
    f.SetNow(150, 0);
    EXPECT_FLOAT_EQ(f.now, 150);
    EXPECT_EQ(f.diff, 0);
}

TEST(BikeRecords, HandleCurveAndLean) {
    MotorbikeController::Handle h;
    h.target = -1;
    // The value moves 3 per second toward the target: 0.1 s gives -0.3, and 45 degrees x -0.3 =
    // -13.5.
    h.Update(0, 0.1f);
    EXPECT_FLOAT_EQ(h.now, -0.3f);
    EXPECT_FLOAT_EQ(h.nowAngle, -13.5f);
    EXPECT_FLOAT_EQ(h.uNow, 0.3f);
    EXPECT_EQ(h.sign, -1);
    // A full second would allow a move of 3, well past -1, so this shows the stop at the target.
    h.Update(-0.5f, 1.0f);
    EXPECT_FLOAT_EQ(h.now, -1) << "never past the target";
    h.Reset();
    EXPECT_EQ(h.now, 0);
    EXPECT_EQ(h.target, 0);
    // Zero counts as positive: sign is 1 at rest, never 0.
    EXPECT_EQ(h.sign, 1);

    MotorbikeController::Curve c;
    // The second angle is the one actually reached. The loss is the difference, -30 - (-2) = -28,
    // and the u fields hold magnitudes.
    c.SetNowAngle(-30, -2);
    EXPECT_FLOAT_EQ(c.uNowAngle, 2);
    EXPECT_FLOAT_EQ(c.losingAngle, -28);
    EXPECT_FLOAT_EQ(c.uLosingAngle, 28);

    MotorbikeController::Lean l;
    l.SetNowAngle(-30);
    // -30 degrees gives -0.5, so the full lean is 60 degrees either way.
    EXPECT_FLOAT_EQ(l.nowRatio, -0.5f);
    EXPECT_FLOAT_EQ(l.uNowRatio, 0.5f);
    EXPECT_FLOAT_EQ(l.uNowAngle, 30);
}

class BikeAccessors : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    MotorbikeController* bike = nullptr;
    void SetUp() override {
        bike = bikerig::MakeBike("Street300");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use bike
        // without a null check.
        ASSERT_NE(bike, nullptr);
    }
};

// No frame is stepped here: releasing the other controls, and updating fuelInjection and
// brakeOilPressure, must happen inside the setters. A control cleared without its paired value
// would leave the bike driven by two inputs at once.
TEST_F(BikeAccessors, EachControlReleasesTheOthers) {
    bike->SetBrake(0.8f);
    bike->SetReverse(true);
    EXPECT_TRUE(bike->reverse());
    EXPECT_EQ(bike->brake(), 0);
    EXPECT_EQ(bike->brakeOilPressure, 0);

    bike->SetAccelerator(0.6f);
    EXPECT_FLOAT_EQ(bike->accelerator(), 0.6f);
    EXPECT_FLOAT_EQ(bike->fuelInjection, 0.6f);
    EXPECT_FALSE(bike->reverse());

    bike->SetBrake(0.9f);
    EXPECT_FLOAT_EQ(bike->brake(), 0.9f);
    EXPECT_FLOAT_EQ(bike->brakeOilPressure, 0.9f);
    EXPECT_EQ(bike->accelerator(), 0);
    EXPECT_EQ(bike->fuelInjection, 0);

    bike->SetAccelerator(1);
    EXPECT_EQ(bike->brake(), 0);
    EXPECT_EQ(bike->brakeOilPressure, 0);

    bike->SetReverse(false);
    EXPECT_EQ(bike->accelerator(), 0) << "setting reverse, even off, releases the throttle";
}

TEST_F(BikeAccessors, NeutralOnAtOnceOffThroughTheLaunchRoutine) {
    bike->SetNeutralRPMEnable(true);
    EXPECT_TRUE(bike->neutralRPMEnable());
    // An engine that is off has no revs to spin the wheel with: neutral ends at once.
    bike->SetNeutralRPMEnable(false);
    // The launch routine must finish within the call, since no frame has run since.
    EXPECT_FALSE(bike->neutralRPMEnable());
}

TEST_F(BikeAccessors, BalanceEasesOrForces) {
    bike->SetModifier(1.5f, true);
    EXPECT_FLOAT_EQ(bike->statsModifier, 1.5f);
    EXPECT_FLOAT_EQ(bike->speed.modifier, 1.5f);
    // The easing depends on the frame time, so a frame of the new length runs before the eased
    // call.
    tw.SetFrameTime(0.1f);
    tw.Step();
    // The step is a share of the remaining gap, not a fixed amount: 2 x 0.1 = 0.2 of the gap of
    // 0.5 gives 1.4, where a fixed step would give 1.3. The extra value below eases the same way,
    // 0.6 of 4, from 4 to 1.6.
    bike->SetModifier(1.0f, false);
    EXPECT_NEAR(bike->statsModifier, 1.5f - 0.5f * 0.2f, 1e-5f) << "one step of 2 x the frame time";
    bike->SetExtraValue(4, true);
    EXPECT_FLOAT_EQ(bike->accelExtra, 4);
    EXPECT_FLOAT_EQ(bike->speed.extraSpeed, 4);
    tw.SetFrameTime(0.3f);
    tw.Step();
    bike->SetExtraValue(0, false);
    EXPECT_NEAR(bike->accelExtra, 4 - 4 * 0.6f, 1e-5f);
    EXPECT_NEAR(bike->speed.extraSpeed, 4 - 4 * 0.6f, 1e-5f);
}

TEST_F(BikeAccessors, GripTotals) {
    bike->curveResistance = 416;
    bike->statsModifier = 1;
    EXPECT_FLOAT_EQ(bike->totalCurveResistance(), 416);
    EXPECT_FLOAT_EQ(bike->maxCurveResistance(), 416);
    // Below 1 the modifier counts once: 0.5 x 416 = 208, which the total raises to 400.
    bike->statsModifier = 0.5f;
    EXPECT_FLOAT_EQ(bike->totalCurveResistance(), 400) << "floor of 400";
    EXPECT_FLOAT_EQ(bike->maxCurveResistance(), 208) << "no floor";
    // Above 1 the modifier counts squared: 1.5 x 1.5 x 416 = 936, and the total doubles that to
    // 1872.
    bike->statsModifier = 1.5f;
    EXPECT_FLOAT_EQ(bike->totalCurveResistance(), 2 * 2.25f * 416);
    EXPECT_FLOAT_EQ(bike->maxCurveResistance(), 2.25f * 416);
    // 1 x 10 is added to the 416 before scaling, giving 2.25 x 426 = 958.5.
    bike->accelExtra = 1;
    EXPECT_FLOAT_EQ(bike->maxCurveResistance(), 2.25f * 426) << "the extra value counts ten times in the grip";
}

// isBrakeRelease arms the latch. The first braking call of the player's bike with the button down
// stores the speed and disarms it; later calls leave currentSpeed alone until the flag is set
// again. The log carries the value being replaced, 33.5, not the new 120.
TEST_F(BikeAccessors, ThePlayersBrakeButtonLatchesTheReferenceSpeedOnce) {
    auto* vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
    ASSERT_EQ(VeskManager::Instance.get(), vesk);
    engine::testing::LogCapture log;
    bike->user = false;
    vesk->isInputBrake = true;
    bike->TotalBrakeTorque(120);
    EXPECT_TRUE(vesk->isBrakeRelease) << "computer bikes do not read the button";
    bike->user = true;
    bike->currentSpeed = 33.5f;
    bike->TotalBrakeTorque(120);
    EXPECT_FLOAT_EQ(bike->currentSpeed, 120);
    EXPECT_FALSE(vesk->isBrakeRelease);
    EXPECT_TRUE(log.Contains("currentSpeed 33.5"));
    bike->TotalBrakeTorque(90);
    EXPECT_FLOAT_EQ(bike->currentSpeed, 120) << "latched until the button is released";
    vesk->isBrakeRelease = true;
    bike->TotalBrakeTorque(90);
    EXPECT_FLOAT_EQ(bike->currentSpeed, 90);
}

TEST_F(BikeAccessors, OrderByPositionThenName) {
    MotorbikeController* other = bikerig::MakeBike("Street300");
    bike->gameObject()->SetName("bike B");
    other->gameObject()->SetName("bike a");
    // Equal positions force the comparison on to the names. By plain character codes 'B' comes
    // before 'a', so the first result shows that case is ignored.
    bike->positionValue = other->positionValue = 1000100;
    EXPECT_GT(bike->CompareTo(*other), 0) << "a sorts before B whatever the case";
    EXPECT_LT(other->CompareTo(*bike), 0);
    other->gameObject()->SetName("bike b");
    EXPECT_GT(bike->CompareTo(*other), 0) << "on a case tie the lower case sorts first";
    // The position outranks the name: 5 against 1000100 puts this bike first although its name
    // sorts last.
    bike->positionValue = 5;
    EXPECT_LT(bike->CompareTo(*other), 0);
    EXPECT_EQ(bike->CompareTo(*bike), 0);
}

}  // namespace
