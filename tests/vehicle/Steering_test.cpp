// Steering: the grip limit of the steering angle, the pivot circle and the lean.
#include "BikeRig.h"

#include "data/GameEnvironment.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using bikerig::Racer;
using engine::Vector3;

namespace {

// Drives one bike on a flat road at 60 frames a second and checks how steering input becomes
// turning angle, path and lean. Each test sets up the racer, sends handle input through its
// driver, steps the world and reads the controller's state afterwards. The world is declared
// before the racer, so it is built first and destroyed last. Positive handle values are right
// turns.
class Steering : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{1.0f / 60.0f};
    Racer racer;
    void SetUp() override { bikerig::FlatRoad(); }
    void Steer(float value) { racer.driver->Send(InputController::InputCode::Handle, value); }
};

TEST_F(Steering, GripLimitsTheSteeringAngleWithTheSquareOfTheSpeed) {
    racer.SetUp("Street300", false);
    MotorbikeController* b = racer.bike;
    ASSERT_FLOAT_EQ(b->totalCurveResistance(), 416.0f);
    struct Case {
        float speed, ratio, limit;
    };
    // The ratio is 416 / speed², and the limit is 45 degrees times that ratio, capped at 45. At
    // 100 that gives 416 / 10000 = 0.0416 and 1.872 degrees; at 20 the ratio is 1.04, so the cap
    // applies.
    for (const Case c : {Case{100, 0.0416f, 1.872f}, Case{200, 0.0104f, 0.468f}, Case{20, 1.04f, 45}}) {
        b->speed.SetNow(c.speed, tw.frameTime());
        tw.Step();
        EXPECT_NEAR(b->curveResistanceForce, c.ratio, 1e-5f) << c.speed;
        EXPECT_NEAR(b->v->m_curveMaxAngle, c.limit, 1e-4f) << c.speed;
    }
}

TEST_F(Steering, AtSpeedTheBikeTurnsOnTheCircleOfItsWheelBaseAndLeansWithinItsLimits) {
    racer.SetUp("Street300", false);
    racer.Go();
    racer.Pedal(1);
    MotorbikeController* b = racer.bike;
    tw.Step(60 * 4);
    Steer(1);
    tw.Step(60);
    int turning = 0;
    for (int i = 0; i < 120; ++i) {
        const float yaw = b->model->root->eulerAngles().y;
        tw.Step();
        const float angle = b->curve.uNowAngle;
        ASSERT_GT(angle, 0.0f);
        // wheelBase / tan(angle), written with the complementary angle in radians. The angle must
        // be above zero, hence the assertion before it.
        const float radius = b->wheelBase * std::tan((90.0f - angle) * 0.0174532925f);
        // Nearly straight frames exceed the pivot's maximum width and are skipped; the count after
        // the loop proves that enough frames were really checked.
        if (radius >= MotorbikeController::CURVE_PIVOT_POINT_MAX_WIDTH) continue;
        ++turning;
        // The rear contact keeps its distance to the pivot, which lies to the right of a right turn.
        EXPECT_NEAR((b->model->root->position() - b->v->m_curvePivotPoint).magnitude(), radius, radius * 1e-3f);
        EXPECT_NEAR(b->v->m_curvePivotPointWidth, radius, radius * 1e-5f);
        float turned = b->model->root->eulerAngles().y - yaw;
        // Yaw wraps at 360: from 359.9 to 0.1 the difference is -359.8, which becomes 0.2.
        if (turned < -180) turned += 360;
        EXPECT_NEAR(turned, 57.29578f / radius * b->speed.now_mms, 1e-3f);
        EXPECT_GT(turned, 0.0f) << "a right turn";
        // The lean: at cornering speed the grip ratio's share of 60 degrees, toward the turn.
        EXPECT_LE(b->lean.uNowAngle, b->lean.maxAngle);
        const float share = std::min(b->curveResistanceForce / b->lean.limitAngleRatio, 1.0f);
        EXPECT_NEAR(b->lean.targetAngle, share * 60 * b->handle.now, 1e-3f);
        EXPECT_GT(b->lean.nowAngle, 0.0f);
        float roll = b->model->root->localEulerAngles().z;
        // Euler angles come back as 0 to 360, so a roll of 350 is -10, matching a lean of 10 to
        // the right.
        if (roll > 180) roll -= 360;
        EXPECT_NEAR(roll, -b->lean.nowAngle, 1e-2f);
    }
    EXPECT_GT(turning, 100);
    EXPECT_NEAR(b->curve.uLosingAngle, 45 - b->curve.uNowAngle, 1e-3f);
}

TEST_F(Steering, SlowTheLeanIsTheGraphsShareAndAtRestNothingMoves) {
    racer.SetUp("Street300", false);
    MotorbikeController* b = racer.bike;
    Steer(-1);
    const Vector3 at = b->model->root->position();
    tw.Step(120);
    EXPECT_FLOAT_EQ(b->handle.now, -1.0f) << "the handle follows at rest";
    EXPECT_EQ(b->model->root->position(), at);
    EXPECT_EQ(b->mileage, 0.0f);
    EXPECT_FLOAT_EQ(b->v->m_curveMaxAngle, 45.0f);
    EXPECT_FLOAT_EQ(b->curve.nowAngle, -45.0f);
    EXPECT_FLOAT_EQ(b->lean.targetAngle, 0.0f) << "the graph gives no lean at 0 km/h";

    // Below cornering speed the lean is the graph's share of 60 degrees, whatever the grip.
    const float share = GameEnvironment::instance()->motorbike.beginLeanAngleRatioGraph.Evaluate(20);
    // A share strictly between 0 and 1 keeps the check below from passing on a lean of none or of
    // the full 60 degrees.
    ASSERT_GT(share, 0.0f);
    ASSERT_LT(share, 1.0f);
    b->speed.SetNow(20, tw.frameTime());
    tw.Step();
    EXPECT_NEAR(b->lean.targetAngle, -share * 60, 1e-3f);
}

TEST_F(Steering, TheHandleFollowsItsTargetAtThreePerSecond) {
    racer.SetUp("Street300", false);
    MotorbikeController* b = racer.bike;
    Steer(1);
    tw.Step(6);
    // Six frames at 3 / 60 each give 0.3, which is 13.5 degrees of the 45. The remaining 0.7 takes
    // 14 frames, so the 60 that follow also show that the handle stops at 1.
    EXPECT_NEAR(b->handle.now, 6 * 3 / 60.0f, 1e-4f);
    EXPECT_NEAR(b->handle.nowAngle, b->handle.now * 45, 1e-3f);
    tw.Step(60);
    EXPECT_FLOAT_EQ(b->handle.now, 1.0f);
}

}  // namespace
