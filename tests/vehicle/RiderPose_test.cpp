// The rider in a race: the race copy on the bike, the start clip, the throttle and brake codes
// reaching the bike, and the riding motions chosen from the bike's speed, lean, steering and gear.
#include "RiderRig.h"

#include "engine/anim/Animation.h"
#include "foundation/floatRandomBox.h"
#include "vehicle/BipDatas.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using riderrig::PastStartClip;
using riderrig::RiderRace;

namespace {

// Compares the raw numbers axis by axis. For Euler angles this means that 350 and -10 count as
// different although they turn the same way, so expected values must be written in the form the
// rider stores.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RiderPose : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RiderRace race;
    void SetUp() override {
        // Hang-offs begin at random moments. A fixed seed, set before the race is built, makes
        // each run wait the same number of steps.
        floatRandomBox::InitState(7);
        bikerig::FlatRoad();
        race.SetUp("Street300");
    }
    // The bike stands still under hand-set speed, lean and steering.
    void HoldBike(float speed, float leanRatio = 0, float steer = 0) {
        // With the controller disabled its own update cannot overwrite the values set here. The
        // lean goes through SetNowAngle and the steering through SetNow so that their derived
        // ratios and signs match; speed.now is written directly, which leaves the speed's other
        // units as they were.
        race.bike->SetEnabled(false);
        race.bike->speed.now = speed;
        race.bike->lean.SetNowAngle(leanRatio * race.bike->lean.maxAngle);
        race.bike->handle.SetNow(steer);
    }
};

TEST_F(RiderPose, TheRaceCopyRidesOnTheBikeAndTheStartClipPlaysFirst) {
    RiderController* r = race.rider;
    ASSERT_TRUE(r->model);
    EXPECT_EQ(r->model->gameObject()->name(), "<Model> " + r->gameObject()->name());
    EXPECT_FALSE(r->modelOriginal->gameObject()->activeSelf()) << "the lobby model is hidden";
    MotorbikeModel* bikeModel = race.bike->model.get();
    ASSERT_NE(bikeModel, nullptr);
    EXPECT_EQ(r->model->transform()->parent(), bikeModel->body->transform()) << "under the parent of the rider mount";
    // A Ref, so that it can be tested after the mount is gone. The mount still exists here, as its
    // destruction takes effect during the next frame.
    engine::Ref<engine::Transform> mount = bikeModel->riderPosition;
    tw.Step();
    EXPECT_FALSE(mount) << "the mount is destroyed";
    EXPECT_TRUE(r->_animationPlaying);
    EXPECT_TRUE(r->_animation->IsPlaying(RiderController::START_ANIMATION));
    // The arms took their seat angles at once.
    ExpectNear(r->model->bip.offsetMotion.bipDatas[BipManager::BIP_L_UPPERARM].eulerAngles(),
               race.bike->riderPosition.BIP_L_UPPERARM);

    PastStartClip(tw);
    EXPECT_FALSE(r->_animationPlaying);
    ASSERT_TRUE(r->model->bip.base1Motion);
    // With no steering the right-hand motion is chosen: zero counts as the positive side.
    EXPECT_EQ(r->model->bip.base1Motion->name, RiderController::HANG_OFF_RIGHT_LEG_DOWN_MOTION);
    // The hands hold the grips.
    ExpectNear(race.bone(BipManager::BIP_L_HAND)->position(), bikeModel->leftHandPosition->position(), 1e-3f);
    ExpectNear(race.bone(BipManager::BIP_R_HAND)->position(), bikeModel->rightHandPosition->position(), 1e-3f);
}

// The rider holds a pedal code until its riding motions run, then passes it on once: positive as
// throttle, negative as brake with the sign removed.
TEST_F(RiderPose, CodesReachTheBikeOnlyOnceTheRidingMotionsRun) {
    race.Go();
    race.Pedal(0.6f);
    tw.Step(10);
    EXPECT_EQ(race.bike->accelerator(), 0) << "the start clip is still playing";
    PastStartClip(tw);
    EXPECT_FLOAT_EQ(race.bike->accelerator(), 0.6f) << "a change waits until it is read";
    race.Pedal(-1);
    tw.Step();
    EXPECT_FLOAT_EQ(race.bike->brake(), 1);
    EXPECT_EQ(race.bike->accelerator(), 0);
    // No step follows, so the steering code must reach the bike inside Send instead of waiting for
    // the rider's update as the pedal codes do.
    race.driver->Send(InputController::InputCode::Handle, 0.5f);
    EXPECT_FLOAT_EQ(race.bike->handle.target, 0.5f) << "steering goes straight through";
}

TEST_F(RiderPose, BeforeGoANegativeCodeBrakesEvenAtStandstill) {
    PastStartClip(tw);
    // Only the rider's switch is opened by hand, not the bike's. After Go, a negative code at
    // standstill can mean reverse; in this state it must stay a brake.
    race.rider->accelerationBrakeHandleEnable = true;  // the start signal has begun; the bike's controls are shut
    race.Pedal(-1);
    tw.Step();
    EXPECT_FLOAT_EQ(race.bike->brake(), 1);
    EXPECT_FALSE(race.rider->_reverse);
    race.Pedal(0.8f);
    tw.Step();
    EXPECT_FLOAT_EQ(race.bike->accelerator(), 0.8f) << "revving on the grid";
}

// Reverse needs three things together: the bike at standstill, a previous code of zero, and a
// negative code now. Going straight from full throttle to -1 leaves the throttle at 1, so a quick
// flick of the pedal cannot engage reverse.
TEST_F(RiderPose, ReverseIsEnteredFromZeroAtStandstillAndLeftWithTheThrottleKept) {
    PastStartClip(tw);
    race.Go();
    HoldBike(0);
    race.Pedal(1);
    tw.Step();
    race.Pedal(-1);  // straight from +1: nothing changes
    tw.Step(3);
    EXPECT_FALSE(race.rider->_reverse);
    EXPECT_FALSE(race.bike->reverse());
    EXPECT_FLOAT_EQ(race.bike->accelerator(), 1);

    // The zero needs a frame of its own. If it were overwritten before the rider read it, the
    // change would again look like +1 to -1.
    race.Pedal(0);
    tw.Step();
    race.Pedal(-1);
    tw.Step();
    EXPECT_TRUE(race.rider->_reverse);
    EXPECT_TRUE(race.bike->reverse());
    EXPECT_TRUE(race.rider->_customBipMix) << "blending into the reverse pose";
    // The blend has to end before the reverse clip takes over from the computed pose.
    tw.StepSeconds(0.4f);
    EXPECT_TRUE(race.rider->_animationPlaying);
    EXPECT_TRUE(race.rider->_animation->IsPlaying(RiderController::REVERSE_ANIMATION));

    // Setting reverse off releases the throttle, so on this path the 0.5 has to be applied after
    // reverse is left, or it would be lost.
    race.Pedal(0.5f);
    tw.Step(2);
    EXPECT_FALSE(race.rider->_reverse);
    EXPECT_FALSE(race.bike->reverse());
    EXPECT_FALSE(race.rider->_animationPlaying);
    EXPECT_FLOAT_EQ(race.bike->accelerator(), 0.5f) << "the throttle that left reverse is kept";
}

TEST_F(RiderPose, LegDownAndBrakeFootFollowTheSpeed) {
    PastStartClip(tw);
    const auto& rp = race.bike->riderPosition;
    // ratio is the speed over 10, held between 0 and 1: 5 gives 0.5, 9 gives 0.9, 40 gives 1 and
    // -3 gives 0. The brake foot moves only once the leg is fully up, so -1 at speed 9 gives 0,
    // while at 10 or more it is -15 x code: -0.5 gives 7.5.
    struct Case {
        float speed;
        float ratio;
        float code;
        float foot;  // right foot z
    } cases[] = {
        {0, 0, 0, 0}, {5, 0.5f, 0, 0}, {-3, 0, 0, 0}, {10, 1, 0, 0}, {40, 1, 0, 0},
        {9, 0.9f, -1, 0}, {10, 1, -1, 15}, {30, 1, -0.5f, 7.5f},
    };
    for (const Case& c : cases) {
        HoldBike(c.speed);
        race.rider->SetAcceleratorBrake(c.code);
        tw.Step();
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " code " << c.code);
        EXPECT_FLOAT_EQ(race.bip().base1ToBase2CrossFadeRatio, c.ratio);
        // The leg blends from the standing angles to the riding angles by the same ratio as the
        // motions. Using a different one would let the foot drift from the body during the
        // pull-away.
        ExpectNear(race.rider->_offset_BIP_R_THIGH_eulerAngles[0], Vector3::Lerp(rp.BIP_STOP_R_THIGH, rp.BIP_R_THIGH, c.ratio));
        ExpectNear(race.rider->_offset_BIP_R_CALF_eulerAngles[0], Vector3::Lerp(rp.BIP_STOP_R_CALF, rp.BIP_R_CALF, c.ratio));
        EXPECT_FLOAT_EQ(race.rider->_offset_BIP_R_FOOT_eulerAngles.z, c.foot);
        if (c.code < 0) {
            EXPECT_FLOAT_EQ(race.rider->_offset_BIP_R_FINGER1_eulerAngles.z, 30);
            // The finger closes further as the brake is pulled harder: -1 gives 54 - 30 = 24, and
            // -0.5 gives 39.
            EXPECT_FLOAT_EQ(race.rider->_offset_BIP_R_FINGER11_eulerAngles.z, 54 + 30 * c.code);
            EXPECT_EQ(race.rider->_offset_BIP_R_HAND_eulerAngles.z, 0);
        } else {
            EXPECT_EQ(race.rider->_offset_BIP_R_FINGER1_eulerAngles.z, 0);
        }
    }
    // The throttle twist.
    race.rider->SetAcceleratorBrake(0.5f);
    tw.Step();
    EXPECT_FLOAT_EQ(race.rider->_offset_BIP_R_HAND_eulerAngles.z, 15);
    ExpectNear(race.rider->_offset_BIP_R_HAND_position, RiderController::RIGHT_HAND_ACCELERATOR_POSITION * 0.5f);
}

TEST_F(RiderPose, SteeringPicksTheLeanMotionAndTheHeadLeansWithTheBike) {
    PastStartClip(tw);
    // Lean and steering get different magnitudes to show which drives what. Steering picks the
    // side by its sign and the frame by its size, 0.4; the lean of -0.5 moves only the head.
    HoldBike(50, -0.5f, -0.4f);
    tw.Step();
    EXPECT_EQ(race.bip().base1Motion->name, RiderController::HANG_OFF_LEFT_LEG_DOWN_MOTION);
    EXPECT_EQ(race.bip().base2Motion->name, RiderController::HANG_OFF_LEFT_MOTION);
    EXPECT_FLOAT_EQ(race.bip().baseMotionFrameRatio(), 0.4f);
    Vector3 head = RiderController::LEAN_HEAD_ROTATION * -0.5f;
    // The head's z takes the same sign for both sides, while the other axes change sign with the
    // lean.
    head.z = std::fabs(head.z);
    ExpectNear(race.rider->_offset_BIP_HEAD_eulerAngles[0], head);
    HoldBike(50, 0.25f, 0.7f);
    tw.Step();
    EXPECT_EQ(race.bip().base2Motion->name, RiderController::HANG_OFF_RIGHT_MOTION);
    EXPECT_FLOAT_EQ(race.bip().baseMotionFrameRatio(), 0.7f);
    ExpectNear(race.rider->_offset_BIP_HEAD_eulerAngles[0], RiderController::LEAN_HEAD_ROTATION * 0.25f);
}

TEST_F(RiderPose, GearChangesWorkTheClutchAndTheGearLever) {
    PastStartClip(tw);
    HoldBike(30);
    race.bike->gearPosition = 1;
    tw.Step(2);
    EXPECT_EQ(race.rider->_offset_BIP_L_FOOT_eulerAngles.z, 0) << "first gear moves nothing";
    race.bike->gearPosition = 2;
    // The foot goes to -20 for a change up and 20 for a change down, and is back at 0 within 0.15
    // s. It is the change that counts, not the gear: arriving in first from second moves the
    // lever, although the first gear set above did not.
    tw.Step();
    EXPECT_FLOAT_EQ(race.rider->_offset_BIP_L_FOOT_eulerAngles.z, -20);
    EXPECT_FLOAT_EQ(race.rider->_offset_BIP_L_FINGER1_eulerAngles.z, 30);
    // The clutch finger takes the fixed angle of 54, with no pedal code in it as there is for the
    // brake finger.
    EXPECT_FLOAT_EQ(race.rider->_offset_BIP_L_FINGER11_eulerAngles.z, 54);
    tw.StepSeconds(0.15f);
    EXPECT_EQ(race.rider->_offset_BIP_L_FOOT_eulerAngles.z, 0);
    EXPECT_EQ(race.rider->_offset_BIP_L_FINGER1_eulerAngles.z, 0);
    race.bike->gearPosition = 1;
    tw.Step();
    EXPECT_FLOAT_EQ(race.rider->_offset_BIP_L_FOOT_eulerAngles.z, 20) << "a change down";
}

TEST_F(RiderPose, HangOffEasesWithTheLeanAndEndsPastItsRange) {
    PastStartClip(tw);
    HoldBike(60, 0.3f);
    const Vector3 full = RiderController::QUARN_HANG_OFF_THIGH[1];
    bool began = false;
    // The moment of the start is random, so the loop polls for up to 10800 steps. A squared
    // distance under 1e-6 means within 0.001 of the full offset, so it ends when the hang-off has
    // finished blending in.
    for (int i = 0; i < 60 * 180 && !began; ++i) {
        tw.Step();
        began = (race.rider->_offset_BIP_R_THIGH_eulerAngles[1] - full).sqrMagnitude() < 1e-6f;
    }
    ASSERT_TRUE(began) << "a hang-off at lean 0.3 began within three minutes";
    ExpectNear(race.rider->_offset_BIP_R_CALF_eulerAngles[1], RiderController::QUARN_HANG_OFF_CALF[1]);

    HoldBike(60, 0.38f);
    // One frame is enough here: once the leg is out, its offset follows the lean directly instead
    // of blending.
    tw.Step();
    // (0.38 - 0.1) / 0.55 = 0.509, which leaves about 0.491 of the full offset. The formula
    // reaches zero at a lean of 0.65, so the 0.7 set next lies past the range and ends the
    // hang-off.
    const float e = 1 - (0.38f - 0.1f) / 0.55f;
    ExpectNear(race.rider->_offset_BIP_R_THIGH_eulerAngles[1], full * e, 1e-3f);

    HoldBike(60, 0.7f);
    tw.StepSeconds(0.4f);
    ExpectNear(race.rider->_offset_BIP_R_THIGH_eulerAngles[1], Vector3::zero());
    ExpectNear(race.rider->_offset_BIP_R_CALF_eulerAngles[1], Vector3::zero());
}

TEST_F(RiderPose, HangOffToTheLeftMovesTheLeftLeg) {
    PastStartClip(tw);
    HoldBike(60, -0.2f);
    const auto& rp = race.bike->riderPosition;
    // The left leg's offset holds the seat angle and the hang-off added together, while the right
    // leg keeps the hang-off in its own slot [1]. So this target is a sum, and the leg returns to
    // the seat angle rather than to zero. In the QUARN tables index 0 is left and 1 is right.
    const Vector3 hung = rp.BIP_L_THIGH + RiderController::QUARN_HANG_OFF_THIGH[0];
    bool began = false;
    for (int i = 0; i < 60 * 180 && !began; ++i) {
        tw.Step();
        began = (race.rider->_offset_BIP_L_THIGH_eulerAngles - hung).sqrMagnitude() < 1e-6f;
    }
    ASSERT_TRUE(began);
    ExpectNear(race.rider->_offset_BIP_L_CALF_eulerAngles, rp.BIP_L_CALF + RiderController::QUARN_HANG_OFF_CALF[0]);
    HoldBike(5, -0.2f);  // too slow
    tw.StepSeconds(0.4f);
    ExpectNear(race.rider->_offset_BIP_L_THIGH_eulerAngles, rp.BIP_L_THIGH);
}

TEST_F(RiderPose, ThePoseFollowsTheOffsetsAndTheThrottleTwistsTheRightHand) {
    PastStartClip(tw);
    race.Go();
    HoldBike(30);
    race.Pedal(1);
    tw.Step(3);
    MotorbikeModel* bikeModel = race.bike->model.get();
    engine::Transform* grip = bikeModel->rightHandPosition.get();
    engine::Transform* hand = race.bone(BipManager::BIP_R_HAND);
    // Multiplying on the right turns the hand about the grip's own z axis, wherever the bike
    // points. A dot product above 0.9999 allows an error of about 1.6 degrees.
    const engine::Quaternion twisted = grip->rotation() * engine::Quaternion::Euler(Vector3(0, 0, 30));
    EXPECT_GT(engine::Quaternion::Dot(hand->rotation(), twisted), 0.9999f);
    // Still and settled: the pose stops changing and holds finite numbers.
    tw.StepSeconds(2);
    const engine::Quaternion thigh = race.bone(BipManager::BIP_R_THIGH)->localRotation();
    tw.Step();
    EXPECT_TRUE(race.bone(BipManager::BIP_R_THIGH)->localRotation() == thigh);
    for (int i = 0; i < BipManager::BIP_SIZE; ++i) {
        Vector3 p = race.bone(i)->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
}

// An incomplete skeleton must not stop the race. The rider reports it once, not on each of the
// following frames, leaves the bones as they are and still passes the pedal codes to the bike.
TEST(RiderPoseFaults, ARiderWithTooFewBonesLogsOnceAndIsLeftAlone) {
    engine::testing::TestWorld tw;
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    auto* riderObject = engine::GameObject::Create("Short Rider");
    auto* rider = riderObject->AddComponent<RiderController>();
    auto* modelObject = engine::GameObject::Create("Short Model", riderObject->transform());
    engine::Transform* at = modelObject->transform();
    // at moves down with each new bone, so the three form a single chain, each the child of the
    // one before.
    for (const char* name : {"Bip", "Bip Pelvis", "Bip Spine"}) at = engine::GameObject::Create(name, at)->transform();
    auto* model = modelObject->AddComponent<RiderModel>();
    model->root = modelObject->transform();
    model->bip.Initialize(modelObject->transform(), "Bip");
    rider->modelOriginal = model;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<ScriptedInputController>();
    engine::testing::LogCapture log;
    auto link = LinkController::InitializePlay(bike, 0, Vector3(0, 0, -100), Vector3::forward(), rider, driver, true);
    ASSERT_TRUE(rider->model);
    const engine::Quaternion before = rider->model->bip.bips[2]->localRotation();
    tw.StepSeconds(3);
    EXPECT_EQ(log.Count("of the 31 bones"), 1);
    EXPECT_TRUE(rider->model->bip.bips[2]->localRotation() == before) << "the pose is kept";
    // Riding on works: the codes still reach the bike.
    rider->accelerationBrakeHandleEnable = true;
    // Both switches are needed: the rider's lets the code through and the bike's lets it take
    // effect.
    bike->accelerationBrakeHandleEnable = true;
    driver->Send(InputController::InputCode::AcceleratorBrake, 0.7f);
    tw.Step();
    EXPECT_FLOAT_EQ(bike->accelerator(), 0.7f);
}

TEST(RiderPoseFaults, MissingMotionsLogAndTheRiderKeepsItsPose) {
    engine::testing::TestWorld tw;
    bikerig::FlatRoad();
    BipDatas* asset = BipDatas::instance();
    ASSERT_NE(asset, nullptr);
    const auto saved = asset->bipMotions;
    // The motions are also cached in static members. Emptying the asset alone would leave those
    // usable, so both are saved, cleared and restored. All of it outlives this test and would
    // otherwise affect the ones after it.
    const auto shared = std::array{RiderController::_hangOffLeftLegDownMotion, RiderController::_hangOffRightLegDownMotion,
                                   RiderController::_hangOffLeftMotion, RiderController::_hangOffRightMotion,
                                   RiderController::_reverseMotion};
    // From here to the restore the body uses EXPECT and not ASSERT. A fatal check would return
    // early and leave the motions empty for later tests.
    asset->bipMotions.clear();
    RiderController::_hangOffLeftLegDownMotion = RiderController::_hangOffRightLegDownMotion = nullptr;
    RiderController::_hangOffLeftMotion = RiderController::_hangOffRightMotion = RiderController::_reverseMotion = nullptr;
    {
        // The capture comes before the race because the missing motions are reported during SetUp,
        // one line for each of the five. The inner scope ends the race before the motions are put
        // back.
        engine::testing::LogCapture log;
        RiderRace race;
        race.SetUp("Street300");
        EXPECT_EQ(log.Count("no motion \""), 5);
        PastStartClip(tw);
        race.bike->SetEnabled(false);
        const engine::Quaternion thigh = race.bone(BipManager::BIP_R_THIGH)->localRotation();
        tw.Step(30);
        EXPECT_TRUE(race.bone(BipManager::BIP_R_THIGH)->localRotation() == thigh);
        // The base motion is missing on each of these frames, yet the message may appear once at
        // most, so it cannot flood the log.
        EXPECT_LE(log.Count("no base motion set"), 1);
    }
    asset->bipMotions = saved;
    RiderController::_hangOffLeftLegDownMotion = shared[0];
    RiderController::_hangOffRightLegDownMotion = shared[1];
    RiderController::_hangOffLeftMotion = shared[2];
    RiderController::_hangOffRightMotion = shared[3];
    RiderController::_reverseMotion = shared[4];
}

}  // namespace
