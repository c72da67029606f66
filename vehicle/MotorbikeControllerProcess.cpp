// The per-frame model: move, ground, forward and post steps, and the launch wheel-spin routine.
// Steps that belong to steering, surfaces, walls and the visual parts are called in their places
// and have no body yet.
#include "vehicle/MotorbikeController.h"

#include "data/GameEnvironment.h"
#include "data/GamePlaying.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/CTime.h"
#include "foundation/QuaternionTool.h"
#include "foundation/SingleTool.h"
#include "race/RoadData.h"
#include "services/AppEventTracker.h"
#include "vehicle/BackfireController.h"
#include "vehicle/BrakeLightController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/ParticleController.h"
#include "vehicle/TireSkidController.h"

#include <algorithm>
#include <cmath>

using engine::Transform;
using engine::Vector3;

// Runs one frame of a kinematic bike: the move step works out forces, steering, speed and gear and
// moves the root, the ground step drops it onto the surface, the forward step tests for finish
// lines and walls, and the post step poses the visible parts. The steps share the controller's
// fields and v, so their order matters. wheelOnGround is a bit mask, 1 for the front wheel and 2
// for the rear; the ground step sets it and the next frame's move step reads it. The surface
// routines run beside this and supply the resistance that the move step uses.
void MotorbikeController::Process() {
    MotorbikeModel* m = model.get();
    if (!m) return;
    engine::Rigidbody* body = m->rigidbody.get();
    if (!body) return;
    // The bike is moved through its transform alone. Velocity that the physics engine gives the
    // body, for instance at a contact, would add a second motion on top, so it is cleared each
    // frame.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    if (!v) return;
    Transform* root = m->root.get();
    if (!root) return;
    // The roll is taken off before any step reads the root's axes, so that right() and the pitch
    // are those of an upright bike. RootPoseProcess puts the lean back at the end of the frame.
    Vector3 e = root->localEulerAngles();
    e.z = 0;
    root->SetLocalEulerAngles(e);

    MoveProcess();
    GroundProcess();
    ForwardProcess();
    PostProcess();
}

// ---- move ----

void MotorbikeController::MoveProcess() {
    // The order is a chain of inputs: resistance needs this frame's handle, the lean needs the
    // grip ratio from CurveLimitProcess, the speed needs the forces, the engine needs the gear or
    // CVT state, and the translation needs the final speed and curve. The clutch and wheelOnGround
    // that ForceProcess reads are still those of the last frame.
    ForceProcess();
    BrakeLightProcess();
    BrakeProcess();
    HandleProcess();
    ResistanceProcess();
    CurveLimitProcess();
    LeanProcess();
    CurveProcess();
    SpeedProcess();
    if (CVT) CVTProcess();
    else GearProcess();
    EngineProcess();
    EngineAudioProcess();
    if (user) WindAudioProcess();
    TranslateForwardProcess();
    TranslateProcess();
}

// Drive needs the rear wheel on the ground (bit 2), so a bike in the air or on its front wheel
// alone gets none. Reverse is content with either wheel. The clutch factor is what makes a gear
// change felt: GearProcess lowers it for a moment and the torque falls with it.
void MotorbikeController::ForceProcess() {
    accelerationForce = 0;
    reverseForce = 0;
    if (!accelerationBrakeHandleEnable) return;
    if (_turnOn && (wheelOnGround & 2) && fuelInjection > 0)
        accelerationForce = TotalTorque(speed.now) * fuelInjection * clutch;
    if (_reverse && wheelOnGround != 0) reverseForce = reverseTorque;
}

// A model without both lamps shows none.
void MotorbikeController::BrakeLightProcess() {
    BrakeLightController* off = model->brakeLightOff.get();
    BrakeLightController* on = model->brakeLightOn.get();
    if (!off || !on) return;
    const bool braking = brakeOilPressure > 0;
    off->SetActive(!braking);
    on->SetActive(braking);
}

// Works out the braking force, how far the tyre is locked and how strongly it skids. Results are
// cleared first, so a frame without braking leaves no force or lock behind. A positive tireSlip
// gives a skid even without the brake, which is how the launch wheel-spin is heard and marked.
void MotorbikeController::BrakeProcess() {
    brakeForce = 0;
    tireLock = 0;
    float skid = tireSlip > 0 ? tireSlip : 0.0f;
    if (accelerationBrakeHandleEnable && brakeOilPressure > 0) {
        float f = TotalBrakeTorque(speed.uNow) * brakeOilPressure;
        // With both wheels down (3) the full torque counts; on one wheel just that wheel's share
        // does, and in the air nothing slows the bike.
        switch (wheelOnGround) {
            case 0: f = 0; break;
            case 2: f *= rearBrakePerformanceRatio; break;
            case 1: f *= frontBrakePerformanceRatio; break;
            default: break;
        }
        // The surface offset takes away a share of the force: 0.3 leaves 70 percent. Above 1 the
        // factor would turn negative and the brake would push the bike, so the force is cut to 0.
        const float b = v->r_roadResistance.brakeResistanceOffset;
        brakeForce = b > 1 ? 0.0f : f * (1 - b);
        // Locking starts above a pressure threshold and grows linearly from there. With a
        // threshold of 0.8 and a divisor of 0.2, a pressure of 0.9 gives (0.9 - 0.8) / 0.2 = 0.5.
        v->m_tireLock = brakeOilPressure - tireLockBrakeOilPressure;
        tireLock = v->m_tireLock < 0 ? 0.0f : v->m_tireLock / tireLockBrakeOilPressureElse;
        // The lock decides the skid only when there is no wheel-spin slip. It is silent at a
        // standstill, in the air, and on the loose surfaces; the curb is left out of that sum, so
        // skidding on a curb is still heard.
        if (tireSlip <= 0) {
            if (v->r_roadResistanceSubRoadCurb > 0) skid = 0;
            else skid = wheelOnGround != 0 && speed.uNow != 0 ? tireLock : 0.0f;
        }
    }
    tireBrakeSkidAudio.SetVolume(skid);
    // The skid marks follow this level (the post step), whether or not the sound could play.
    v->ts_brake = skid;
    if (ParticleController* dust = model->roadSkidDust.get()) dust->SetQuantity(skid);
    // The share of wheel rotation that is left, 1 for a free wheel. WheelProcess turns the wheels
    // by it, and the surface routines use it to wear dirt off.
    v->m_tireLockElse = 1 - tireLock;
}

// The steering follows its target at a limited rate; dirt, normal dirt and grass slow it.
void MotorbikeController::HandleProcess() {
    handle.Update(v->r_roadResistance.handleResistanceOffset, v->deltaTime);
}

// The grip ratio falls with the square of the speed and limits the effective steering angle. The
// surface offset is added outside the floor of the grip, so dirt can take it below 400.
void MotorbikeController::CurveLimitProcess() {
    // Standing still leaves the steering unlimited and avoids a division by zero below.
    // curveResistanceForce keeps its last value here.
    if (speed.uNow == 0) {
        v->m_curveMaxAngle = handle.maxAngle;
        return;
    }
    const float grip = v->r_roadResistance.curveResistanceOffset + totalCurveResistance();
    curveResistanceForce = grip / (speed.uNow * speed.uNow);
    // A grip of 800 at speed 40 gives 800 / 1600 = 0.5, so half the steering angle is usable. At
    // speed 20 the ratio is 2, and the minimum holds the angle at handle.maxAngle.
    v->m_curveMaxAngle = std::min(handle.maxAngle * curveResistanceForce, handle.maxAngle);
}

// The lean rolls the root and changes no motion; at speed it shrinks with the grip ratio.
void MotorbikeController::LeanProcess() {
    // While the graph is below 1 it sets the lean share directly. Once it reaches 1 the grip ratio
    // takes over: with a limitAngleRatio of 0.5 and a grip ratio of 0.25 the share is 0.5, and it
    // never exceeds 1. This relies on CurveLimitProcess having run first.
    float a = Environment().motorbike.beginLeanAngleRatioGraph.Evaluate(speed.now);
    if (a >= 1) a = std::min(curveResistanceForce / lean.limitAngleRatio, 1.0f);
    lean.targetAngle = a * lean.maxAngle * handle.now;
    lean.SetNowAngle(SingleTool::Lerp(lean.nowAngle, lean.targetAngle, lean.fade * v->deltaTime));
}

// Hands over both the angle the rider steers and the angle the grip allows. TranslateProcess later
// turns by the curve's resulting angle and uses its lost angle for the skid sound.
void MotorbikeController::CurveProcess() { curve.SetNowAngle(handle.nowAngle, v->m_curveMaxAngle * handle.now); }

// Fills the three resistances that SpeedProcess adds up: rolling, slope and cornering. Each scales
// with the speed, and the rolling and cornering terms also take the offsets summed by RoadProcess.
void MotorbikeController::ResistanceProcess() {
    // The reverse drive is a creep at its own small force, as small as the least rolling
    // resistance: resisted, it would never move the bike. It is taken as the net force.
    if (speed.uNow == 0 || reverseForce > 0) {
        moveResistanceForce = angleMoveResistanceForce = curveMoveResistanceForce = 0;
        return;
    }
    const auto& env = Environment().motorbike;
    const auto& sum = v->r_roadResistance;
    // The floor keeps the rolling resistance from fading away with the speed, so a coasting bike
    // comes to a full stop and does not creep on ever more slowly.
    moveResistanceForce = std::max(speed.uNow * (env.moveResistance + sum.moveResistanceOffset), env.moveResistanceMinForce);
    // The pitch is needed as a signed angle, negative with the nose up. A climb of 9 degrees reads
    // as -9 and gives a = 0.1, which holds the bike back; the same slope downhill gives -0.1 and
    // takes resistance away.
    const float pitch = SingleTool::To180Angle(model->root->eulerAngles().x);
    const float a = std::clamp(pitch / -90.0f, -1.0f, 1.0f);
    angleMoveResistanceForce = a * speed.uNow * env.angleMoveResistance;
    curveMoveResistanceForce = handle.uNow * speed.uNow * (curveMoveResistance + sum.curveMoveResistanceOffset);
}

// Adds the net drive first and the resistance second, since the resistance has to act against
// whichever direction the bike then moves. followSpeed and m_topSpeed are refreshed here, ahead of
// the gear, engine and suspension steps that read them.
void MotorbikeController::SpeedProcess() {
    const float dt = v->deltaTime;
    float s = speed.now + (accelerationForce - reverseForce) * dt;
    // reverseTopSpeed is a signed lower bound and has to be 0 or less: a positive value would lift
    // a parked bike to that speed.
    if (s < reverseTopSpeed) s = reverseTopSpeed;
    totalMoveResistanceForce = moveResistanceForce + angleMoveResistanceForce + curveMoveResistanceForce;
    const float d = (totalMoveResistanceForce + brakeForce) * dt;
    // Resistance may stop the bike but not turn it round: a speed of 0.3 with d = 0.5 becomes 0,
    // not -0.2. On a steep descent the total can be negative, and then the subtraction speeds the
    // bike up.
    if (s >= 0) {
        s -= d;
        if (s < 0) s = 0;
    } else {
        s += d;
        if (s > 0) s = 0;
    }
    s = std::min(s, speed.totalTopSub());
    speed.SetNow(s, dt);
    followSpeed.SetNow(speed.now, dt);
    v->m_topSpeed = speed.totalTop();
}

// Picks the gear from the speed thresholds, flags a change for EngineProcess and runs the short
// clutch dip. m_gearPosition is the gear last dealt with, so a change made elsewhere to
// gearPosition is noticed here as well.
void MotorbikeController::GearProcess() {
    ProcessVariable& w = *v;
    const std::vector<float>& t = w.m_changeGearSpeeds;
    w.m_changeGear = false;
    if (speed.int_isDiff) {
        // The search runs from the top threshold down and stops at the first one reached; gear j +
        // 1 belongs to index j. With thresholds 0, 40 and 70, a speed of 50 gives gear 2.
        for (int j = w.m_changeGearSpeedsLastIndex; j >= 0; --j) {
            if (speed.now < t[static_cast<std::size_t>(j)]) continue;
            const int n = j + 1;
            // Shifting up is immediate, while shifting down waits for downGearSpeedGap below the
            // next threshold, so the box does not flutter around it. With thresholds 0, 40 and 70
            // and a gap of 5, a bike in gear 3 stays there at 67 and drops to 2 at 65. Index n is
            // in range because this branch needs a current gear above n.
            w.m_newGearPosition = n;
            if (gearPosition <= n) gearPosition = n;
            else if (speed.now <= t[static_cast<std::size_t>(n)] - downGearSpeedGap) gearPosition = n;
            break;
        }
    }
    if (gearPosition != w.m_gearPosition) {
        clutch = 1;
        w.m_clutch = true;
        // This flag lives for one frame: the method clears it at its start, and EngineProcess
        // plays the sounds while it is set. The sign of the difference tells a down-shift from an
        // up-shift.
        w.m_changeGear = true;
        w.m_DiffGearPosition = gearPosition - w.m_gearPosition;
        w.m_gearPosition = gearPosition;
    }
    // The clutch falls in a line from 1 and snaps back once it reaches the ratio.
    // CHANGE_GEAR_CLUTCH_TIME is the time for a full fall to 0, so with a time of 0.2 and a ratio
    // of 0.5 the dip lasts about 0.1. A new change during the dip starts it again from 1.
    if (w.m_clutch) {
        clutch -= v->deltaTime / CHANGE_GEAR_CLUTCH_TIME;
        if (clutch <= CHANGE_GEAR_CLUTCH_RATIO) {
            clutch = 1;
            w.m_clutch = false;
        }
    }
}

// Makes the engine of a CVT bike rev ahead of its speed when the throttle opens. A burst is armed
// while there is no drive force, fires once when the force returns, holds, then fades.
// EngineProcess reads the smoothed m_CVTSpinRatio.
void MotorbikeController::CVTProcess() {
    ProcessVariable& w = *v;
    const float dt = w.deltaTime;
    if (!_turnOn) {
        w.m_CVTSpinReady = true;
        w.m_CVTSpin = false;
        w.m_CVTSpinRatio = 0;
        return;
    }
    if (accelerationForce <= 0) {
        w.m_CVTSpinReady = true;
        w.m_CVTSpin = false;
    } else if (w.m_CVTSpinReady) {
        w.m_CVTSpinReady = false;
        w.m_CVTSpin = true;
        // The burst is strongest from a standstill. At speed 25 with a top speed of 100, r is
        // 0.75, so the hold time, fade time and height are all 75 percent of their constants, with
        // the height held to 1. A top speed of 0 counts as a share of 1, which leaves no burst.
        const float share = w.m_topSpeed > 0 ? speed.now / w.m_topSpeed : 1.0f;
        const float r = 1 - share;
        w.m_reverseSpeedRatio = r;
        w.m_CVTTopSpinTime = CVT_TOP_SPIN_TIME * r;
        w.m_CVTFadeSpinTime = CVT_FADE_SPIN_TIME * r;
        w.m_CVTSpinTargetRatio = std::min(CVT_SPIN_RATIO * r, 1.0f);
    }
    if (w.m_CVTSpin) {
        // The hold runs out first, and only then does the target fall, by dt / m_CVTFadeSpinTime a
        // frame. From a target of 0.5 the fade therefore takes half of that time.
        w.m_CVTTopSpinTime -= dt;
        if (w.m_CVTTopSpinTime <= 0) {
            w.m_CVTTopSpinTime = 0;
            // A spin that starts at the top speed has no time to fade over: it is over at once.
            if (w.m_CVTFadeSpinTime > 0) w.m_CVTSpinTargetRatio -= dt / w.m_CVTFadeSpinTime;
            else w.m_CVTSpinTargetRatio = 0;
            if (w.m_CVTSpinTargetRatio <= 0) {
                w.m_CVTSpinTargetRatio = 0;
                w.m_CVTSpin = false;
            }
        }
    } else {
        w.m_CVTSpinTargetRatio = 0;
    }
    // The followed ratio eases towards the target, so the start of a burst, or its abrupt end when
    // the throttle closes, makes no jump in the engine speed.
    w.m_CVTSpinRatio = SingleTool::Lerp(w.m_CVTSpinRatio, w.m_CVTSpinTargetRatio, dt / 0.1f);
}

// The engine speed of the six-gear box. A gear span of 0 or less (a first threshold of 0, or a top
// speed lowered to the last threshold or below it) reads as the top of the gear.
float MotorbikeController::GearboxRPMRatio() const {
    const ProcessVariable& w = *v;
    // First gear runs from idle at a standstill to full at the second threshold. With that
    // threshold at 40, an idle of 0.2 and an idleRPMRatioElse of 0.8, a speed of 20 gives 0.2 +
    // 0.5 * 0.8 = 0.6.
    if (gearPosition <= 1) {
        const float upper = w.m_changeGearSpeeds.size() > 1 ? w.m_changeGearSpeeds[1] : w.m_topSpeed;
        return idleRPMRatio + (upper > 0 ? speed.now / upper : 1.0f) * idleRPMRatioElse;
    }
    // Both bounds are set by EngineProcess just before the call and are stale otherwise. In a gear
    // from 40 to 70, a speed of 55 is a share of 0.5, halfway between the ratio a gear begins at
    // and the top.
    const float span = w.m_checkChangeGearSpeed - w.m_beforeChangeGearSpeed;
    const float share = span > 0 ? (speed.now - w.m_beforeChangeGearSpeed) / span : 1.0f;
    return begin2ToNGearRPMRatio + share * begin2ToNGearRPMRatioElse;
}

// Sets nowRPMRatio from one of three sources: the throttle alone in neutral mode, speed plus burst
// for a CVT, or the place within the gear. A bike that rolls backwards, or stands still with the
// gearbox, idles. The limiter and the gear change sounds follow.
void MotorbikeController::EngineProcess() {
    ProcessVariable& w = *v;
    if (!_turnOn) {
        nowRPMRatio = 0;
        return;
    }
    float rpm = idleRPMRatio;
    bool limiter = false;
    if (_neutralRPMEnable) {
        rpm = std::max(fuelInjection, idleRPMRatio);
        limiter = true;
    } else if (CVT) {
        if (speed.now >= 0) {
            // h is the part of the range that the burst takes over from the speed. With an idle of
            // 0.2, a rest of 0.8, h = 0.5 and a speed share of 0.25, the result is 0.2 + 0.4 + 0.1
            // = 0.7; without the burst it would be 0.4.
            const float h = fuelInjection * w.m_CVTSpinRatio;
            w.m_CVTSpinFuelInjectionRatio = h;
            const float share = w.m_topSpeed > 0 ? speed.now / w.m_topSpeed : 1.0f;
            rpm = idleRPMRatio + h * idleRPMRatioElse + (1 - h) * idleRPMRatioElse * share;
            limiter = true;
        }
    } else if (speed.now > 0) {
        const int last = w.m_changeGearSpeedsLastIndex;
        // Clamping keeps both lookups inside the thresholds even if gearPosition is 0 or too high.
        // The last gear has no next threshold, so the top speed closes its range; it is also the
        // one gear that can hit the limiter, as the lower ones shift up.
        const int g = std::clamp(gearPosition, 1, last + 1);
        w.m_beforeChangeGearSpeed = w.m_changeGearSpeeds[static_cast<std::size_t>(g - 1)];
        w.m_checkChangeGearSpeed = g <= last ? w.m_changeGearSpeeds[static_cast<std::size_t>(g)] : w.m_topSpeed;
        rpm = GearboxRPMRatio();
        limiter = g > last;
    }
    // At the limit the value alternates between OVER_RPM_RATIO and 1 on successive frames, which
    // gives the stutter of a rev limiter. Dropping below 1 resets the flag, so the next visit
    // starts with the overshoot.
    if (limiter && rpm >= 1) {
        w.m_overRPM = !w.m_overRPM;
        rpm = w.m_overRPM ? OVER_RPM_RATIO : 1.0f;
    } else if (rpm < 1) {
        w.m_overRPM = false;
    }
    // A pending down-shift leaves the speed below its gear's lower threshold; the engine speed still
    // reads within its range.
    nowRPMRatio = std::clamp(rpm, 0.0f, OVER_RPM_RATIO);

    // GearProcess set the flag earlier in this same frame. A down-shift is always heard, an
    // up-shift only when its random check passes, and either may set off a backfire.
    if (w.m_changeGear) {
        engine::Transform* anchor = model->audioListener.get();
        if (w.m_DiffGearPosition < 0) gearDownAudio.Play(anchor, 1);
        else if (w.m_gearUpRandomCheck.Check()) gearUpAudio.Play(anchor, 1);
        BackfireProcess();
    }
}

// The chance is drawn on every gear change; the sound plays only with a flame to show.
void MotorbikeController::BackfireProcess() {
    if (!v->bf_activateRandomCheck.Check() || model->backfires.empty()) return;
    backfireAudio.Play(model->audioListener.get(), 1);
    for (const engine::Ref<BackfireController>& flame : model->backfires)
        if (BackfireController* f = flame.get()) f->SetActive(true);
}

// Turns engine speed and throttle into one value, p, which drives the crossfade and pitch of the
// two engine loops. It is kept in m_engineAudioPitch because MufflerProcess shakes the muffler by
// it.
void MotorbikeController::EngineAudioProcess() {
    if (!_turnOn) return;
    ProcessVariable& w = *v;
    const float target = wheelOnGround != 0 ? 1.0f : 0.0f;
    // The ratio slides between 1 on the ground and 0 in the air, so the two weightings of engine
    // speed and throttle blend over a short time. A switch at once would make the pitch jump at
    // each take-off and landing.
    w.m_engineAudioRatio = SingleTool::LerpValue(w.m_engineAudioRatio, target, w.deltaTime / ENGINE_AUDIO_RATIO_FADE_TIME);
    const float r = w.m_engineAudioRatio;
    const float p = r * (ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_GROUND * nowRPMRatio +
                         ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_GROUND * fuelInjection) +
                    (1 - r) * (ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_FLY * fuelInjection +
                               ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_FLY * nowRPMRatio);
    w.m_engineAudioPitch = p;
    // What the first loop loses the second gains: a graph value of 0.3 leaves the second at 70
    // percent of the master volume. Only the second loop has its pitch changed here.
    const float volume1 = engineCrossAudioVolumeGraph.Evaluate(p);
    engineAudio1.SetVolume(volume1);
    engineAudio2.SetVolume(engineAudioMasterVolume * (1 - volume1));
    engineAudio2.SetPitch(enginePitchGraph.Evaluate(p));
}

void MotorbikeController::WindAudioProcess() {
    const bool moving = speed.now > 0;
    windAudio.SetVolume(moving ? speed.now / WIND_AUDIO_VOLUME_VALUE : 0.0f);
    windAudio.SetPitch(moving ? speed.now / WIND_AUDIO_PITCH_VALUE : 0.0f);
}

// Prepares the direction of travel from the target that the last frame's ground step left. Heading
// and climbs are taken over at once, but a falling direction is eased in, so the path over a crest
// rounds off. A fade time of 0 or less makes the fall immediate too.
void MotorbikeController::TranslateForwardProcess() {
    const Vector3 target = v->m_translateForwardTarget;
    translateForward.x = target.x;
    translateForward.z = target.z;
    if (translateForward.y <= target.y) {
        translateForward.y = target.y;
    } else {
        const float fade = Environment().motorbike.translateVectorFadeTime;
        translateForward.y = SingleTool::Lerp(translateForward.y, target.y, fade > 0 ? v->deltaTime / fade : 1.0f);
    }
    // Muted here each frame because TranslateProcess may return early or go straight on; it raises
    // the volume again only in a curve.
    tireCurveSkidAudio.SetVolume(0);
}

// Moves the root by speed.now_mms, the distance for this frame: along a line when the curve is
// negligible, otherwise on an arc about a pivot beside the bike.
void MotorbikeController::TranslateProcess() {
    if (speed.now == 0) return;
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    // This is the turning radius, the wheel base divided by the tangent of the steering angle. A
    // base of 1.4 at 10 degrees gives 1.4 * 5.67 = 7.94.
    const float width = wheelBase * std::tan((90.0f - curve.uNowAngle) * 0.017453292f);
    w.m_curvePivotPointWidth = width;
    // At an angle of 0 the tangent of 90 degrees is huge or, through rounding, negative, so no
    // pivot can be used. A very wide arc is treated as a straight line too.
    if (curve.uNowAngle == 0 || width < 0 || width >= CURVE_PIVOT_POINT_MAX_WIDTH) {
        root->Translate(translateForward * speed.now_mms, engine::Space::World);
    } else {
        // The sign of the steering puts the pivot on the right or the left, and it carries over
        // into the turning angle. A radius of 7.94 turns the bike 57.3 / 7.94 = 7.2 degrees for
        // each unit of distance.
        w.m_curvePivotPointWidth = width * handle.sign;
        w.m_speedToCurvePivotPointAngle = 57.29578f / w.m_curvePivotPointWidth;
        const Vector3 right = Vector3::Cross(w.m_translateUpTarget, translateForward).normalized();
        w.m_groud_right = right;
        w.m_curvePivotAxis = Vector3::Cross(translateForward, right).normalized();
        // Slip moves the centre of the turn from the rear wheel, where the root sits, towards the
        // front contact. The front then holds its line while the tail swings out; loose ground
        // adds to this just as wheel-spin does.
        w.m_tireSlip = tireSlip + w.r_roadResistanceSubRoadCurb;
        Vector3 base = root->position();
        if (w.m_tireSlip > 0) base = Vector3::Lerp(base, model->position.frontWheelBottom->position(), w.m_tireSlip);
        w.m_curvePivotPoint = base + right * w.m_curvePivotPointWidth;
        root->RotateAround(w.m_curvePivotPoint, w.m_curvePivotAxis, w.m_speedToCurvePivotPointAngle * speed.now_mms);
        // The skid is as loud as the share of steering that the grip refused. It stays silent in
        // the air and on loose ground.
        const float skid = wheelOnGround != 0 && w.r_roadResistanceSubRoadCurb == 0
                               ? curve.uLosingAngle / handle.maxAngle
                               : 0.0f;
        tireCurveSkidAudio.SetVolume(skid);
    }
    mileage = std::min(mileage + speed.now_mms, MILEAGE_MAX);
}

// ---- ground ----

void MotorbikeController::GroundProcess() {
    // The rays must come first, as the other four steps read their hits. GravityProcess may then
    // turn a fall into a landing by changing wheelOnGround, and GroundPlacementProcess acts on
    // that final state.
    GroundRayProcess();
    GravityProcess();
    FallCheckProcess();
    GroundFrameProcess();
    GroundPlacementProcess();
}

// Looks for ground below each wheel and decides which wheels touch it. Being struck means only
// that there is ground somewhere below; touching also needs the hit to lie within the ray's own
// distance. Afterwards both hits hold a usable point and normal, whatever was found.
void MotorbikeController::GroundRayProcess() {
    const GameEnvironment* env = &Environment();
    ProcessVariable& w = *v;
    auto cast = [&](Vector3Raycast& ray, Vector3 now) {
        const float previousY = ray.now.y;
        ray.now = now;
        // The ray starts above the higher of the last and the current position, so a fast fall
        // cannot carry the wheel past the ground between two frames. From a height of 5 down to 3
        // with a bodyHeight of 1, it starts at 6.
        ray.before = Vector3(now.x, std::max(previousY, now.y) + bodyHeight, now.z);
        ray.Calculate(env->physicsRaycastGap + env->motorbike.physicsRaycastGroundCheckGap);
        const bool struck = ray.Raycast(env->shadowDepth, groundLayerMask);
        ray.hit.point.x = ray.now.x;
        ray.hit.point.z = ray.now.z;
        return struck;
    };
    Vector3Raycast& front = w.g_v3rFrontWheel;
    Vector3Raycast& rear = w.g_v3rRearWheel;
    w.g_hitMask = (cast(front, model->position.frontWheelBottom->position()) ? 1 : 0) |
                  (cast(rear, model->root->position()) ? 2 : 0);
    auto down = [](const Vector3Raycast& ray) { return ray.hit.distance <= ray.distance; };
    switch (w.g_hitMask) {
        // With no ground at all, a level surface is assumed at shadowDepth below each wheel. The
        // fall distances and the ground frame can then be computed as usual.
        case 0:
            wheelOnGround = 0;
            for (Vector3Raycast* ray : {&front, &rear}) {
                ray->hit.normal = Vector3::up();
                ray->hit.point = Vector3(ray->now.x, ray->now.y - env->shadowDepth, ray->now.z);
            }
            break;
        // The wheel without a hit borrows the height and normal of the other, as if the ground
        // went on level. It still cannot count as touching.
        case 1:
            wheelOnGround = down(front) ? 1 : 0;
            rear.hit.normal = front.hit.normal;
            rear.hit.point = Vector3(rear.now.x, front.hit.point.y, rear.now.z);
            break;
        case 2:
            wheelOnGround = down(rear) ? 2 : 0;
            front.hit.normal = rear.hit.normal;
            front.hit.point = Vector3(front.now.x, rear.hit.point.y, front.now.z);
            break;
        default: wheelOnGround = (down(front) ? 1 : 0) + (down(rear) ? 2 : 0); break;
    }
}

// Gravity, falling and the landing: a wheel that reaches the ground this frame lands; with one
// wheel down the bike pitches about it until the other touches.
void MotorbikeController::GravityProcess() {
    ProcessVariable& w = *v;
    // Two wheels down end the fall. On one wheel gravity keeps growing, because the bike is still
    // tipping.
    if (wheelOnGround == 3) {
        gravity = 0;
        return;
    }
    const GameEnvironment& env = Environment();
    const float dt = w.deltaTime;
    Transform* root = model->root.get();
    // gravity is the fall speed and f the drop for this frame. With an acceleration of 10 and a
    // step of 0.02, each frame adds 0.2; after ten frames the speed is 2 and the drop 0.04.
    const float a = env.gravityAcceleration * dt;
    gravity += a;
    // The impact is saved up during the fall and spent by SuspensionHeightProcess once a wheel is
    // down.
    suspensionHeightForce += env.GravityToMotorbikeSuspensionHeightForce(a, speed.now);
    const float f = gravity * dt;
    const Vector3 frontBottom = model->position.frontWheelBottom->position();
    float front = frontBottom.y - w.g_v3rFrontWheel.hit.point.y;
    float rear = root->position().y - w.g_v3rRearWheel.hit.point.y;
    w.g_gravityDistance = f;

    enum class Down { Front, Rear } down;
    if (wheelOnGround == 1) {
        down = Down::Front;
    } else if (wheelOnGround == 2) {
        down = Down::Rear;
    } else if (f >= front) {
        if (f >= rear) {
            wheelOnGround = 3;
            return;
        }
        // The front lands first and the rear keeps only the rest of its gap. With f = 0.3, a front
        // gap of 0.2 and a rear gap of 0.6, the rear has 0.4 left, more than f, so the bike tips
        // about the front wheel. The branch below mirrors this for the rear.
        wheelOnGround = 1;
        rear -= front;
        front = 0;
        down = Down::Front;
    } else if (f >= rear) {
        wheelOnGround = 2;
        front -= rear;
        rear = 0;
        down = Down::Rear;
    } else {
        // In free flight the pitch eases towards a set angle while the bike drops. The angle has
        // to be signed first, or 350 degrees would ease the long way round.
        Vector3 e = root->localEulerAngles();
        e.x = SingleTool::LerpValue(SingleTool::To180Angle(e.x), env.motorbike.xAngleOnFly, dt * env.motorbike.xAngleOnFlyFade);
        root->SetLocalEulerAngles(e);
        root->Translate(Vector3(0, -f, 0), engine::Space::World);
        w.g_frontWheelBottomToGroundDistance = front;
        w.g_rearWheelBottomToGroundDistance = rear;
        return;
    }
    w.g_frontWheelBottomToGroundDistance = front;
    w.g_rearWheelBottomToGroundDistance = rear;
    // The tipping axis is kept level, so tipping changes only the pitch. If f covers the gap that
    // is left, the second wheel counts as landed and GroundPlacementProcess lines the bike up.
    Vector3 axis = root->right();
    axis.y = 0;
    axis = axis.normalized();
    if (down == Down::Rear) {
        if (f >= front) wheelOnGround = 3;
        else root->RotateAround(root->position(), axis, f * gravityToAngle);  // nose down
    } else {
        if (f >= rear) wheelOnGround = 3;
        else root->RotateAround(frontBottom, axis, -f * gravityToAngle);  // tail down
    }
}

// A bike with nothing under it falls for ever; far below its last ground it is put back on the track.
void MotorbikeController::FallCheckProcess() {
    ProcessVariable& w = *v;
    if (w.g_hitMask != 0) {
        w.g_hasGround = true;
        // The rear contact is preferred because the recovery depth is measured from the root,
        // which sits at the rear wheel. Until some ground has been seen, a falling bike is not
        // recovered.
        w.g_lastGroundPoint = w.g_hitMask & 2 ? w.g_v3rRearWheel.hit.point : w.g_v3rFrontWheel.hit.point;
        return;
    }
    if (w.g_hasGround && model->root->position().y < w.g_lastGroundPoint.y - MotorbikeModel::FALL_RECOVERY_DEPTH)
        model->FallRecovery();
}

// Builds the ground's own axes from the two hits: the slope along the bike, the up direction and
// the sideways bank. Placement, the next frame's movement and the shadow use them.
void MotorbikeController::GroundFrameProcess() {
    const GameEnvironment* env = &Environment();
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    const engine::RaycastHit& front = w.g_v3rFrontWheel.hit;
    const engine::RaycastHit& rear = w.g_v3rRearWheel.hit;
    const Vector3 forward = root->forward();
    w.m_translateForwardTarget = forward;
    w.m_translateUpTarget = (front.normal + rear.normal).normalized();
    Vector3 g = forward;
    // The heading stays the bike's own and only the steepness comes from the two contacts. If the
    // front contact is 0.3 higher over a flat length of 1.5, the y part is 0.3 / 1.53, about 0.2,
    // before the final normalizing.
    g.y = (front.point - rear.point).normalized().y;
    w.g_forward = g.normalized();
    Vector3 flatRight = root->right();
    flatRight.y = 0;
    w.g_right_y_zero = flatRight.normalized();
    w.g_right = Vector3::Cross(w.m_translateUpTarget, w.g_forward);
    const float lengths = w.g_right_y_zero.magnitude() * w.g_right.magnitude();
    float angle = 0;
    // A zero-length vector has no angle and would divide by zero. The clamp absorbs rounding just
    // beyond 1, for which acos gives NaN.
    if (lengths >= 1e-15f)
        angle = std::acos(std::clamp(Vector3::Dot(w.g_right_y_zero, w.g_right) / lengths, -1.0f, 1.0f)) * 57.29578f;
    w.g_zAngle = w.g_right.y > 0 ? angle : -angle;
    // The shadow gets its own copies because GroundPlacementProcess zeroes g_zAngle in the air,
    // while the shadow must still lie along the ground below. The added height lifts it off the
    // surface.
    w.g_shadowDepth = rear.point.y + env->shadowHeight;
    w.g_shadowForward = w.g_forward;
    w.g_shadowZAngle = w.g_zAngle;
}

// Puts the root on the contact and settles the direction of travel and the surface for the next
// frame. In the air the bike keeps its own axes instead of the ground's.
void MotorbikeController::GroundPlacementProcess() {
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    const Vector3Raycast& front = w.g_v3rFrontWheel;
    const Vector3Raycast& rear = w.g_v3rRearWheel;
    auto layerOf = [](const engine::RaycastHit& hit) {
        engine::GameObject* go = hit.collider ? hit.gameObject() : nullptr;
        return go ? go->layer() : 0;
    };
    switch (wheelOnGround) {
        case 0:
            w.m_translateUpTarget = root->up();
            w.g_zAngle = 0;
            w.g_hitLayer = 0;
            break;
        case 1:
            w.m_translateForwardTarget = w.g_forward;
            // The root is at the rear wheel, so it is placed at the offset the two wheels had when
            // the rays were cast; that brings the front wheel onto its hit point.
            root->SetPosition(front.hit.point + (rear.now - front.now));
            w.g_hitLayer = layerOf(front.hit);
            break;
        case 2:
            w.m_translateForwardTarget = w.g_forward;
            root->SetPosition(rear.hit.point);
            w.g_hitLayer = layerOf(rear.hit);
            break;
        default:
            w.m_translateForwardTarget = w.g_forward;
            root->SetPosition(rear.hit.point);
            // Only with both wheels down is the bike laid along the slope. On one wheel its pitch
            // belongs to the tipping in GravityProcess, and setting it here would undo that.
            root->SetForward(w.g_forward);
            w.g_hitLayer = layerOf(front.hit);
            break;
    }
    // Layers 11 to 15 map to road types 1 to 5, so layer 12 gives type 2. Other layers, and the 0
    // used in the air, give None, which the surface routines take as a reason to carry on and not
    // as a new surface.
    road = w.g_hitLayer >= 11 && w.g_hitLayer <= 15 ? static_cast<RoadType>(w.g_hitLayer - 10) : RoadType::None;
}

// ---- forward ----

// The forward probe sweeps the front's path of this frame: finish lines and road limits are
// found before the bike passes through them.
void MotorbikeController::ForwardProcess() {
    ProcessVariable& w = *v;
    Vector3Raycast& probe = w.f_v3rForward;
    // The last end point becomes the new start, so consecutive sweeps join without a gap.
    probe.before = probe.now;
    probe.now = model->position.front->position();
    probe.Calculate(Environment().physicsRaycastGap);
    if (!probe.Raycast(forwardLayerMask, engine::QueryTriggerInteraction::Collide)) return;
    engine::GameObject* struck = probe.hit.collider ? probe.hit.gameObject() : nullptr;
    switch (struck ? struck->layer() : -1) {
        case 21: resultBoard.CheckFinish(probe.hit, probe.distance, w.deltaTime, true); break;
        case 20: resultBoard.CheckFinish(probe.hit, probe.distance, w.deltaTime, false); break;
        // The difference is how far the front has gone past the wall: a sweep of 0.5 that hits at
        // 0.3 is pushed back by 0.2.
        case 10: RoadLimitProcess(probe.hit.normal, probe.hit.point, probe.distance - probe.hit.distance, true); break;
        default: break;
    }
}

// Rates how squarely the bike meets a wall: 1 head-on, where normal and heading are 180 degrees
// apart, 0.5 at 135 and 0 when gliding along it. With level set, the pitch of the bike is left out
// of the heading.
float MotorbikeController::HitAngleRatio(Vector3 hitNormal, bool level) const {
    Vector3 forward = model->root->forward();
    if (level) {
        forward.y = 0;
        forward = forward.normalized();
    }
    if (hitNormal.magnitude() * forward.magnitude() < 1e-15f) return 0;
    // Moving away from the wall (an angle below 90 degrees) must not speed the bike up.
    return std::max((Vector3::Angle(hitNormal, forward) - 90.0f) / 90.0f, 0.0f);
}

// Answers a wall hit: takes speed away by the hit angle, pushes the bike out, lifts the tail and
// plays the crash. At speed 40 and an angle of 135 degrees the ratio is 0.5 and the loss 20. The
// raycast flag marks hits found by the forward probe.
void MotorbikeController::RoadLimitProcess(Vector3 hitNormal, Vector3, float pushDistance, bool raycast) {
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    w.rl_frontHitAngleRatio = HitAngleRatio(hitNormal);
    w.rl_reduceSpeed = speed.now * w.rl_frontHitAngleRatio;
    // Two hits in one frame (the probe and the body's contact) never take the bike past a stop:
    // it would drive away backwards at the overshoot.
    speed.AddReduce(std::clamp(w.rl_reduceSpeed, 0.0f, std::max(speed.now - speed.reduce, 0.0f)));
    root->Translate(hitNormal * pushDistance, engine::Space::World);
    // The next sweep must start from the corrected place. From the old one, beyond the wall, it
    // would cross the wall again or miss it.
    if (raycast) w.f_v3rForward.now = model->position.front->position();
    // The tail rises about the front contact in proportion to the lost speed, up to the full angle
    // at ROAD_LIMIT_JACKKNIFE_SPEED.
    w.rl_jackknifeRatio = std::min(w.rl_reduceSpeed / ROAD_LIMIT_JACKKNIFE_SPEED, 1.0f);
    Vector3 axis = root->right();
    axis.y = 0;
    w.rl_right_y_zero = axis.normalized();
    root->RotateAround(model->position.frontWheelBottom->position(), w.rl_right_y_zero,
                       ROAD_LIMIT_JACKKNIFE_ANGLE * w.rl_jackknifeRatio);
    w.rl_audioVolume = Environment().motorbike.roadLimitCrashAudioVolumeGraph.Evaluate(w.rl_reduceSpeed);
    const float now = CTime::realtimeSinceStartup();
    // The delay is counted in real time and keeps a bike that scrapes along a wall from restarting
    // the sound each frame.
    if (w.rl_audioVolume > 0 && now - w.rl_realtimeSinceStartup > ROAD_LIMIT_CRASH_AUDIO_DELAY) {
        w.rl_realtimeSinceStartup = now;
        roadLimitCrashAudio.Play(model->audioListener.get(), w.rl_audioVolume);
    }
    gravity /= ROAD_LIMIT_REDUCE_GRAVITY_DIV;
    // Leaving only the front wheel down matches the raised tail. The next move step then gives no
    // forward drive, and brakes with the front wheel's share, before the rays decide again.
    if (wheelOnGround != 0) wheelOnGround = 1;
}

// Uses the ratio left by the latest wall hit and ignores both arguments. OnRespawned clears that
// ratio, so an old crash gives no impulse after a restart.
float MotorbikeController::GetHitImpluse(Vector3, Vector3) const { return speed.now * v->rl_frontHitAngleRatio; }

void MotorbikeController::OnRespawned() {
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    // Every probe starts again from here: a sweep from the crash point would cross lines that the
    // bike never drove over.
    w.f_v3rForward.now = model->position.front->position();
    w.g_v3rFrontWheel.now = model->position.frontWheelBottom->position();
    w.g_v3rRearWheel.now = root->position();
    // The directions are reset along with the probes. Otherwise the first move step would travel
    // along the slope of the crash, and translateForward.y would only ease away from it.
    w.m_translateForwardTarget = root->forward();
    w.m_translateUpTarget = root->up();
    translateForward = root->forward();
    w.rl_frontHitAngleRatio = 0;
}

// ---- post ----

void MotorbikeController::PostProcess() {
    // The pose comes first because the shadow and the visible model read the root's final angles.
    // The other steps take their input from the move and ground steps of this frame.
    RootPoseProcess();
    WheelProcess();
    ForkProcess();
    ShadowProcess();
    SuspensionHeightProcess();
    SuspensionRollProcess();
    MufflerProcess();
    TireSkidProcess();
    RenderProcess();
    // The race state follows here once the race manager hands the bikes its track.
}

void MotorbikeController::RootPoseProcess() {
    Transform* root = model->root.get();
    Vector3 e = root->localEulerAngles();
    // The clamp needs a signed angle: 350 degrees means 10 degrees nose up, and unconverted it
    // would be cut to the upper limit.
    e.x = std::clamp(SingleTool::To180Angle(e.x), xLimitAngleOnEnv.min, xLimitAngleOnEnv.max);
    e.z = -lean.nowAngle;
    root->SetLocalEulerAngles(e);
}

// A locked wheel stands still; reversing spins the wheels backwards.
void MotorbikeController::WheelProcess() {
    if (speed.now == 0) return;
    // Distance times degrees per distance gives the roll of the wheel, and each wheel has its own
    // factor. With tireLock at 0.5 the wheels turn at half the pace of the road.
    if (Transform* front = model->frontWheel.get())
        front->Rotate(Vector3(speed.now_mms * speedToFrontWheelRotateAngle * v->m_tireLockElse, 0, 0), engine::Space::Self);
    if (Transform* rear = model->rearWheel.get())
        rear->Rotate(Vector3(speed.now_mms * speedToRearWheelRotateAngle * v->m_tireLockElse, 0, 0), engine::Space::Self);
}

// The fork and bars show the steering that the lean does not absorb.
void MotorbikeController::ForkProcess() {
    ProcessVariable& w = *v;
    // A curve of 12 degrees with a lean of 5 leaves 7 for the fork. The bars use the same share of
    // the maximum but scale it to their own showMaxAngle. A lean that covers the whole curve
    // leaves both straight.
    const float b = curve.uNowAngle - lean.uNowAngle;
    if (b <= 0) {
        w.pt_forkAngle = 0;
        handle.showNow = 0;
        w.pt_handleShowAngle = 0;
    } else {
        w.pt_forkAngle = b * handle.sign;
        handle.showNow = w.pt_forkAngle / handle.maxAngle;
        w.pt_handleShowAngle = handle.showNow * handle.showMaxAngle;
    }
    if (TransformHelper* fork = model->frontFork.get()) fork->RotateFixed(0, w.pt_forkAngle, 0);
    if (TransformHelper* bars = model->handle.get()) bars->RotateFixed(0, w.pt_handleShowAngle, 0);
}

// The shadow lies on the ground under the rear wheel; the half on the inner side of the lean
// shrinks and the outer one stretches.
void MotorbikeController::ShadowProcess() {
    ProcessVariable& w = *v;
    engine::GameObject* shadowObject = w.pt_shadow.get();
    if (!shadowObject) return;
    Transform* shadow = shadowObject->transform();
    Transform* root = model->root.get();
    const Vector3 rootPosition = root->position();
    shadow->SetPosition(Vector3(rootPosition.x, w.g_shadowDepth, rootPosition.z));
    if (w.g_shadowForward.sqrMagnitude() > 1e-10f) shadow->SetForward(w.g_shadowForward);
    shadow->Rotate(Vector3(0, 0, w.g_shadowZAngle), engine::Space::Self);
    const Vector3 e = shadow->localEulerAngles();
    // Turning the shadow to the slope and bank also affects its yaw, so the root's heading is
    // written back last and only the tilt is kept.
    shadow->SetLocalEulerAngles(Vector3(e.x, root->eulerAngles().y, e.z));

    const Vector3 base = w.pt_baseShadowScale;
    const float s = lean.uNowRatio;
    float a = shortShadowAddLength * s;
    // The shrinking half stops at width 0. With a base of 0.5 and a change of -0.7 it would turn
    // negative and fold over to the other side.
    if (base.x + a < 0) a = -base.x;
    const float a2 = longShadowAddLength * s;
    const float left = lean.nowRatio < 0 ? base.x + a : base.x + a2;
    const float right = lean.nowRatio < 0 ? base.x + a2 : base.x + a;
    // The left half is the mirrored one.
    if (engine::GameObject* half = w.pt_leftHalfShadow.get()) half->transform()->SetLocalScale(Vector3(-left, base.y, base.z));
    if (engine::GameObject* half = w.pt_rightHalfShadow.get()) half->transform()->SetLocalScale(Vector3(right, base.y, base.z));
}

// The wheels hang down to the ground and bounce on rough surfaces; a landing compresses the body,
// which then springs back.
void MotorbikeController::SuspensionHeightProcess() {
    ProcessVariable& w = *v;
    const float dt = w.deltaTime;
    // The wheels reach down only as far as the suspension is long. The gap comes on top of the
    // bounce offset that the surface routines keep in r_wheelPosition.
    const float frontGap = std::clamp(model->position.frontWheelBottom->position().y - w.g_v3rFrontWheel.hit.point.y, 0.0f,
                                      frontSuspensionMaxLength);
    const float rearGap =
        std::clamp(model->root->position().y - w.g_v3rRearWheel.hit.point.y, 0.0f, rearSuspensionMaxLength);
    w.sh_frontWheelBottomToGroundDistance = frontGap;
    w.sh_rearWheelBottomToGroundDistance = rearGap;
    if (TransformHelper* fork = model->frontFork.get()) fork->PositionFixed(0, w.r_wheelPosition - frontGap, 0);
    if (TransformHelper* arm = model->swingArm.get()) arm->PositionFixed(0, w.r_wheelPosition - rearGap, 0);
    // The stored impact pushes the spring value below 0, and the negative spring eats up the force
    // in turn. With a force of 2, a step of 0.02 and a damping of 50, the spring goes to -0.04 and
    // the force to 1.96. suspensionHeightDownLimit is the lowest position the body can reach.
    if (wheelOnGround != 0 && suspensionHeightForce > 0) {
        suspensionHeightCompressSpring -= suspensionHeightForce * dt;
        suspensionHeightForce = std::max(suspensionHeightForce + dt * suspensionHeightCompressSpring * suspensionHeightDamping, 0.0f);
        w.sh_positionTarget = std::max(suspensionHeightCompressSpring * suspensionHeightSpringLength, suspensionHeightDownLimit);
    }
    // The spring returns at a steady rate on each frame, also while the impact still presses, and
    // stops at exactly 0 without swinging past it.
    if (suspensionHeightCompressSpring < 0) {
        suspensionHeightCompressSpring = std::min(suspensionHeightCompressSpring + suspensionHeightSpringReturn * dt, 0.0f);
        w.sh_positionTarget = std::max(suspensionHeightSpringLength * suspensionHeightCompressSpring, suspensionHeightDownLimit);
    }
    if (w.sh_positionTarget != w.sh_position) {
        w.sh_position = w.sh_positionTarget;
        if (TransformHelper* body = model->body.get()) body->PositionFixed(0, w.sh_positionTarget, 0);
    }
}

// The body pitches nose up under acceleration and nose down under braking.
void MotorbikeController::SuspensionRollProcess() {
    ProcessVariable& w = *v;
    const float diff = followSpeed.diff;
    // The angle is proportional to the change of followSpeed and capped. With a maximum of 4 and a
    // damping of 2, a change of 1 pitches the body by 2 degrees, and 2 or more by the full 4.
    // Negative angles raise the nose.
    if (diff > 0) w.sr_angleTarget = -std::min(rearSuspensionMaxAngle, rearSuspensionMaxAngle * diff / rearSuspensionDamping);
    else if (diff < 0) w.sr_angleTarget = std::min(-frontSuspensionMaxAngle * diff / frontSuspensionDamping, frontSuspensionMaxAngle);
    else w.sr_angleTarget = 0;
    suspensionAngle = SingleTool::LerpValue(suspensionAngle, w.sr_angleTarget, SUSPENSION_ROLL_FADE * w.deltaTime);
    if (TransformHelper* body = model->body.get()) body->RotateFixed(suspensionAngle, 0, 0);
}

// The muffler shakes faster and wider with the engine.
void MotorbikeController::MufflerProcess() {
    Transform* muffler = model->muffler.get();
    if (!muffler) return;
    ProcessVariable& w = *v;
    w.mf_pingPongRange = MUFFLER_WAVE_AMPLITUDE_BY_RPM * w.m_engineAudioPitch + MUFFLER_WAVE_BASE_AMPLITUDE;
    // Multiplying by the frame time makes this the step of the wave for one frame, so the shake
    // keeps its pace at any frame rate. Both axes share the step but have different ranges.
    w.mf_pingPongFrequency = (w.m_engineAudioPitch * MUFFLER_WAVE_FREQUENCY + MUFFLER_WAVE_BASE_FREQUENCY) * w.deltaTime;
    w.mf_xPingPong.SetRange(w.mf_pingPongRange);
    w.mf_yPingPong.SetRange(MUFFLER_WAVE_AMPLITUDE_X_TO_Y_RATIO * w.mf_pingPongRange);
    w.mf_v = Vector3(w.mf_xPingPong.Update(w.mf_pingPongFrequency), w.mf_yPingPong.Update(w.mf_pingPongFrequency), 0);
    muffler->SetLocalEulerAngles(w.mf_v);
}

// Skid marks follow the brake skid sound: as wide as it is loud, shifted with the lean.
void MotorbikeController::TireSkidProcess() {
    FrontRearTireSkidController* skid = model->frontRearTireSkid.get();
    const ProcessVariable& w = *v;
    if (!skid) return;
    // ts_brake was set by BrakeProcess in this frame, so wheel-spin leaves marks as well as
    // braking. With a wheelie angle the front tyre is off the road, and only the rear one draws.
    if (w.ts_brake > 0) {
        skid->SetBrakeRightOffset(lean.nowRatio * TIRE_BRAKE_SKID_RIGHT_OFFSET);
        skid->SetBrakeWidth(TIRE_BRAKE_SKID_WIDTH * w.ts_brake);
        if (willy.nowRatio != 0) skid->rearTireBrakeSkid.AddSkid();
        else skid->AddBrake();
    } else {
        skid->UnactiveBrake();
    }
}

// The visible model follows the root; only its height and pitch are smoothed.
void MotorbikeController::RenderProcess() {
    Transform* render = model->render.get();
    Transform* root = model->root.get();
    if (!render) return;
    const auto& env = Environment().motorbike;
    const float dt = v->deltaTime;
    Vector3 p = root->position();
    p.y += lean.tireHeightOffset * lean.uNowRatio;
    const float heightBlend = env.rednerPositionFadeTime > 0 ? dt / env.rednerPositionFadeTime : 1.0f;
    // Sideways and forward the model follows exactly, so it cannot lag behind at speed. The height
    // is blended, which hides the small steps of the ground rays; a fade time of 0 turns the
    // blending off.
    render->SetLocalPosition(Vector3(p.x, SingleTool::Lerp(render->localPosition().y, p.y, heightBlend), p.z));
    const float turnBlend = env.renderRotationFadeTime > 0 ? dt / env.renderRotationFadeTime : 1.0f;
    v->pt_renderRotation = QuaternionTool::Lerp(v->pt_renderRotation, root->localRotation(), turnBlend);
    const Vector3 smoothed = v->pt_renderRotation.eulerAngles();
    const Vector3 exact = root->localEulerAngles();
    // Only the pitch is taken from the smoothed rotation, while heading and lean are exact. The
    // wheelie angle is subtracted because a negative pitch raises the nose, and it exists only on
    // the visible model.
    render->SetLocalEulerAngles(Vector3(smoothed.x - willy.nowAngle, exact.y, exact.z));
}

// Turns the place on the track into a sortable position value and a completion share, and reports
// progress for the user's bike.
void MotorbikeController::RaceStateProcess(RoadData& roadData) {
    if (!model || !model->position.front) return;
    roadData.GetData(model->position.front->position(), roadLineIndex, roadLineForwardDirection, roadDistanceFromLine);
    const int d = resultBoard.lap - resultBoard.wrongLap;
    positionValue = roadDistanceFromLine + (static_cast<float>(d) * 1000000.0f + static_cast<float>(roadLineIndex) * 100.0f);
    const GameData::RaceData& race = GamePlaying::instance()->raceData;
    // The share is counted only in the lap whose number equals lapCount; in any other lap it is 0
    // and no progress is reported.
    if (d != race.lapCount) {
        positionPercentage = 0;
        return;
    }
    const float lines = race.level == 1 ? 100.0f : static_cast<float>(roadData.count);
    positionPercentage = lines > 0 ? static_cast<float>(roadLineIndex) / lines : 0.0f;
    if (!user) return;
    const float thresholds[3] = {0.25f, 0.5f, 0.75f};
    // At most one event goes out per call, and the flags keep each from being sent twice. A jump
    // from 0.2 to 0.8 is thus reported over three calls, in order.
    for (int i = 0; i < 3; ++i) {
        if (positionPercentage >= thresholds[i] && !progressTracking[static_cast<std::size_t>(i)]) {
            AppEventTracker::PushEvent_Level_Progress(i + 1, race.level);
            progressTracking[static_cast<std::size_t>(i)] = true;
            break;
        }
    }
}

// ---- routines ----

engine::Routine MotorbikeController::NeutralRPMTurnOffProcess() {
    // Lets the rear tyre spin after a launch with the engine above idle. At idle, or with the
    // engine off, it just ends neutral mode.
    if (!_turnOn || nowRPMRatio <= idleRPMRatio) {
        _neutralRPMEnable = false;
        co_return;
    }
    // The limiter alternates around 1, so a start value taken from its overshoot would end the
    // loop on the next low frame. Higher revs spin longer: 0.6 with a maximum time of 2 lasts 1.2.
    const float begin = std::min(nowRPMRatio, 1.0f);
    v->nrpmto_beginRPMRatio = begin;
    v->nrpmto_timeCount.checkTime = begin * NEUTRAL_RPM_TURN_OFF_TIRE_SLIP_MAX_TIME;
    v->nrpmto_timeCount.Reset();
    // Neutral mode stays on during the spin, so nowRPMRatio follows the throttle. Easing off below
    // the starting value therefore ends the spin early, as does switching the engine off.
    while (_turnOn && nowRPMRatio >= begin && !v->nrpmto_timeCount.Update(CTime::deltaTime())) {
        const TimeCount& timer = v->nrpmto_timeCount;
        const float share = timer.checkTime > 0 ? timer.elapsedTime / timer.checkTime : 1.0f;
        tireSlip = wheelOnGround != 0 ? Environment().motorbike.neutralRPMTurnOffFadeGraph.Evaluate(share)
                                      : 0.0f;
        co_await engine::WaitForNextFrame();
    }
    // Ending neutral mode gives the engine speed back to the gearbox or CVT. The slip must be
    // cleared too, or BrakeProcess would go on skidding and the turning point would stay shifted
    // forward.
    _neutralRPMEnable = false;
    tireSlip = 0;
}

// The surface routines: each ground type's sound, dust and resistance, and their sum with the
// wheel dirt colour, every frame.
engine::Routine MotorbikeController::RoadProcess() {
    // v is used at once, so it must exist before this routine starts. Each of the four child
    // routines looks after one surface and its resistance, and the loop below only adds their
    // results. The curb alone passes a flag resistance; the others pass one that depends on
    // distance.
    ProcessVariable& w = *v;
    w.r_wheelMaterial = model && model->rearWheelDirt ? model->rearWheelDirt->sharedMaterial() : nullptr;
    w.r_wheelColor = WHEEL_DEFAULT_COLOR;
    engine::Ref<ParticleController> none;
    StartCoroutine(RoadDirtProcess(RoadType::NormalDirt, roadNormalDirtAudio, model ? model->roadNormalDirtDust : none,
                                   ROAD_NORMAL_DIRT_WHEEL_BOUNCE, ROAD_NORMAL_DIRT_WHEEL_BOUNCE_POSITION_LIMIT,
                                   ROAD_NORMAL_DIRT_WHEEL_BOUNCE_SPEED, nullptr, &roadNormalDirtResistance));
    StartCoroutine(RoadDirtProcess(RoadType::Curb, roadCurbAudio, none, ROAD_CURB_WHEEL_BOUNCE,
                                   ROAD_CURB_WHEEL_BOUNCE_POSITION_LIMIT, ROAD_CURB_WHEEL_BOUNCE_SPEED,
                                   &roadCurbResistance, nullptr));
    StartCoroutine(RoadDirtProcess(RoadType::Dirt, roadDirtAudio, model ? model->roadDirtDust : none,
                                   ROAD_DIRT_WHEEL_BOUNCE, ROAD_DIRT_WHEEL_BOUNCE_POSITION_LIMIT,
                                   ROAD_DIRT_WHEEL_BOUNCE_SPEED, nullptr, &roadDirtResistance));
    StartCoroutine(RoadDirtProcess(RoadType::Grass, roadGrassAudio, model ? model->roadGrassDust : none,
                                   ROAD_GRASS_WHEEL_BOUNCE, ROAD_GRASS_WHEEL_BOUNCE_POSITION_LIMIT,
                                   ROAD_GRASS_WHEEL_BOUNCE_SPEED, nullptr, &roadGrassResistance));
    for (;;) {
        // The sum without the curb is kept apart because it stands for loose ground: it mutes the
        // skids and widens the tail swing, which a curb must not do.
        w.r_roadResistanceSubRoadCurb =
            roadNormalDirtResistance.resistance + roadDirtResistance.resistance + roadGrassResistance.resistance;
        FlagResistance& sum = w.r_roadResistance;
        sum.resistance = w.r_roadResistanceSubRoadCurb + roadCurbResistance.resistance;
        // Without the reset the offsets would pile up from frame to frame.
        sum.ResetOffsets();
        sum.AddOffsets(roadNormalDirtResistance);
        sum.AddOffsets(roadCurbResistance);
        sum.AddOffsets(roadDirtResistance);
        sum.AddOffsets(roadGrassResistance);
        w.r_wheelColorTarget = ROAD_NORMAL_DIRT_RESISTANCE_WHEEL_COLOR * roadNormalDirtResistance.resistance +
                               ROAD_DIRT_RESISTANCE_WHEEL_COLOR * roadDirtResistance.resistance +
                               ROAD_GRASS_RESISTANCE_WHEEL_COLOR * roadGrassResistance.resistance;
        const engine::Color d = w.r_wheelColorTarget - w.r_wheelColor;
        // The material is written only when the colour has visibly changed, so a bike on clean
        // road costs no update.
        if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a >= 1e-10f) {
            w.r_wheelColor = w.r_wheelColorTarget;
            if (w.r_wheelMaterial) w.r_wheelMaterial->SetColor(w.r_wheelColor);
        }
        co_await engine::WaitForNextFrame();
    }
}

// Runs one surface for as long as the bike exists, switching between off and on. The wheel
// position, bounce sign and timer in v are shared by the four routines; this works because
// entering one surface makes the routine of the former one switch off.
engine::Routine MotorbikeController::RoadDirtProcess(RoadType surface, Audio& audio, engine::Ref<ParticleController> particle,
                                                     float wheelBounce, float wheelBouncePositionLimit,
                                                     float wheelBounceSpeed, FlagResistance* flagResistance,
                                                     RoadDistanceResistance* roadDistanceResistance) {
    // Off the surface the effect wears off: the curb at once, the others over the distance driven
    // with the wheels turning.
    auto decay = [&] {
        if (flagResistance && flagResistance->resistance > 0) flagResistance->Reset();
        if (roadDistanceResistance && roadDistanceResistance->resistance > 0)
            roadDistanceResistance->Update(speed, v->m_tireLockElse, true);
    };
    bool on = false;
    for (;;) {
        if (!v || !model) {
            co_await engine::WaitForNextFrame();
            continue;
        }
        ProcessVariable& w = *v;
        if (!on) {
            if (road != surface) {
                decay();
                co_await engine::WaitForNextFrame();
                continue;
            }
            ++roadDirtEnterCount;
            audio.Play(model->audioListener.get(), 1);
            w.r_timeCount.Reset();
            on = true;
        } else if (road != RoadType::None && road != surface) {
            // Only another real surface ends the effect. None does not, so a short hop over dirt
            // does not cut and restart the sound.
            audio.Stop();
            if (ParticleController* p = particle.get()) p->SetQuantity(0);
            w.r_wheelPosition = 0;
            decay();
            on = false;
            co_await engine::WaitForNextFrame();
            continue;
        }
        // On this surface, or airborne after it: the effect goes on.
        w.r_volume = std::min(speed.uNow / ROAD_AUDIO_FADE_OUT_SPEED, 1.0f);
        audio.SetVolume(w.r_volume);
        w.r_particle = std::min(speed.uNow / ROAD_EFFECT_FADE_OUT_SPEED, 1.0f);
        if (ParticleController* p = particle.get()) p->SetQuantity(w.r_particle);
        // The bounce grows with speed up to its limit: speed 60 over a wheelBounce of 1000 gives
        // 0.06, cut to a limit of 0.05. SuspensionHeightProcess adds it to the wheel height, and
        // r_sign turns it up or down.
        w.r_wheelPosition = std::min(speed.uNow / wheelBounce, wheelBouncePositionLimit) * w.r_sign;
        if (speed.uNow > 0) {
            // The faster the bike, the sooner the bounce flips: a wheelBounceSpeed of 5 gives 0.1
            // at speed 50. At speed 4 it would be 1.25, and from 1 upwards the wheel does not flip
            // at all. The outer test keeps the speed from being a zero divisor.
            w.r_timeCount.checkTime = wheelBounceSpeed / speed.uNow;
            if (w.r_timeCount.checkTime < 1 && w.r_timeCount.Update(w.deltaTime)) w.r_sign = -w.r_sign;
        }
        // The flag resistance is at its full value from the first frame, while the distance
        // resistance changes with the way driven. Here it is updated with a wheel share of 1, so a
        // locked wheel makes no difference while on the surface.
        if (flagResistance) {
            flagResistance->resistance = 1;
            flagResistance->SetOffsets(1);
        }
        if (roadDistanceResistance) roadDistanceResistance->Update(speed, 1, false);
        co_await engine::WaitForNextFrame();
    }
}
