// The visible half of the bike's post step: the render following the root, wheel spin, fork and
// bars, and the two shadow halves.
#include "BikeRig.h"

#include "data/GameEnvironment.h"
#include "engine/math/Quaternion.h"
#include "foundation/TransformHelper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Puts one user bike on a flat road, already released from neutral, for each test. Some tests step
// the whole world; others set the bike's fields and call PostProcess alone, so that no simulation
// step changes those inputs first.
class BikeRender : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    bikerig::Racer racer;
    MotorbikeController* bike = nullptr;

    void SetUp() override {
        // The road comes first so that the bike has ground under it in the first step, which runs
        // while the engine is still in neutral.
        bikerig::FlatRoad();
        racer.SetUp("Street300", true);
        bike = racer.bike;
        tw.Step();
        racer.Go();
    }
    void TearDown() override {
        // GameEnvironment is a shared instance that outlives the test, so the fade times are put
        // back here, which also happens when an ASSERT ends the test early.
        auto& env = GameEnvironment::instance()->motorbike;
        env.rednerPositionFadeTime = 0.01f;
        env.renderRotationFadeTime = 0.01f;
    }
    Transform* root() const { return bike->model->root.get(); }
    Transform* render() const { return bike->model->render.get(); }
    // The height the render aims for: the root's, raised by the tyre's lean offset.
    float TargetHeight() const { return root()->position().y + bike->lean.tireHeightOffset * bike->lean.uNowRatio; }
};

TEST_F(BikeRender, AtTheDefaultFadeTimesTheRenderFollowsTheRootExactly) {
    racer.Pedal(1);
    for (int frame = 0; frame < 240; ++frame) {
        tw.Step();
        const Vector3 r = render()->localPosition(), p = root()->position();
        ASSERT_NEAR(r.x, p.x, 1e-4f) << frame;
        ASSERT_NEAR(r.z, p.z, 1e-4f) << frame;
        ASSERT_NEAR(r.y, TargetHeight(), 1e-4f) << frame;
        ASSERT_LT(Quaternion::Angle(render()->localRotation(), root()->localRotation()), 0.05f) << frame;
    }
    // A standing bike would pass the comparisons above without proving anything.
    EXPECT_GT(bike->speed.now, 40) << "the bike was moving";
}

// The post step alone, frame by frame, after the root jumped (a respawn, a landing): the height
// and the pitch close in without passing the root; x, z, yaw and roll follow at once.
TEST_F(BikeRender, LongerFadeTimesSmoothTheHeightAndPitchWithoutOvershoot) {
    auto& env = GameEnvironment::instance()->motorbike;
    env.rednerPositionFadeTime = 0.2f;
    env.renderRotationFadeTime = 0.2f;
    // Without lean the tyre offset is zero, so the height aimed for is the root's own.
    bike->lean.uNowRatio = 0;
    const float startHeight = render()->localPosition().y;
    // The drop of 1 and the pitch of 20 must be approached gradually, while the jumps in x and z
    // and the yaw of 90 must show in the first frame.
    root()->SetPosition(root()->position() + Vector3(3, -1, 5));
    root()->SetLocalEulerAngles(Vector3(20, 90, 0));
    // No world step runs in this test, so the frame time is set by hand. One frame is 1/60 of a
    // second against a fade of 0.2, or 1/12 of it.
    bike->v->deltaTime = 1.0f / 60;
    float height = startHeight, pitch = 0;
    for (int frame = 0; frame < 120; ++frame) {
        bike->PostProcess();
        const Vector3 r = render()->localPosition(), p = root()->position();
        ASSERT_NEAR(r.x, p.x, 1e-4f) << "x is not smoothed";
        ASSERT_NEAR(r.z, p.z, 1e-4f) << "z is not smoothed";
        // The root is now below the render, so the height must stay between the root and the
        // previous frame's height.
        ASSERT_GE(r.y, p.y - 1e-4f) << "no overshoot, frame " << frame;
        ASSERT_LE(r.y, height + 1e-4f) << "one way only, frame " << frame;
        height = r.y;
        const Vector3 e = render()->localEulerAngles();
        ASSERT_NEAR(e.y, 90, 0.05f) << "yaw is not smoothed";
        // Euler angles can come back in the range 0 to 360, so a pitch just below zero is brought
        // back to a small negative: 359 becomes -1.
        const float x = e.x > 180 ? e.x - 360 : e.x;
        ASSERT_LE(x, 20 + 0.05f) << "no overshoot, frame " << frame;
        ASSERT_GE(x, pitch - 0.05f) << "one way only, frame " << frame;
        pitch = x;
        // A twelfth of the way leaves the render about 0.92 above the root and the pitch near 1.7,
        // well clear of both limits; an unsmoothed step would fail them.
        if (frame == 0) {
            EXPECT_GT(r.y, p.y + 0.5f) << "the first frame moves a twelfth of the way";
            EXPECT_LT(x, 5);
        }
    }
    // The 120 frames make two seconds, ten fade times, so what is left of the gap must be
    // negligible.
    EXPECT_NEAR(height, root()->position().y, 1e-3f);
    EXPECT_NEAR(pitch, 20, 0.05f);
}

TEST_F(BikeRender, TheWheelsTurnWithTheDistanceTravelled) {
    racer.Pedal(1);
    tw.StepSeconds(1);
    Transform* front = bike->model->frontWheel.get();
    Transform* rear = bike->model->rearWheel.get();
    ASSERT_TRUE(front && rear);
    for (int frame = 0; frame < 10; ++frame) {
        const Quaternion f0 = front->localRotation(), r0 = rear->localRotation();
        tw.Step();
        // Read after the step, so it is the distance that this frame's wheel turn was based on.
        const float move = bike->speed.now_mms * bike->v->m_tireLockElse;
        ASSERT_GT(move, 0);
        const float wantFront = std::fmod(move * bike->speedToFrontWheelRotateAngle, 360.0f);
        const float wantRear = std::fmod(move * bike->speedToRearWheelRotateAngle, 360.0f);
        // Quaternion::Angle reports at most 180 degrees, so a turn of 200 would read as 160 and
        // the comparison below would mislead.
        ASSERT_LT(wantFront, 180) << "one frame turns the wheel by less than half a turn";
        EXPECT_NEAR(Quaternion::Angle(f0, front->localRotation()), wantFront, 0.05f) << frame;
        EXPECT_NEAR(Quaternion::Angle(r0, rear->localRotation()), wantRear, 0.05f) << frame;
    }
}

TEST_F(BikeRender, ALockedWheelStandsStillWhileTheBikeMoves) {
    racer.Pedal(1);
    tw.StepSeconds(2);
    racer.Pedal(-1);
    bool lockedSeen = false;
    // Ends once the bike has stopped, since a wheel at rest says nothing about locking.
    for (int frame = 0; frame < 120 && bike->speed.now > 0; ++frame) {
        const Quaternion f0 = bike->model->frontWheel->localRotation();
        tw.Step();
        if (bike->tireLock >= 1 && bike->speed.now > 0) {
            lockedSeen = true;
            EXPECT_LT(Quaternion::Angle(f0, bike->model->frontWheel->localRotation()), 1e-3f) << frame;
        }
    }
    // The check in the loop runs only on locked frames, so without this the test would pass if the
    // wheel never locked.
    EXPECT_TRUE(lockedSeen) << "full brake locks the wheel";
}

// The fork and bars show the steering that the lean does not take up.
TEST_F(BikeRender, TheForkAndBarsTurnByTheSteeringTheLeanLeaves) {
    struct Case {
        const char* what;
        float curve, lean, sign, fork, bars;
    };
    // The fork takes the curve angle less the lean, never below zero, with the handle's sign. The
    // bars scale that from 45 degrees down to 22: a curve of 30 with a lean of 10 leaves 20 for
    // the fork and about 9.8 for the bars, while 10 with 30 leaves nothing.
    const Case cases[] = {
        {"full left without lean", 45, 0, -1, -45, -22},
        {"full right without lean", 45, 0, 1, 45, 22},
        {"half the lean taken up", 30, 10, 1, 20, 20.0f / 45 * 22},
        {"leaning more than turning", 10, 30, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bike->curve.uNowAngle = c.curve;
        bike->lean.uNowAngle = c.lean;
        bike->handle.sign = c.sign;
        bike->PostProcess();
        EXPECT_NEAR(bike->v->pt_forkAngle, c.fork, 1e-4f);
        EXPECT_NEAR(bike->v->pt_handleShowAngle, c.bars, 1e-4f);
        EXPECT_LE(std::fabs(bike->v->pt_handleShowAngle), bike->handle.showMaxAngle + 1e-4f);
        // The turn is added to the fork's default rotation, not set outright; a model without a
        // front fork skips this check.
        if (TransformHelper* fork = bike->model->frontFork.get()) {
            const Quaternion want = fork->defaultRotation() * Quaternion::Euler(0, c.fork, 0);
            EXPECT_LT(Quaternion::Angle(fork->transform()->localRotation(), want), 0.01f);
        }
    }
}

TEST_F(BikeRender, TheShadowHalvesStretchWithTheLeanAndTheLeftStaysMirrored) {
    engine::GameObject* left = bike->v->pt_leftHalfShadow.get();
    engine::GameObject* right = bike->v->pt_rightHalfShadow.get();
    ASSERT_TRUE(left && right) << "the bike's shadow halves";
    const Vector3 base = bike->v->pt_baseShadowScale;
    struct Case {
        const char* what;
        float ratio;
        float left, right;  // x scales, the left half's as a magnitude
    };
    const float s = 0.5f;
    // The shortening stops at -base.x, so a half can shrink to zero width but not flip over: with
    // a base of 1 and an addition of -3, half lean gives -1 instead of -1.5.
    const float shortAdd = std::max(bike->shortShadowAddLength * s, -base.x), longAdd = bike->longShadowAddLength * s;
    const Case cases[] = {
        {"upright", 0, base.x, base.x},
        {"leaning left", -s, base.x + shortAdd, base.x + longAdd},
        {"leaning right", s, base.x + longAdd, base.x + shortAdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The signed ratio and its magnitude are set together so that they agree, as no world step
        // runs to update them.
        bike->lean.nowRatio = c.ratio;
        bike->lean.uNowRatio = std::fabs(c.ratio);
        bike->PostProcess();
        const Vector3 l = left->transform()->localScale(), r = right->transform()->localScale();
        // The left half is mirrored by a negative x scale, so its expected magnitude is negated
        // here.
        EXPECT_NEAR(l.x, -c.left, 1e-4f) << "the left half keeps its mirror";
        EXPECT_NEAR(r.x, c.right, 1e-4f);
        EXPECT_NEAR(l.y, base.y, 1e-5f);
        EXPECT_NEAR(r.z, base.z, 1e-5f);
    }
}

}  // namespace
