// The race chase camera on a player's bike: distances of the authored slots at rest and at top
// speed, the field of view with speed, the slot ring, shakes, and the focus while crashed.
#include "ChaseRig.h"

#include "race/CameraSettings.h"

#include "engine/testing/TestWorld.h"

#include "vehicle/RagdollController.h"
#include "vehicle/RiderModel.h"

#include <cmath>

using namespace chaserig;
using engine::Vector3;

namespace {

// Checks where the chase camera sits, how its view widens with speed, which slot is active, and
// when it shakes or changes focus. ExpectedDistance recomputes a slot's distance from its authored
// values, and the tests compare the real camera with it. Some tests step the world so that physics
// and camera run together; others write speeds or flags directly and call the camera by hand to
// isolate one rule. Most begin with Start, which selects the slot.
float Hypot(float a, float b) { return std::sqrt(a * a + b * b); }

// Where a chase slot puts the camera from the point it centres on, at a speed ratio.
float ExpectedDistance(MotorbikeCamera& c, int slot, float ratio) {
    // The first slot has a fixed height, and only its depth follows the speed graph; the two are
    // the legs of a right triangle.
    if (slot == 0) {
        auto& m = c.thirdPersonCamera1;
        return Hypot(m.heightOffset, m.depthGraph.Evaluate(ratio));
    }
    auto& m = slot == 1 ? c.thirdPersonCamera2 : c.thirdPersonCamera3;
    // Here one graph value moves the camera along both axes, scaled by each axis's ratio. Any slot
    // other than 0 and 1 reads the third camera, so this function holds for slots 0 to 2 only.
    float d = m.depthGraph.Evaluate(ratio);
    return Hypot(m.height + d * m.heightRatio, m.depth + d * m.depthRatio);
}

}  // namespace

TEST_F(ChaseCameraTest, TheChaseSlotsSitBehindAndAboveTheBikeAtTheirAuthoredDistances) {
    Start(1);
    for (int slot : {0, 1, 2}) {
        SCOPED_TRACE(slot);
        for (float ratio : {0.0f, 1.0f}) {
            SCOPED_TRACE(ratio);
            // Written directly, so the ratio is exact; no world step follows that could let
            // physics change it before the camera is read.
            racer.bike->speed.now = ratio * racer.bike->speed.totalTop();
            // An int picks a slot outright, while the bool overload steps along the ring, so the
            // argument's type decides which one runs. The camera must be in place as soon as the
            // call returns.
            chase->ChangeCamera(slot);
            Vector3 focus = target()->position();
            Vector3 eye = camera->transform()->position();
            EXPECT_NEAR(Vector3::Distance(eye, focus), ExpectedDistance(*chase, slot, ratio), 0.02f);
            EXPECT_LT(Vector3::Dot(eye - focus, target()->forward()), -1.0f) << "the camera is behind the bike";
            EXPECT_GT(eye.y, focus.y) << "the camera is above the point it looks at";
        }
    }
    // Further back at top speed than at rest on every chase slot.
    for (int slot : {0, 1, 2}) EXPECT_GT(ExpectedDistance(*chase, slot, 1), ExpectedDistance(*chase, slot, 0) + 0.3f);
    // The wide slot is further than the medium one, which is further than the close one.
    EXPECT_GT(ExpectedDistance(*chase, 2, 0), ExpectedDistance(*chase, 1, 0));
    EXPECT_GT(ExpectedDistance(*chase, 1, 0), ExpectedDistance(*chase, 0, 0));
}

TEST_F(ChaseCameraTest, TheCameraFollowsTheRacingBikeFromBehind) {
    Start(1);
    racer.Go();
    racer.Pedal(1);
    tw.StepSeconds(6);
    ASSERT_GT(racer.bike->speed.now, 30.0f) << "the bike should be under way";
    Vector3 focus = target()->position();
    Vector3 eye = camera->transform()->position();
    EXPECT_LT(Vector3::Dot(eye - focus, racer.bike->model->render->forward()), -3.0f);
    EXPECT_LT(Vector3::Distance(eye, focus), 8.0f);
}

TEST_F(ChaseCameraTest, FieldOfViewIsTheSlotsAtRestAndRisesWithSpeed) {
    Start(1);
    // Gives the view time to settle before its resting value is read.
    tw.StepSeconds(4);
    float base = chase->thirdPersonCamera2.fieldOfView;
    EXPECT_NEAR(camera->fieldOfView(), base, 0.1f) << "standing: the slot's own field of view";
    EXPECT_EQ(shaker()->shakeCount(), 0) << "no shake standing";

    racer.Go();
    racer.Pedal(1);
    tw.StepSeconds(4);
    float early = camera->fieldOfView(), earlySpeed = racer.bike->speed.now;
    tw.StepSeconds(6);
    float later = camera->fieldOfView(), laterSpeed = racer.bike->speed.now;
    // The view can only be expected to widen further if the bike really gained speed between the
    // two readings.
    ASSERT_GT(laterSpeed, earlySpeed + 10) << "still accelerating";
    EXPECT_GT(early, base);
    EXPECT_GT(later, early);
    auto* settings = Vor::Settings::CameraSettings::Instance();
    // The slot's own view is scaled by a curve over the speed ratio; the 3% leaves room for a
    // camera that is not exactly on the curve.
    float expected = base * settings->EvaluateFOV(laterSpeed / racer.bike->speed.top);
    EXPECT_NEAR(later, expected, expected * 0.03f);
}

TEST_F(ChaseCameraTest, SteppingThroughTheSlotsVisitsTheRingAndSkipsSystemSlots) {
    Start(1);
    std::vector<int> visited;
    // Five steps from slot 1 go once round the ring of five, wrapping from 4 to 0 and ending where
    // they began.
    for (int i = 0; i < 5; ++i) {
        chase->ChangeCamera(false);
        visited.push_back(chase->selectCameraIndex);
        // The index and the pointer are stored separately and must name the same slot after every
        // change.
        EXPECT_EQ(chase->_selectCamera, chase->_cameras[static_cast<size_t>(chase->selectCameraIndex)]);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 0, 1}));

    // From slot 1 the two steps now land on 2 and 4, where they would otherwise give 2 and 3.
    chase->thirdPersonFixCamera1.system = true;
    chase->ChangeCamera(false);
    chase->ChangeCamera(false);
    EXPECT_EQ(chase->selectCameraIndex, 4) << "slot 3 is skipped";
    chase->ChangeCamera(true);
    EXPECT_EQ(chase->selectCameraIndex, 0) << "a system step takes any slot";
}

TEST_F(ChaseCameraTest, EverySlotMarkedSystemKeepsTheCurrentSlot) {
    Start(2);
    // With no slot left to step to, the search must still end, leaving both index and pointer as
    // they were.
    for (auto* c : chase->_cameras) c->system = true;
    auto* running = chase->_selectCamera;
    chase->ChangeCamera(false);
    EXPECT_EQ(chase->selectCameraIndex, 2);
    EXPECT_EQ(chase->_selectCamera, running);
}

TEST_F(ChaseCameraTest, AStoredCameraOptionOutsideTheSlotsStartsTheDefaultSlot) {
    // 5 is the first index past the ring and -2 the first value below -1, which has a meaning of
    // its own and is tested separately below.
    for (int stored : {5, -2, 99}) {
        SCOPED_TRACE(stored);
        // A new capture each round, so every bad value has to log its own line.
        engine::testing::LogCapture log;
        chase->Initialize(racer.bike, racer.rider, stored);
        EXPECT_EQ(chase->selectCameraIndex, 1);
        EXPECT_EQ(chase->_selectCamera, &chase->thirdPersonCamera2);
        EXPECT_TRUE(log.Contains("is not a camera slot"));
    }
    // Slot 4 is chosen first because it differs from the default 1; otherwise keeping the slot and
    // falling back to the default would look alike.
    chase->Initialize(racer.bike, racer.rider, 4);
    EXPECT_EQ(chase->selectCameraIndex, 4) << "slots 3 and 4 are kept";
    chase->Initialize(racer.bike, racer.rider, -1);
    EXPECT_EQ(chase->selectCameraIndex, 4) << "-1 keeps the selected slot";
}

TEST_F(ChaseCameraTest, InitializeRecreatesTheTargetAndTiltsTheFirstModeOnly) {
    Start(1);
    engine::Transform* first = target();
    EXPECT_EQ(chase->transform()->parent(), pivot());
    EXPECT_EQ(pivot()->gameObject()->name(), "Pivot");
    EXPECT_EQ(first->gameObject()->name(), "Camera Target");
    EXPECT_EQ(MotorbikeCamera::_initializeXAngle, 0.0f);
    chase->Initialize(racer.bike, racer.rider, 1);
    // Only the addresses are compared; `first` must not be dereferenced once the target has been
    // recreated.
    EXPECT_NE(target(), first);
    // A lookup by name has to find the new target, not a leftover of the old one.
    EXPECT_EQ(engine::GameObject::Find("Camera Target"), target()->gameObject());
    // The static start angle already read 0 before the second Initialize, yet the selected mode
    // still carries the tilt.
    EXPECT_NEAR(chase->thirdPersonCamera2._xAngle, MotorbikeCamera::INITIALIZE_X_ANGLE, 1.0f);
}

TEST_F(ChaseCameraTest, FastDrivingShakesUntilTheRaceIsFinished) {
    Start(1);
    racer.bike->speed.now = racer.bike->speed.top * 0.8f;
    // Called by hand without a world step, so each call stands for one frame and no time passes in
    // which an earlier shake could run out.
    chase->LateUpdate();
    EXPECT_EQ(shaker()->shakeCount(), 1);
    chase->LateUpdate();
    EXPECT_EQ(shaker()->shakeCount(), 2) << "one short shake per frame, overlapping";
    // Cleared first, so a count of 0 afterwards means that no new shake was started.
    shaker()->ClearShakes();
    chase->isFinished = true;
    chase->LateUpdate();
    EXPECT_EQ(shaker()->shakeCount(), 0);
}

TEST_F(ChaseCameraTest, ACrashShakesTheCameraUnlessTheRaceIsFinished) {
    Start(1);
    // The event is raised directly and LateUpdate is not called, so the shake can only come from
    // the crash listener.
    racer.bike->model->onCrash.Invoke();
    EXPECT_EQ(shaker()->shakeCount(), 1);
    shaker()->ClearShakes();
    chase->isFinished = true;
    racer.bike->model->onCrash.Invoke();
    EXPECT_EQ(shaker()->shakeCount(), 0);
}

TEST_F(ChaseCameraTest, ATopSpeedOfZeroDividesNowhere) {
    Start(1);
    auto& s = racer.bike->speed;
    // Every part of the top speed is zeroed while the current speed stays at 20, so an unguarded
    // ratio would be 20 / 0, and infinity or NaN would spread into the view and position.
    s.top = s.topOffset1 = s.topOffset2 = s.extraSpeed = 0;
    s.now = 20;
    for (int slot = 0; slot < 5; ++slot) {
        chase->ChangeCamera(slot);
        chase->LateUpdate();
        EXPECT_TRUE(std::isfinite(camera->fieldOfView())) << slot;
        EXPECT_TRUE(std::isfinite(camera->transform()->position().x)) << slot;
    }
    // Without a top speed the ratio falls back to 0, as if the bike stood still.
    EXPECT_EQ(chase->thirdPersonCamera2._speedRatio, 0.0f);
}

TEST_F(ChaseCameraTest, CrashedWithoutARagdollBodyTheFocusStaysOnTheBike) {
    Start(1);
    racer.bike->model->isCrashed = true;
    ASSERT_TRUE(racer.rider->model && racer.rider->model->ragdoll);
    // Each stage removes more of the chain from rider to ragdoll body: first the bodies, then the
    // ragdoll, then the rider. FocusPoint has to cope with a gap at every link while the bike
    // counts as crashed.
    racer.rider->model->ragdoll->bodies.clear();
    EXPECT_EQ(MotorbikeCamera::FocusPoint(), target()) << "a ragdoll without bodies";
    racer.rider->model->ragdoll = nullptr;
    EXPECT_EQ(MotorbikeCamera::FocusPoint(), target()) << "a rider model without a ragdoll";
    MotorbikeCamera::_rider = nullptr;
    EXPECT_EQ(MotorbikeCamera::FocusPoint(), target());
}

TEST_F(ChaseCameraTest, CrashedTheCameraFollowsTheRagdollAndReturnsAtRespawn) {
    Start(1);
    tw.StepSeconds(2.5f);  // past the rider's start clip
    RiderModel* model = racer.rider->model.get();
    ASSERT_NE(model, nullptr);
    RagdollController* ragdoll = model->ragdoll.get();
    ASSERT_NE(ragdoll, nullptr);
    engine::Transform* body = ragdoll->BodyRoot();
    ASSERT_NE(body, nullptr);

    // Thrown forward off the bike.
    racer.bike->model->isCrashed = true;
    ragdoll->EnableRagdoll(true);
    ragdoll->AddForce(Vector3(0, 6, 14), engine::ForceMode::VelocityChange);
    EXPECT_EQ(MotorbikeCamera::FocusPoint(), body);
    tw.StepSeconds(1.5f);
    // With the body this far from the bike, the distance check below can tell which of the two the
    // camera follows.
    ASSERT_GT(Vector3::Distance(body->position(), target()->position()), 3.0f) << "the rider flew off";
    // Ratio 0 applies because the bike was never set moving, so the slot's resting distance is
    // expected.
    EXPECT_NEAR(Vector3::Distance(camera->transform()->position(), body->position()), ExpectedDistance(*chase, 1, 0), 0.3f)
        << "the camera sits where the slot puts it from the ragdoll";

    // Respawn: back on the bike.
    ragdoll->EnableRagdoll(false);
    racer.bike->model->isCrashed = false;
    // The focus switches back as soon as the flag is cleared, before any frame has run; the camera
    // itself needs the steps below to move.
    EXPECT_EQ(MotorbikeCamera::FocusPoint(), target());
    tw.Step(2);
    EXPECT_NEAR(Vector3::Distance(camera->transform()->position(), target()->position()), ExpectedDistance(*chase, 1, 0), 0.3f);
}

TEST(CameraWave, SwaysWithSpeedAndRenewsItsStrength) {
    MotorbikeCamera::CameraWave wave;
    // A constant base wave of 1 takes the oscillation out, leaving only the strength to be
    // checked.
    wave.baseWaveGraph = engine::AnimationCurve::Constant(0, 3, 1);
    wave.amplitudeGraph = engine::AnimationCurve::Linear(0, 0, 1, 1);
    wave.amplitude = 2;
    wave.Initialize();
    EXPECT_EQ(wave._amplitudeRatioUpdateTimeRandomBox.presets().size(), 50u);
    // Initialize draws the renewal times in advance, each from 0.1 up to but not including 1.
    for (float v : wave._amplitudeRatioUpdateTimeRandomBox.presets()) {
        EXPECT_GE(v, 0.1f);
        EXPECT_LT(v, 1.0f);
    }
    // Speed 150 is half of the full-sway speed, so the linear graph gives 0.5, and 2 * 0.5 * 1 =
    // 1.
    EXPECT_FLOAT_EQ(wave.Get(0.01f, 150), 1.0f) << "fires at once: full strength at half the full-sway speed";
    EXPECT_FLOAT_EQ(MotorbikeCamera::CameraWave().Get(0.01f, 0), 0.0f);
}
