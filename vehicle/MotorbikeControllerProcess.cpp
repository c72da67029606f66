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
#include "vehicle/MotorbikeModel.h"

#include <algorithm>
#include <cmath>

using engine::Transform;
using engine::Vector3;

void MotorbikeController::Process() {
    MotorbikeModel* m = model.get();
    if (!m) return;
    engine::Rigidbody* body = m->rigidbody.get();
    if (!body) return;
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    if (!v) return;
    Transform* root = m->root.get();
    if (!root) return;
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

void MotorbikeController::ForceProcess() {
    accelerationForce = 0;
    reverseForce = 0;
    if (!accelerationBrakeHandleEnable) return;
    if (_turnOn && (wheelOnGround & 2) && fuelInjection > 0)
        accelerationForce = TotalTorque(speed.now) * fuelInjection * clutch;
    if (_reverse && wheelOnGround != 0) reverseForce = reverseTorque;
}

// Brake lights are effects of the race model; a model without them shows none.
void MotorbikeController::BrakeLightProcess() {}

void MotorbikeController::BrakeProcess() {
    brakeForce = 0;
    tireLock = 0;
    float skid = tireSlip > 0 ? tireSlip : 0.0f;
    if (accelerationBrakeHandleEnable && brakeOilPressure > 0) {
        float f = TotalBrakeTorque(speed.uNow) * brakeOilPressure;
        switch (wheelOnGround) {
            case 0: f = 0; break;
            case 2: f *= rearBrakePerformanceRatio; break;
            case 1: f *= frontBrakePerformanceRatio; break;
            default: break;
        }
        const float b = v->r_roadResistance.brakeResistanceOffset;
        brakeForce = b > 1 ? 0.0f : f * (1 - b);
        v->m_tireLock = brakeOilPressure - tireLockBrakeOilPressure;
        tireLock = v->m_tireLock < 0 ? 0.0f : v->m_tireLock / tireLockBrakeOilPressureElse;
        if (tireSlip <= 0) {
            if (v->r_roadResistanceSubRoadCurb > 0) skid = 0;
            else skid = wheelOnGround != 0 && speed.uNow != 0 ? tireLock : 0.0f;
        }
    }
    tireBrakeSkidAudio.SetVolume(skid);
    v->m_tireLockElse = 1 - tireLock;
}

// Steering input, cornering limit, lean and the effective steering angle: the lateral model.
void MotorbikeController::HandleProcess() {}
void MotorbikeController::CurveLimitProcess() {}
void MotorbikeController::LeanProcess() {}
void MotorbikeController::CurveProcess() {}

void MotorbikeController::ResistanceProcess() {
    // The reverse drive is a creep at its own small force, as small as the least rolling
    // resistance: resisted, it would never move the bike. It is taken as the net force.
    if (speed.uNow == 0 || reverseForce > 0) {
        moveResistanceForce = angleMoveResistanceForce = curveMoveResistanceForce = 0;
        return;
    }
    const auto& env = Environment().motorbike;
    const auto& sum = v->r_roadResistance;
    moveResistanceForce = std::max(speed.uNow * (env.moveResistance + sum.moveResistanceOffset), env.moveResistanceMinForce);
    const float pitch = SingleTool::To180Angle(model->root->eulerAngles().x);
    const float a = std::clamp(pitch / -90.0f, -1.0f, 1.0f);
    angleMoveResistanceForce = a * speed.uNow * env.angleMoveResistance;
    curveMoveResistanceForce = handle.uNow * speed.uNow * (curveMoveResistance + sum.curveMoveResistanceOffset);
}

void MotorbikeController::SpeedProcess() {
    const float dt = v->deltaTime;
    float s = speed.now + (accelerationForce - reverseForce) * dt;
    if (s < reverseTopSpeed) s = reverseTopSpeed;
    totalMoveResistanceForce = moveResistanceForce + angleMoveResistanceForce + curveMoveResistanceForce;
    const float d = (totalMoveResistanceForce + brakeForce) * dt;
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

void MotorbikeController::GearProcess() {
    ProcessVariable& w = *v;
    const std::vector<float>& t = w.m_changeGearSpeeds;
    w.m_changeGear = false;
    if (speed.int_isDiff) {
        for (int j = w.m_changeGearSpeedsLastIndex; j >= 0; --j) {
            if (speed.now < t[static_cast<std::size_t>(j)]) continue;
            const int n = j + 1;
            w.m_newGearPosition = n;
            if (gearPosition <= n) gearPosition = n;
            else if (speed.now <= t[static_cast<std::size_t>(n)] - downGearSpeedGap) gearPosition = n;
            break;
        }
    }
    if (gearPosition != w.m_gearPosition) {
        clutch = 1;
        w.m_clutch = true;
        w.m_changeGear = true;
        w.m_DiffGearPosition = gearPosition - w.m_gearPosition;
        w.m_gearPosition = gearPosition;
    }
    if (w.m_clutch) {
        clutch -= v->deltaTime / CHANGE_GEAR_CLUTCH_TIME;
        if (clutch <= CHANGE_GEAR_CLUTCH_RATIO) {
            clutch = 1;
            w.m_clutch = false;
        }
    }
}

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
        const float share = w.m_topSpeed > 0 ? speed.now / w.m_topSpeed : 1.0f;
        const float r = 1 - share;
        w.m_reverseSpeedRatio = r;
        w.m_CVTTopSpinTime = CVT_TOP_SPIN_TIME * r;
        w.m_CVTFadeSpinTime = CVT_FADE_SPIN_TIME * r;
        w.m_CVTSpinTargetRatio = std::min(CVT_SPIN_RATIO * r, 1.0f);
    }
    if (w.m_CVTSpin) {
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
    w.m_CVTSpinRatio = SingleTool::Lerp(w.m_CVTSpinRatio, w.m_CVTSpinTargetRatio, dt / 0.1f);
}

// The engine speed of the six-gear box. A gear span of 0 or less (a first threshold of 0, or a top
// speed lowered to the last threshold or below it) reads as the top of the gear.
float MotorbikeController::GearboxRPMRatio() const {
    const ProcessVariable& w = *v;
    if (gearPosition <= 1) {
        const float upper = w.m_changeGearSpeeds.size() > 1 ? w.m_changeGearSpeeds[1] : w.m_topSpeed;
        return idleRPMRatio + (upper > 0 ? speed.now / upper : 1.0f) * idleRPMRatioElse;
    }
    const float span = w.m_checkChangeGearSpeed - w.m_beforeChangeGearSpeed;
    const float share = span > 0 ? (speed.now - w.m_beforeChangeGearSpeed) / span : 1.0f;
    return begin2ToNGearRPMRatio + share * begin2ToNGearRPMRatioElse;
}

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
            const float h = fuelInjection * w.m_CVTSpinRatio;
            w.m_CVTSpinFuelInjectionRatio = h;
            const float share = w.m_topSpeed > 0 ? speed.now / w.m_topSpeed : 1.0f;
            rpm = idleRPMRatio + h * idleRPMRatioElse + (1 - h) * idleRPMRatioElse * share;
            limiter = true;
        }
    } else if (speed.now > 0) {
        const int last = w.m_changeGearSpeedsLastIndex;
        const int g = std::clamp(gearPosition, 1, last + 1);
        w.m_beforeChangeGearSpeed = w.m_changeGearSpeeds[static_cast<std::size_t>(g - 1)];
        w.m_checkChangeGearSpeed = g <= last ? w.m_changeGearSpeeds[static_cast<std::size_t>(g)] : w.m_topSpeed;
        rpm = GearboxRPMRatio();
        limiter = g > last;
    }
    if (limiter && rpm >= 1) {
        w.m_overRPM = !w.m_overRPM;
        rpm = w.m_overRPM ? OVER_RPM_RATIO : 1.0f;
    } else if (rpm < 1) {
        w.m_overRPM = false;
    }
    // A pending down-shift leaves the speed below its gear's lower threshold; the engine speed still
    // reads within its range.
    nowRPMRatio = std::clamp(rpm, 0.0f, OVER_RPM_RATIO);

    if (w.m_changeGear) {
        engine::Transform* anchor = model->audioListener.get();
        if (w.m_DiffGearPosition < 0) gearDownAudio.Play(anchor, 1);
        else if (w.m_gearUpRandomCheck.Check()) gearUpAudio.Play(anchor, 1);
        BackfireProcess();
    }
}

// Exhaust flames are effects of the race model; the chance is drawn on every gear change, and
// the sound plays only with a flame to show.
void MotorbikeController::BackfireProcess() { v->bf_activateRandomCheck.Check(); }

void MotorbikeController::EngineAudioProcess() {
    if (!_turnOn) return;
    ProcessVariable& w = *v;
    const float target = wheelOnGround != 0 ? 1.0f : 0.0f;
    w.m_engineAudioRatio = SingleTool::LerpValue(w.m_engineAudioRatio, target, w.deltaTime / ENGINE_AUDIO_RATIO_FADE_TIME);
    const float r = w.m_engineAudioRatio;
    const float p = r * (ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_GROUND * nowRPMRatio +
                         ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_GROUND * fuelInjection) +
                    (1 - r) * (ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_FLY * fuelInjection +
                               ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_FLY * nowRPMRatio);
    w.m_engineAudioPitch = p;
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
    tireCurveSkidAudio.SetVolume(0);
}

void MotorbikeController::TranslateProcess() {
    if (speed.now == 0) return;
    ProcessVariable& w = *v;
    Transform* root = model->root.get();
    const float width = wheelBase * std::tan((90.0f - curve.uNowAngle) * 0.017453292f);
    w.m_curvePivotPointWidth = width;
    if (curve.uNowAngle == 0 || width < 0 || width >= CURVE_PIVOT_POINT_MAX_WIDTH) {
        root->Translate(translateForward * speed.now_mms, engine::Space::World);
    } else {
        w.m_curvePivotPointWidth = width * handle.sign;
        w.m_speedToCurvePivotPointAngle = 57.29578f / w.m_curvePivotPointWidth;
        const Vector3 right = Vector3::Cross(w.m_translateUpTarget, translateForward).normalized();
        w.m_groud_right = right;
        w.m_curvePivotAxis = Vector3::Cross(translateForward, right).normalized();
        w.m_tireSlip = tireSlip + w.r_roadResistanceSubRoadCurb;
        Vector3 base = root->position();
        if (w.m_tireSlip > 0) base = Vector3::Lerp(base, model->position.frontWheelBottom->position(), w.m_tireSlip);
        w.m_curvePivotPoint = base + right * w.m_curvePivotPointWidth;
        root->RotateAround(w.m_curvePivotPoint, w.m_curvePivotAxis, w.m_speedToCurvePivotPointAngle * speed.now_mms);
        const float skid = wheelOnGround != 0 && w.r_roadResistanceSubRoadCurb == 0
                               ? curve.uLosingAngle / handle.maxAngle
                               : 0.0f;
        tireCurveSkidAudio.SetVolume(skid);
    }
    mileage = std::min(mileage + speed.now_mms, MILEAGE_MAX);
}

// ---- ground ----

void MotorbikeController::GroundProcess() {
    GroundRayProcess();
    GravityProcess();
    GroundFrameProcess();
    GroundPlacementProcess();
}

void MotorbikeController::GroundRayProcess() {
    const GameEnvironment* env = &Environment();
    ProcessVariable& w = *v;
    auto cast = [&](Vector3Raycast& ray, Vector3 now) {
        const float previousY = ray.now.y;
        ray.now = now;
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
        case 0:
            wheelOnGround = 0;
            for (Vector3Raycast* ray : {&front, &rear}) {
                ray->hit.normal = Vector3::up();
                ray->hit.point = Vector3(ray->now.x, ray->now.y - env->shadowDepth, ray->now.z);
            }
            break;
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

// Gravity, falling and the landing pitch: the airborne model.
void MotorbikeController::GravityProcess() {}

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
    g.y = (front.point - rear.point).normalized().y;
    w.g_forward = g.normalized();
    Vector3 flatRight = root->right();
    flatRight.y = 0;
    w.g_right_y_zero = flatRight.normalized();
    w.g_right = Vector3::Cross(w.m_translateUpTarget, w.g_forward);
    const float lengths = w.g_right_y_zero.magnitude() * w.g_right.magnitude();
    float angle = 0;
    if (lengths >= 1e-15f)
        angle = std::acos(std::clamp(Vector3::Dot(w.g_right_y_zero, w.g_right) / lengths, -1.0f, 1.0f)) * 57.29578f;
    w.g_zAngle = w.g_right.y > 0 ? angle : -angle;
    w.g_shadowDepth = rear.point.y + env->shadowHeight;
    w.g_shadowForward = w.g_forward;
    w.g_shadowZAngle = w.g_zAngle;
}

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
            root->SetForward(w.g_forward);
            w.g_hitLayer = layerOf(front.hit);
            break;
    }
    road = w.g_hitLayer >= 11 && w.g_hitLayer <= 15 ? static_cast<RoadType>(w.g_hitLayer - 10) : RoadType::None;
}

// ---- forward ----

// The forward probe: finish lines and road limits.
void MotorbikeController::ForwardProcess() {}

// ---- post ----

void MotorbikeController::PostProcess() {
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

// Pitch clamp and lean roll, wheel spin, fork and bars, shadow, suspension, muffler and skid
// marks: the visual and suspension parts.
void MotorbikeController::RootPoseProcess() {}
void MotorbikeController::WheelProcess() {}
void MotorbikeController::ForkProcess() {}
void MotorbikeController::ShadowProcess() {}
void MotorbikeController::SuspensionHeightProcess() {}
void MotorbikeController::SuspensionRollProcess() {}
void MotorbikeController::MufflerProcess() {}
void MotorbikeController::TireSkidProcess() {}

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
    render->SetLocalPosition(Vector3(p.x, SingleTool::Lerp(render->localPosition().y, p.y, heightBlend), p.z));
    const float turnBlend = env.renderRotationFadeTime > 0 ? dt / env.renderRotationFadeTime : 1.0f;
    v->pt_renderRotation = QuaternionTool::Lerp(v->pt_renderRotation, root->localRotation(), turnBlend);
    const Vector3 smoothed = v->pt_renderRotation.eulerAngles();
    const Vector3 exact = root->localEulerAngles();
    render->SetLocalEulerAngles(Vector3(smoothed.x - willy.nowAngle, exact.y, exact.z));
}

void MotorbikeController::RaceStateProcess(RoadData& roadData) {
    if (!model || !model->position.front) return;
    roadData.GetData(model->position.front->position(), roadLineIndex, roadLineForwardDirection, roadDistanceFromLine);
    const int d = resultBoard.lap - resultBoard.wrongLap;
    positionValue = roadDistanceFromLine + (static_cast<float>(d) * 1000000.0f + static_cast<float>(roadLineIndex) * 100.0f);
    const GameData::RaceData& race = GamePlaying::instance()->raceData;
    if (d != race.lapCount) {
        positionPercentage = 0;
        return;
    }
    const float lines = race.level == 1 ? 100.0f : static_cast<float>(roadData.count);
    positionPercentage = lines > 0 ? static_cast<float>(roadLineIndex) / lines : 0.0f;
    if (!user) return;
    const float thresholds[3] = {0.25f, 0.5f, 0.75f};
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
    if (!_turnOn || nowRPMRatio <= idleRPMRatio) {
        _neutralRPMEnable = false;
        co_return;
    }
    const float begin = std::min(nowRPMRatio, 1.0f);
    v->nrpmto_beginRPMRatio = begin;
    v->nrpmto_timeCount.checkTime = begin * NEUTRAL_RPM_TURN_OFF_TIRE_SLIP_MAX_TIME;
    v->nrpmto_timeCount.Reset();
    while (_turnOn && nowRPMRatio >= begin && !v->nrpmto_timeCount.Update(CTime::deltaTime())) {
        const TimeCount& timer = v->nrpmto_timeCount;
        const float share = timer.checkTime > 0 ? timer.elapsedTime / timer.checkTime : 1.0f;
        tireSlip = wheelOnGround != 0 ? Environment().motorbike.neutralRPMTurnOffFadeGraph.Evaluate(share)
                                      : 0.0f;
        co_await engine::WaitForNextFrame();
    }
    _neutralRPMEnable = false;
    tireSlip = 0;
}

// The surface routines: sounds, dust, wheel dirt and the resistance of each ground type.
engine::Routine MotorbikeController::RoadProcess() { co_return; }
