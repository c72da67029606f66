// The rider's riding motions: the start clip, then seven step routines that write the wanted
// offset angles and the blender's choice of base motions; the pose step applies them.
#include "vehicle/RiderController.h"

#include "data/GameEnvironment.h"
#include "data/MotorbikeData.h"
#include "engine/anim/Animation.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/TimeCount.h"
#include "foundation/Vector3Tool.h"
#include "foundation/floatRandomBox.h"
#include "vehicle/BipController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <cmath>

using engine::Vector3;
using engine::WaitForNextFrame;
using engine::WaitForSeconds;

namespace {
// After the start clip, PlayProcess hands the rider over to endless routines that run side by side
// and never call one another. They meet in shared state: offset angles, the blender's base motions
// and its cross-fade ratio, and the flags _reverse, _animationPlaying and _customBipMix. Where two
// routines move the same bone, as with the head and the right leg, each has its own slot and the
// pose step adds the slots up. The two flags tell the pose step whether a clip, a routine or the
// step itself drives the blend. The bike and the blender can go away during a wait, so they are
// fetched again afterwards.
constexpr int kRandomTableSize = 50;

// A missing bike or missing bike data counts as not a scooter, so callers that need a real bike
// must test for it themselves.
bool IsScooter(const MotorbikeController* bike) {
    return bike && bike->data && bike->data->type == MotorbikeData::MotorbikeType::Scooter;
}
}  // namespace

engine::Routine RiderController::StartAudioProcess() {
    co_await WaitForSeconds(START_AUDIO_PRE_DELAY);
    // The bike is looked up after the delay, so one that went away in the meantime makes no sound.
    if (MotorbikeController* bike = _motorbike.get(); bike && !IsScooter(bike)) {
        MotorbikeModel* bikeModel = bike->model.get();
        if (AudioController* audio = AudioController::instance())
            audio->Play(START_AUDIO_ID, bikeModel ? bikeModel->audioListener.get() : nullptr);
    }
}

// InitializePlayModel starts this after stopping the older routines. While the start clip plays,
// _animationPlaying makes the pose step call FixMotion instead of its own mix. If the clip can't
// be played the flag stays down, the wait loop is skipped and the riding routines start in the
// same pass.
engine::Routine RiderController::PlayProcess() {
    engine::Animation* clips = _animation.get();
    if (clips && clips->Play(START_ANIMATION)) _animationPlaying = true;
    // Beside the clip, so a rider without one starts riding at once.
    StartCoroutine(StartAudioProcess());
    while ((clips = _animation.get()) && clips->IsPlaying(START_ANIMATION)) co_await WaitForNextFrame();
    _animationPlaying = false;
    if (BipController* bip = LiveBip()) {
        // A full mix of 1 is made here, where the pose step passes a small share per frame, such
        // as 14 * 0.02 = 0.28. The rider thus leaves the clip on the leg-down motion before the
        // routines below take over.
        bip->SetBaseMotion(_hangOffRightLegDownMotion);
        bip->MixMotion(1);
    }
    StartCoroutine(CommonMotionProcess());
    StartCoroutine(ForwardMotionProcess());
    StartCoroutine(BackwardMotionProcess());
    StartCoroutine(BreathMotionProcess());
    StartCoroutine(LookMotionProcess());
    StartCoroutine(GearChangeMotionProcess());
    StartCoroutine(QuarnHangOffMotionProcess());
}

// The head turns with the lean, but z is made positive so it tilts the same way on both sides.
// With a z constant of 10, ratios of -0.5 and 0.5 both give 5, while x and y change sign. Slot 0
// is for the lean; slot 1 belongs to LookMotionProcess.
void RiderController::HeadLeanStep() {
    MotorbikeController* bike = _motorbike.get();
    if (!bike) return;
    Vector3 lean = LEAN_HEAD_ROTATION * bike->lean.nowRatio;
    lean.z = std::fabs(lean.z);
    _offset_BIP_HEAD_eulerAngles[0] = lean;
}

engine::Routine RiderController::CommonMotionProcess() {
    for (;;) {
        if (accelerationBrakeHandleEnable) AcceleratorBrakeProcess();
        MotorbikeController* bike = _motorbike.get();
        BipController* bip = LiveBip();
        // In reverse the base motion belongs to BackwardMotionProcess; choosing one here as well
        // would overwrite it on the next frame.
        if (bike && bip && !_reverse) {
            // The steering picks the frame of the lean motion on its side.
            const float steer = bike->handle.now;
            // The frame ratio must be positive, so a steer of -0.4 becomes frame 0.4 of the left
            // pair. Straight ahead, 0, takes the right pair. base1 is the leg-down motion and
            // base2 the riding one; how much of each shows is set by the cross-fade ratio from
            // ForwardMotionStep.
            if (steer < 0) {
                bip->base1Motion = _hangOffLeftLegDownMotion;
                bip->base2Motion = _hangOffLeftMotion;
                bip->SetBaseMotionFrameRatio(-steer);
            } else {
                bip->base1Motion = _hangOffRightLegDownMotion;
                bip->base2Motion = _hangOffRightMotion;
                bip->SetBaseMotionFrameRatio(steer);
            }
        }
        HeadLeanStep();
        co_await WaitForNextFrame();
    }
}

void RiderController::ForwardMotionStep() {
    MotorbikeController* bike = _motorbike.get();
    if (!bike) return;
    // In reverse the throttle hand goes back to rest and the step ends before the cross-fade
    // ratio, which BackwardMotionProcess has set to 0 for its single base motion.
    if (_reverse) {
        _offset_BIP_R_HAND_position = Vector3::zero();
        _offset_BIP_R_HAND_eulerAngles.z = 0;
        return;
    }
    // All that the throttle and brake branches below can set is cleared first, so letting go of
    // the brake drops the finger and foot angles in the same frame.
    _offset_BIP_R_HAND_eulerAngles.z = 0;
    _offset_BIP_R_HAND_position = Vector3::zero();
    _offset_BIP_R_FOOT_eulerAngles.z = 0;
    _offset_BIP_R_FINGER1_eulerAngles.z = 0;
    _offset_BIP_R_FINGER11_eulerAngles.z = 0;

    // Leg down at standstill, riding from LEG_DOWN_SPEED on.
    const float speed = bike->speed.now;
    // The ratio rises evenly with speed: half of LEG_DOWN_SPEED gives 0.5, anything above it 1,
    // and a negative speed 0, which keeps the result within 0 to 1.
    const float r = speed > LEG_DOWN_SPEED ? 1.0f : speed < 0 ? 0.0f : speed / LEG_DOWN_SPEED;
    if (BipController* bip = LiveBip()) bip->base1ToBase2CrossFadeRatio = r;
    const MotorbikeController::RiderPosition& rp = bike->riderPosition;
    // Slot 0 carries the right leg from its stop angles to its riding angles. Slot 1 is left
    // alone, since QuarnHangOffMotionProcess adds its own share there.
    _offset_BIP_R_THIGH_eulerAngles[0] = Vector3::Lerp(rp.BIP_STOP_R_THIGH, rp.BIP_R_THIGH, r);
    _offset_BIP_R_CALF_eulerAngles[0] = Vector3::Lerp(rp.BIP_STOP_R_CALF, rp.BIP_R_CALF, r);

    // One signed value covers both controls: zero and above is throttle, below zero is brake. A
    // throttle of 0.5 twists the hand by 15.
    const float v = acceleratorBrake();
    if (v >= 0) {
        _offset_BIP_R_HAND_eulerAngles.z = 30 * v;
        _offset_BIP_R_HAND_position = RIGHT_HAND_ACCELERATOR_POSITION * v;
    } else {
        _offset_BIP_R_FINGER1_eulerAngles.z = 30;
        // The first finger joint goes to 30 as soon as there is any brake, while this one follows
        // the strength: -0.1 gives 51, -0.5 gives 39 and -1 gives 24.
        _offset_BIP_R_FINGER11_eulerAngles.z = 54 + 30 * v;
        // Below LEG_DOWN_SPEED the right leg is still on its way between ground and peg, so the
        // foot doesn't press then. A full brake of -1 gives 15.
        if (speed >= LEG_DOWN_SPEED) _offset_BIP_R_FOOT_eulerAngles.z = -15 * v;  // the rear brake pedal
    }
}

engine::Routine RiderController::ForwardMotionProcess() {
    for (;;) {
        ForwardMotionStep();
        co_await WaitForNextFrame();
    }
}

// One pass of the loop is one stretch of reversing: fade from the current pose to the reverse
// motion, play the clip while the brake is held, then give the rider back to the forward routines.
// The input isn't read during the fade, so a short press still runs it to its end.
engine::Routine RiderController::BackwardMotionProcess() {
    for (;;) {
        while (!_reverse) co_await WaitForNextFrame();
        MotorbikeController* bike = _motorbike.get();
        BipController* bip = LiveBip();
        if (bike) bike->SetReverse(true);
        if (bip) {
            // The pose is captured before the base motion changes, because the fade below starts
            // from it.
            bip->MotionCapture(0);
            bip->SetBaseMotion(_reverseMotion);
            bip->SetBaseMotionFrameRatio(0);
            bip->base1ToBase2CrossFadeRatio = 0;
        }
        // While this is set the pose step leaves out its own MixMotion, so the fade here is the
        // only one moving the blend.
        _customBipMix = true;
        float t = 0;
        while (t < 1) {
            // Progress is a share of the fade time: with a fade of 0.5 seconds, a frame of 0.02
            // adds 0.04.
            t += CTime::deltaTime() / REVERSE_ANIMATION_CROSS_FADE_TIME;
            if ((bip = LiveBip())) bip->MixMotion(bip->capturedMotion, 0, t);
            co_await WaitForNextFrame();
        }
        if (engine::Animation* clips = _animation.get()) clips->CrossFade(REVERSE_ANIMATION);
        // Both flags change without a wait between them, so the pose step goes straight from the
        // fade to the clip with no mix of its own in between.
        _animationPlaying = true;
        _customBipMix = false;
        while (acceleratorBrake() < 0) co_await WaitForNextFrame();
        if (engine::Animation* clips = _animation.get()) clips->Stop(REVERSE_ANIMATION);
        _animationPlaying = false;
        // A throttle code has already released reverse on the bike; clearing it again would also
        // drop that throttle.
        if ((bike = _motorbike.get()) && bike->reverse()) bike->SetReverse(false);
        // Clearing this last lets CommonMotionProcess and ForwardMotionStep take up their work
        // again, and sends this loop back to waiting.
        _reverse = false;
    }
}

engine::Routine RiderController::BreathMotionProcess() {
    TimeLoop phase(3);
    for (;;) {
        // The phase moves by the same 0.1 the loop waits, so it keeps pace with time; 30 steps
        // make up the 3 given to TimeLoop.
        const float p = phase.Update(0.1f);
        const GameEnvironment* env = GameEnvironment::instance();
        const float a = env ? env->rider.breathGraph.Evaluate(p) : 0.0f;
        if (MotorbikeController* bike = _motorbike.get()) {
            // The two spine parts bend by opposite amounts: with a = 2, one gets +2 and the other
            // -2, so their z sum stays that of the seat pose. Both are computed from the seat
            // angles each time, so breathing can't drift.
            _offset_BIP_SPINE1_eulerAngles = bike->riderPosition.BIP_SPINE1 + Vector3(0, 0, a);
            _offset_BIP_SPINE2_eulerAngles = bike->riderPosition.BIP_SPINE2 - Vector3(0, 0, a);
        }
        co_await WaitForSeconds(0.1f);
    }
}

// Glances to a random side at random times, in head slot 1 so they add to the lean in slot 0.
// Steps and delays are drawn anew for each move, which makes the speed uneven.
engine::Routine RiderController::LookMotionProcess() {
    floatRandomBox waitBox(3, 10, kRandomTableSize), xBox(-30, 30, kRandomTableSize), zBox(-14, 11, kRandomTableSize),
        stepBox(1, 3, kRandomTableSize), delayBox(0.01f, 0.05f, kRandomTableSize), pauseBox(0.1f, 1, kRandomTableSize);
    Vector3 look;
    for (;;) {
        co_await WaitForSeconds(waitBox.random());
        Vector3 target(xBox.random(), 0, zBox.random());
        look = Vector3::zero();
        // Out to the target, then back to the centre, pausing at each end.
        for (int arrivals = 0; arrivals < 2; ++arrivals) {
            // The limit is on the squared length, so 1e-10 means within 0.00001 of the target. The
            // second pass of the loop has zero as its target.
            while ((look - target).sqrMagnitude() >= 1e-10f) {
                look = Vector3Tool::LerpValue(look, target, stepBox.random());
                _offset_BIP_HEAD_eulerAngles[1] = look;
                co_await WaitForSeconds(delayBox.random());
            }
            target = Vector3::zero();
            co_await WaitForSeconds(pauseBox.random());
        }
    }
}

engine::Routine RiderController::GearChangeMotionProcess() {
    for (;;) {
        MotorbikeController* bike = _motorbike.get();
        // The gear isn't sampled during the 0.1 second wait below, so two quick shifts, such as 2
        // to 3 to 4, are seen as one change.
        if (bike) _gearPosition.SetNow(bike->gearPosition);
        if (bike && _gearPosition.isChanged()) {
            const bool down = _gearPosition.now() < _gearPosition.before;
            // An upshift moves the foot only from gear 2 on: 1 to 2 gives -20, 0 to 1 gives
            // nothing. A downshift moves it whatever the new gear, so 2 to 1 gives 20.
            const bool up = _gearPosition.now() > _gearPosition.before && _gearPosition.now() >= 2;
            if (down || up) {
                _offset_BIP_L_FOOT_eulerAngles.z = down ? 20.0f : -20.0f;
                _offset_BIP_L_FINGER1_eulerAngles.z = 30;  // the clutch lever
                _offset_BIP_L_FINGER11_eulerAngles.z = 54;
                co_await WaitForSeconds(0.1f);
                _offset_BIP_L_FOOT_eulerAngles.z = 0;
                _offset_BIP_L_FINGER1_eulerAngles.z = 0;
                _offset_BIP_L_FINGER11_eulerAngles.z = 0;
            }
        }
        co_await WaitForNextFrame();
    }
}

// At random times, when the bike is fast enough and leaning within the range, this swings out the
// leg on the side of the lean, follows the lean while it lasts, then eases both legs back. Every
// pass begins with a random wait, so the early continues can't spin within one frame.
engine::Routine RiderController::QuarnHangOffMotionProcess() {
    floatRandomBox waitBox(1, 3, kRandomTableSize), activeBox(1, 5, kRandomTableSize);
    RandomBoxCheck activation(2, 0.3f, kRandomTableSize);
    TimeCount period;
    auto inRange = [](float u) { return u >= QUARN_HANG_OFF_LEAN_MIN_RATIO && u <= QUARN_HANG_OFF_LEAN_MAX_RATIO; };
    for (;;) {
        MotorbikeController* bike = _motorbike.get();
        const float remembered = bike ? bike->lean.nowRatio : 0.0f;
        co_await WaitForSeconds(waitBox.random());
        if (!(bike = _motorbike.get())) continue;
        const bool check = activation.Check();
        float lean = bike->lean.nowRatio;
        // The lean must be at least as deep as before the wait, on the same side. After -0.4, a
        // lean of -0.5 passes and -0.3 doesn't. A remembered 0 counts as the right side.
        const bool deeper = remembered < 0 ? lean <= remembered : lean >= remembered;
        if (!check || bike->speed.now < QUARN_HANG_OFF_MIN_SPEED || !deeper || !inRange(std::fabs(lean))) continue;

        period = TimeCount(activeBox.random());
        const float start = lean;
        float peak = lean;
        // A copy, not a reference: the way back to the seat pose below still needs these angles if
        // the bike goes away in the inner loop.
        const MotorbikeController::RiderPosition rp = bike->riderPosition;
        for (;;) {
            if (!(bike = _motorbike.get())) break;
            lean = bike->lean.nowRatio;
            const float u = std::fabs(lean);
            if (period.Update(CTime::deltaTime()) || !inRange(u) || bike->speed.now < QUARN_HANG_OFF_MIN_SPEED) break;
            // The peak is the deepest lean so far on the starting side. Once the bike has come
            // back up from it by more than the allowed range the corner is taken as over, even if
            // the lean itself is still in range.
            if (start < 0 ? lean < peak : lean > peak) peak = lean;
            if (std::fabs(peak - lean) > QUARN_HANG_OFF_BREAK_LEAN_RANGE_RATIO) break;
            // The swing is largest at the shallow end and shrinks as the lean deepens. With a
            // minimum of 0.4 and a range of 0.4, a lean of 0.6 gives 0.5; values near 1 are
            // rounded up to 1.
            float e = 1 - (u - QUARN_HANG_OFF_LEAN_MIN_RATIO) / QUARN_HANG_OFF_LEAN_RANGE_RATIO;
            if (e >= QUARN_HANG_OFF_IGNORE_LEAN_RATIO) e = 1;
            if (lean < 0) {
                // The left leg has a single field, so the seat angles are added in here. The right
                // leg's slot 0 already holds them from ForwardMotionStep, so slot 1 gets just the
                // extra.
                _offset_BIP_L_THIGH_eulerAngles = rp.BIP_L_THIGH + QUARN_HANG_OFF_THIGH[0] * e;
                _offset_BIP_L_CALF_eulerAngles = rp.BIP_L_CALF + QUARN_HANG_OFF_CALF[0] * e;
            } else {
                _offset_BIP_R_THIGH_eulerAngles[1] = QUARN_HANG_OFF_THIGH[1] * e;
                _offset_BIP_R_CALF_eulerAngles[1] = QUARN_HANG_OFF_CALF[1] * e;
            }
            co_await WaitForNextFrame();
        }

        // Back to the seat pose.
        const Vector3 leftThigh = _offset_BIP_L_THIGH_eulerAngles, leftCalf = _offset_BIP_L_CALF_eulerAngles;
        // The return starts from wherever the swing ended. Both legs take part; the one that
        // didn't move is at its seat angles already, so nothing shows.
        const Vector3 rightThigh = _offset_BIP_R_THIGH_eulerAngles[1], rightCalf = _offset_BIP_R_CALF_eulerAngles[1];
        float progress = 0;
        while (progress < 1) {
            progress += CTime::deltaTime() / QUARN_HANG_OFF_MOTION_RETURN_TIME;
            _offset_BIP_L_THIGH_eulerAngles = Vector3::Lerp(leftThigh, rp.BIP_L_THIGH, progress);
            _offset_BIP_L_CALF_eulerAngles = Vector3::Lerp(leftCalf, rp.BIP_L_CALF, progress);
            _offset_BIP_R_THIGH_eulerAngles[1] = Vector3::Lerp(rightThigh, Vector3::zero(), progress);
            _offset_BIP_R_CALF_eulerAngles[1] = Vector3::Lerp(rightCalf, Vector3::zero(), progress);
            co_await WaitForNextFrame();
        }
        // Progress seldom lands on 1 exactly, so the resting angles are written out once more.
        _offset_BIP_L_THIGH_eulerAngles = rp.BIP_L_THIGH;
        _offset_BIP_L_CALF_eulerAngles = rp.BIP_L_CALF;
        _offset_BIP_R_THIGH_eulerAngles[1] = Vector3::zero();
        _offset_BIP_R_CALF_eulerAngles[1] = Vector3::zero();
        co_await WaitForNextFrame();
    }
}
