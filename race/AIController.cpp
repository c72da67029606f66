/*
 * Turns the state of the track and the other bikes into two inputs, throttle/brake and steering,
 * each from -1 to 1. Initialize prepares the rider and starts two coroutines, one revving the
 * engine until the ready flag is set and one easing the steering in. From then on LateUpdate takes
 * a snapshot of the bike each frame and runs the follow, throttle and steering steps in that order
 * on shared member state. The throttle step picks the side-step that the steering step uses, while
 * the angles the steering step measures reach the speed logic a frame later.
 */
#include "race/AIController.h"

#include "data/GameEnvironment.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Random.h"
#include "foundation/CTime.h"
#include "foundation/SingleTool.h"
#include "foundation/Vector3Tool.h"
#include "race/AISystemUpdater.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>
#include <cmath>

using engine::Transform;
using engine::Vector3;

namespace {

// Drops the height, so distances and angles are measured on the ground plane and slopes do not
// count.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

RoadData* Track() {
    InGameManager* manager = InGameManager::instance();
    return manager ? manager->roadData.get() : nullptr;
}

// Without a game environment this is 0, which also shrinks the forward rays to no length.
float BrakingDistance(float from, float to, float brakeTorque) {
    const GameEnvironment* env = GameEnvironment::instance();
    return env ? env->GetBrakingDistance(from, to, brakeTorque) : 0.0f;
}

// Turns the ratio into absolute offsets from this bike's own stats: a ratio of 0.1 on a torque of
// 200 gives 20. The top speed offset is set to 0, so the band works through torque, curve
// resistance and brake torque.
void DeriveOffsets(AIController::FollowData& f, MotorbikeController& bike, const char* which) {
    // Written as a negation so that NaN is replaced too; FollowProcess divides by this distance.
    if (!(f.distance > 0)) {
        engine::Debug::LogWarningFormat("[AIController] follow distance {} ({}) is not positive; {} m is used",
                                        f.distance, which, AIController::DEFAULT_FOLLOW_DISTANCE);
        f.distance = AIController::DEFAULT_FOLLOW_DISTANCE;
    }
    f.topSpeedOffset = 0;
    f.torqueOffset = bike.TotalTorque(0) * f.offsetRatio;
    f.curveResistanceOffset = bike.totalCurveResistance() * f.offsetRatio;
    f.brakeTorqueOffset = bike.TotalBrakeTorque(0) * f.offsetRatio;
}

// Falls back from the body centre to the model root, then to the origin, so callers get a point
// even from a half-built bike.
Vector3 BodyCentre(MotorbikeController& bike) {
    MotorbikeModel* m = bike.model.get();
    if (!m) return Vector3::zero();
    if (Transform* c = m->position.bodyBoxColiderCenter.get()) return c->position();
    return m->root ? m->root->position() : Vector3::zero();
}

Vector3 Bottom(MotorbikeController& bike) {
    MotorbikeModel* m = bike.model.get();
    if (!m) return Vector3::zero();
    if (Transform* b = m->position.bottom.get()) return b->position();
    return m->root ? m->root->position() : Vector3::zero();
}

Transform* RootOf(MotorbikeController* bike) {
    return bike && bike->model ? bike->model->root.get() : nullptr;
}

}  // namespace

// Sets the rider up for a bike and a grid slot. The ready flag is cleared first and not set again
// here, so LateUpdate stays idle until it is raised elsewhere. With no bike nothing else is
// touched.
void AIController::Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) {
    ready = false;
    if (!motorbike) {
        engine::Debug::LogWarning("[AIController] no bike to drive");
        return;
    }
    DeriveOffsets(followFrontData, *motorbike, "front");
    DeriveOffsets(followBackwardData, *motorbike, "backward");
    // The steering divides the angle by it: 0 would steer by infinity (NaN straight ahead).
    if (!(drivingPointAngleToHandleAngle > 0) || !std::isfinite(drivingPointAngleToHandleAngle)) {
        engine::Debug::LogWarningFormat("[AIController] drivingPointAngleToHandleAngle {} is not a positive number; {} is used",
                                        drivingPointAngleToHandleAngle, DEFAULT_DRIVING_POINT_ANGLE_TO_HANDLE_ANGLE);
        drivingPointAngleToHandleAngle = DEFAULT_DRIVING_POINT_ANGLE_TO_HANDLE_ANGLE;
    }

    _motorbike = motorbike;
    _topSpeed = motorbike->speed.totalTop();
    // Needs _motorbike and _topSpeed from the lines above: the function reads both.
    _cornerTopSpeed = cornerTopSpeed();
    _raycastMaxDistance = BrakingDistance(_topSpeed, 0, motorbike->TotalBrakeTorque(_topSpeed));

    _acceleratorBrake = 0;
    _handle = 0;
    // Takes over the input the bike already has, so the first driven frame fades from there and
    // does not jump. The brake becomes the negative half of the same axis.
    if (motorbike->accelerator() > 0) _AIAcceleratorBrake = motorbike->accelerator();
    else if (motorbike->brake() > 0) _AIAcceleratorBrake = -motorbike->brake();
    else _AIAcceleratorBrake = 0;

    RoadData* road = Track();
    const int lanes = road ? std::max(1, road->drivingsLength) : 1;
    _changeDriving = false;
    _drivingUpdateTimeRandomBox.UpdatePreset();
    _drivingUpdateTime = _drivingUpdateTimeRandomBox.random();
    _drivingUpdateTimeCount = 0;
    _drivingIndexRandomBox = intRandomBox(0, lanes, 2);
    // Odd slots start on the left pair of lanes, even ones on the right pair.
    const int first = motorbikePositionIndex % 2 != 0 ? 0 : 1;
    // The cap keeps the lane on the track: with a single lane, the result is 0 whatever was drawn.
    _drivingIndex = std::min(engine::Random::Range(first, first + 2), lanes - 1);

    if (MotorbikeModel* model = motorbike->model.get()) model->_AIController = this;
    // A second set-up must not leave the earlier loops running beside the new ones, both writing
    // the throttle.
    StopAllCoroutines();
    StartCoroutine(StartDirectProcess());
    StartCoroutine(EnableHandleDrivingProcess());

    // Computer bikes get the balancer; the player's bike on automatic driving and the creative build
    // do not.
    InGameManager* manager = InGameManager::instance();
    const bool playersBike = manager && manager->userLink && manager->userLink->motorbike.get() == motorbike;
    const VeskManager* vesk = VeskManager::Instance.get();
    if (!playersBike && !(vesk && vesk->BUILD_CREATIVE_VERSION)) {
        // Reuses the updater of an earlier set-up, so the object does not collect several.
        AISystemUpdater* updater = gameObject()->GetComponent<AISystemUpdater>();
        if (!updater) updater = gameObject()->AddComponent<AISystemUpdater>();
        updater->SetController(this);
        updater->StartCoroutine(updater->Init(motorbike));
        updater->LoadData(motorbikePositionIndex);
    }
}

// Listeners hear of changes only; repeating the current value raises no event.
void AIController::acceleratorBrake(float value) {
    if (value == _acceleratorBrake) return;
    _acceleratorBrake = value;
    onInput.Invoke(InputCode::AcceleratorBrake, value);
}

void AIController::handle(float value) {
    if (value == _handle) return;
    _handle = value;
    onInput.Invoke(InputCode::Handle, value);
}

float AIController::cornerTopSpeed() const {
    // Bends either way slow the rider: the angle's size counts, not its side.
    const float angle = std::fabs(_drivingPointAngle);
    MotorbikeController* bike = _motorbike.get();
    RoadData* road = Track();
    // The wider the angle to the driving point, the lower the speed, by its cosine. With a curve
    // resistance of 1000, a road width of 10, the ratio 2.42 and no offset, 60 degrees gives 1000
    // * 0.5 * 2.42 * 10 / 500 = 24.2.
    if (angle > FLT_MIN && bike && road)
        return cornerTopSpeedOffset + bike->maxCurveResistance() * std::cos(angle * 0.017453292f) *
                                          cornerTopSpeedRatio * road->width / CURVE_CONFIG_VALUE;
    return _topSpeed;
}

// Revs on the grid: up to full, a short hold, down to a random level, off, and again. The flag is
// tested after every wait, because by then LateUpdate may own the throttle and a further write
// here would fight it.
engine::Routine AIController::StartDirectProcess() {
    floatRandomBox holdTimes(0.01f, 0.1f, 10);
    floatRandomBox drops(0.1f, 0.9f, 10);
    constexpr float deadZone = 0.05f;
    while (true) {
        // At 60 frames a second a step covers about 0.83 of the gap, so from 0 the throttle reads
        // 0.83, then 0.97, and the loop ends.
        while (_acceleratorBrake < 0.95f) {
            acceleratorBrake(SingleTool::Lerp(_acceleratorBrake, 1, CTime::deltaTime() / 0.02f));
            co_await engine::WaitForNextFrame();
            if (ready) co_return;
        }
        acceleratorBrake(1);
        co_await engine::WaitForSeconds(holdTimes.random());
        if (ready) co_return;
        const float level = drops.random();
        // The easing only creeps up on the level and would hardly reach it, so coming within the
        // dead zone counts as arrived.
        while (_acceleratorBrake > level + deadZone) {
            acceleratorBrake(SingleTool::Lerp(_acceleratorBrake, level, CTime::deltaTime() / 0.1f));
            co_await engine::WaitForNextFrame();
            if (ready) co_return;
        }
        acceleratorBrake(0);
        co_await engine::WaitForNextFrame();
        if (ready) co_return;
    }
}

// Lets the steering grow with the distance ridden: after 25 m a quarter of the computed angle is
// applied, from 100 m all of it. The loop ends there, or when the bike is gone.
engine::Routine AIController::EnableHandleDrivingProcess() {
    while (true) {
        MotorbikeController* bike = _motorbike.get();
        if (!bike) co_return;
        if (bike->mileage >= ENABLE_HANDLE_DISTANCE) {
            _enableHandleRatio = 1;
            co_return;
        }
        _enableHandleRatio = bike->mileage / ENABLE_HANDLE_DISTANCE;
        co_await engine::WaitForNextFrame();
    }
}

void AIController::LateUpdate() {
    if (!ready) return;
    MotorbikeController* bike = _motorbike.get();
    if (!bike || !bike->model || !bike->model->root) return;
    _deltaTime = CTime::deltaTime();

    // The floor keeps the look-ahead ray, which is sized from this speed, long enough for a slow
    // bike as well.
    _topSpeed = std::max(181.0f, bike->speed.totalTop());
    // Uses the driving point angle of the previous frame, since HandleProcess renews it only at
    // the end of this one.
    _cornerTopSpeed = cornerTopSpeed();
    _raycastMaxDistance = BrakingDistance(_topSpeed, 0, bike->TotalBrakeTorque(_topSpeed));

    Transform* root = bike->model->root.get();
    _position = root->localPosition();
    _forward = root->forward();
    _position_y_zero = Flat(_position);
    _forward_y_zero = Flat(_forward).normalized();
    _bodyBoxColiderPosition = BodyCentre(*bike);
    _totalBrakeTorque = bike->TotalBrakeTorque(bike->speed.now);

    // The three steps use the bike without testing it again and read the snapshot taken above, so
    // they must be called from here, after the checks.
    FollowProcess();
    AcceleratorBrakeProcess();
    HandleProcess();
}

// The rubber band. Ahead of the player the help fades with the gap: at 25 m of a 100 m front
// distance, 0.75 of the front offsets remain. Behind, the front offsets stay whole and a growing
// share of the backward ones is added: 50 m of 200 m adds a quarter. Both sides give the plain
// front offsets at no gap, so overtaking causes no jump.
void AIController::FollowProcess() {
    MotorbikeController* bike = _motorbike.get();
    InGameManager* manager = InGameManager::instance();
    LinkController* user = manager ? manager->userLink.get() : nullptr;
    MotorbikeController* player = user ? user->motorbike.get() : nullptr;
    if (!player || player == bike || user->AI || !player->model || !player->model->root) {
        // Cleared rather than left alone, or the bike would keep the last help it got when there
        // is no longer a player to measure against.
        bike->speed.topOffset2 = 0;
        bike->torqueOffset2 = 0;
        bike->curveResistanceOffset2 = 0;
        bike->brakeTorqueOffset2 = 0;
        return;
    }
    _userPosition_y_zero = Flat(player->model->root->localPosition());
    const float d = (_position_y_zero - _userPosition_y_zero).magnitude();
    const FollowData& front = followFrontData;
    const FollowData& back = followBackwardData;
    float ratio;
    if (bike->positionValue >= player->positionValue) {
        ratio = 1 - std::min(1.0f, d / front.distance);
        bike->speed.topOffset2 = ratio * front.topSpeedOffset;
        bike->torqueOffset2 = ratio * front.torqueOffset;
        bike->curveResistanceOffset2 = ratio * front.curveResistanceOffset;
        bike->brakeTorqueOffset2 = ratio * front.brakeTorqueOffset;
    } else {
        ratio = std::min(1.0f, d / back.distance);
        bike->speed.topOffset2 = front.topSpeedOffset + ratio * back.topSpeedOffset;
        bike->torqueOffset2 = front.torqueOffset + ratio * back.torqueOffset;
        bike->curveResistanceOffset2 = front.curveResistanceOffset + ratio * back.curveResistanceOffset;
        bike->brakeTorqueOffset2 = front.brakeTorqueOffset + ratio * back.brakeTorqueOffset;
    }
    _distanceFromUser = d;
    // The ratio means different things by side: it falls with the gap when ahead and rises with it
    // when behind.
    _distanceRatioFromUser = ratio;
}

// Stops exactly at the target and never swings past it: from 0.9 towards 1 with a step of 0.2 the
// result is 1.
void AIController::MoveAcceleratorBrake(float target, float step) {
    if (_AIAcceleratorBrake < target) _AIAcceleratorBrake = std::min(target, _AIAcceleratorBrake + step);
    else _AIAcceleratorBrake = std::max(target, _AIAcceleratorBrake - step);
}

// Works out the room left before the road edge, then the bike to avoid, then the side-step, and
// last the throttle, which weighs the first two.
void AIController::AcceleratorBrakeProcess() {
    MotorbikeController* bike = _motorbike.get();
    InGameManager* manager = InGameManager::instance();
    RoadData* road = Track();
    const float halfWidth = road ? road->halfWidth : 0.0f;
    const float dt = _deltaTime;
    const float now = bike->speed.now;

    // The road edge ahead, within the distance it takes to stop from the top speed.
    _roadLineRaycast.before = _bodyBoxColiderPosition;
    _roadLineRaycast.now = _bodyBoxColiderPosition + _forward_y_zero * _raycastMaxDistance;
    _roadLineRaycast.Calculate();
    float spare = 0;
    if (_roadLineRaycast.Raycast(raycastRoadLineLayerMask, engine::QueryTriggerInteraction::Ignore)) {
        const engine::RaycastHit& hit = _roadLineRaycast.hit;
        if (hit.distance >= ROAD_LINE_SKIP_DISTANCE) {
            // 180 for a wall met head-on, 90 for one grazed: the braking margin doubles head-on.
            const float a = Vector3::Angle(hit.normal, _forward_y_zero);
            // Negative means too little room. With a hit at 60 m, 30 m of braking and a half width
            // of 5, a grazed wall leaves 60 - (30 + 5) = 25, while a head-on one leaves 60 - (60 +
            // 5) = -5 and brakes.
            spare = hit.distance - (BrakingDistance(now, _cornerTopSpeed, _totalBrakeTorque) * a / 90 + halfWidth);
        }
    } else if (_drivingWrongAngle > 15) {
        // No edge was hit, but last frame the bike pointed more than 15 degrees off the road's
        // direction, so the room is judged from its road distance instead.
        spare = bike->roadDistanceFromLine - (BrakingDistance(now, MIN_SPEED, _totalBrakeTorque) + halfWidth);
    }
    _roadLineOverBrakingDistance = spare;

    // A bike straight ahead: brake when very close, steer round it when near.
    _otherMotorbikeRaycast.before = _roadLineRaycast.before;
    _otherMotorbikeRaycast.now = _roadLineRaycast.now;
    _otherMotorbikeRaycast.Calculate();
    _otherMotorbikeBraking = 0;
    // Zero stands for no bike to go round; the side-step below tests for it.
    _otherMotorbikeDistance = 0;
    if (_otherMotorbikeRaycast.Raycast(raycastMotorbikeLayerMask, engine::QueryTriggerInteraction::Collide)) {
        const engine::RaycastHit& hit = _otherMotorbikeRaycast.hit;
        // Braking needs only the hit itself. The steering target further down also needs the hit
        // to resolve to a racer.
        if (hit.distance <= MOTORBIKE_TO_MOTORBIKE_FRONT_BRAKING_SPACE) _otherMotorbikeBraking = -1;
        LinkController* other = manager && hit.distance <= MOTORBIKE_TO_MOTORBIKE_FRONT_SPACE
                                    ? manager->MotorbikePhysicsRootToLink(hit.transform())
                                    : nullptr;
        if (other && other->motorbike) {
            _otherMotorbikeDistance = hit.distance;
            _otherMotorbikeTarget = BodyCentre(*other->motorbike);
        }
    }

    // The racer touching this bike.
    if (Transform* touched = _otherMotorbikeTriggered.get()) {
        LinkController* other = manager ? manager->MotorbikePhysicsRootToLink(touched) : nullptr;
        MotorbikeController* otherBike = other ? other->motorbike.get() : nullptr;
        if (!otherBike) {
            _otherMotorbikeTriggered.reset();
        } else if (bike->positionValue > otherBike->positionValue) {
            // Ahead of it: it is the one to go round this bike.
            _otherMotorbikeTriggered.reset();
            // The reset above must come first: the other rider refuses this bike as a target for
            // as long as this one still holds it.
            if (AIController* ai = other->AI.get()) ai->OnOtherMotorbikeEnterStay(RootOf(bike));
        } else {
            _otherMotorbikeTempTarget = BodyCentre(*otherBike);
            _otherMotorbikeTempDistance = (_otherMotorbikeTempTarget - _roadLineRaycast.before).magnitude();
            // Contact is remembered until the centres are more than 2.5 m apart, so the side-step
            // does not end the moment the bikes stop touching.
            if (_otherMotorbikeTempDistance > MOTORBIKE_TO_MOTORBIKE_SPACE) {
                _otherMotorbikeTriggered.reset();
            } else if (_otherMotorbikeTempDistance > _otherMotorbikeDistance) {
                _otherMotorbikeDistance = _otherMotorbikeTempDistance;
                _otherMotorbikeTarget = _otherMotorbikeTempTarget;
            }
        }
    }

    // The rider shifts away from the other bike: one on the left moves the driving point 3 + 3 *
    // 0.02 = 3.06 to the right in a 20 ms frame, one on the right as far to the left.
    if (_otherMotorbikeDistance <= 0) _drivingPointRightTarget = 0;
    else if (Vector3Tool::IsLeftZ(_otherMotorbikeTarget, _roadLineRaycast.before, _roadLineRaycast.now))
        _drivingPointRightTarget = DRIVING_POINT_RIGHT_BASE_RANGE.max + DRIVING_POINT_RIGHT_ADD_RANGE.max * dt;
    else
        _drivingPointRightTarget = DRIVING_POINT_RIGHT_BASE_RANGE.min + DRIVING_POINT_RIGHT_ADD_RANGE.min * dt;

    // A bike close in front comes first and fades the brake in; from full throttle to full brake
    // takes two units, so 1 s. A lack of room brakes fully at once, with no fade. Below MIN_SPEED
    // the edge is ignored, so the rider keeps moving and cannot park itself in front of it.
    if (_otherMotorbikeBraking < 0) MoveAcceleratorBrake(-1, dt / BRAKE_FADE_TIME);
    else if (spare >= 0 || now < MIN_SPEED) MoveAcceleratorBrake(1, dt / ACCELERATOR_FADE_TIME);
    else _AIAcceleratorBrake = -1;
    acceleratorBrake(_AIAcceleratorBrake);
}

// Aims at a point ahead on the chosen lane and turns the angle to it into steering. Without a road
// the last steering value stands.
void AIController::HandleProcess() {
    MotorbikeController* bike = _motorbike.get();
    RoadData* road = Track();
    if (!road || road->count <= 0) return;
    const float dt = _deltaTime;

    _drivingUpdateTimeCount += dt;
    // The timer also runs while the steering is still easing in, so a lane change can be due as
    // soon as that ends.
    if (_enableHandleRatio >= 1 && _drivingUpdateTimeCount >= _drivingUpdateTime) {
        _changeDriving = true;
        _changeDrivingTime = _changeDrivingTimeRandomBox.random();
        _changeDrivingRatio = 0;
        _drivingUpdateTimeCount = 0;
        _drivingUpdateTime = _drivingUpdateTimeRandomBox.random();
        // The box was made with the lane count at set-up; the cap holds the draw to the lanes the
        // road has now.
        _drivingIndex = std::min(_drivingIndexRandomBox.random(), std::max(1, road->drivingsLength) - 1);
    }

    // The faster the bike, the further ahead it aims: a speed of 53 looks 10 m ahead, while 10 is
    // raised to the 5 m minimum and 200 is cut to 30.
    _drivingPointPreDistance = DRIVING_POINT_PRE_DISTANCE.Clamp(bike->speed.now / drivingPointPreDistancePerSpeed);
    // The road object is shared by the riders, so each must write its own lane here before asking
    // for a point or direction.
    road->drivingIndex = _drivingIndex;
    _drivingPointRight = SingleTool::Lerp(_drivingPointRight, _drivingPointRightTarget, dt / DRIVING_POINT_RIGHT_FADE_TIME);
    const float ahead = _drivingPointPreDistance + bike->roadDistanceFromLine;
    _drivingPoint = road->GetDrivingPoint(ahead, _drivingPointRight, bike->roadLineIndex);

    const Vector3 toTarget = (Flat(_drivingPoint) - _position_y_zero).normalized();
    _drivingPointAngle = Vector3::SignedAngle(_forward_y_zero, toTarget, Vector3::up());
    // With the ratio at 10, a target 5 degrees off gives half steering; from 10 degrees on, the
    // clamp below holds it at full.
    _drivingPointHandleTarget = _drivingPointAngle / drivingPointAngleToHandleAngle;

    const Vector3 roadForward = Flat(road->GetDrivingForward(ahead, _drivingPointRight, bike->roadLineIndex)).normalized();
    // A missing direction counts as no error, so it cannot trigger the wrong-way braking.
    _drivingWrongAngle = roadForward.sqrMagnitude() > 0 && _forward_y_zero.sqrMagnitude() > 0
                             ? Vector3::Angle(_forward_y_zero, roadForward)
                             : 0.0f;

    if (_changeDriving) {
        // Softens the turn into a new lane. With 0.1 s and 20 ms frames the step is 0.2, so about
        // five frames are smoothed. Each covers a fifth of what is left, and the remaining third
        // or so closes when the smoothing ends.
        const float step = _changeDrivingTime > 0 ? dt / _changeDrivingTime : 1.0f;
        _drivingPointHandle = SingleTool::Lerp(_drivingPointHandle, _drivingPointHandleTarget, step);
        _changeDrivingRatio += step;
        if (_changeDrivingRatio >= 1) _changeDriving = false;
    } else {
        _drivingPointHandle = _drivingPointHandleTarget;
    }
    _drivingPointHandle = std::clamp(_drivingPointHandle, -1.0f, 1.0f);
    handle(_drivingPointHandle * _enableHandleRatio);
}

// Takes a touched bike as the one to go round. The nearest wins, measured between the bikes'
// bottom points; on a tie the one already held stays, and a held one that no longer resolves to a
// racer is replaced.
void AIController::OnOtherMotorbikeEnterStay(Transform* motorbikePhysics) {
    if (!motorbikePhysics || _otherMotorbikeTriggered.get() == motorbikePhysics) return;
    InGameManager* manager = InGameManager::instance();
    LinkController* other = manager ? manager->MotorbikePhysicsRootToLink(motorbikePhysics) : nullptr;
    if (!other || !other->motorbike) return;
    MotorbikeController* bike = _motorbike.get();
    if (!bike) return;
    // Two riders never take each other as targets at once.
    if (AIController* ai = other->AI.get(); ai && ai->IsTriggeredMotorbike(RootOf(bike))) return;
    if (Transform* current = _otherMotorbikeTriggered.get()) {
        // The manager cannot be null here: the racer looked up above came from it.
        LinkController* held = manager->MotorbikePhysicsRootToLink(current);
        if (held && held->motorbike) {
            const Vector3 me = Bottom(*bike);
            if ((Bottom(*held->motorbike) - me).magnitude() <= (Bottom(*other->motorbike) - me).magnitude()) return;
        }
    }
    _otherMotorbikeTriggered = motorbikePhysics;
}

bool AIController::IsTriggeredMotorbike(Transform* motorbikePhysics) const {
    // The null test matters: with no target held, a null argument would otherwise compare equal.
    return motorbikePhysics && _otherMotorbikeTriggered.get() == motorbikePhysics;
}
