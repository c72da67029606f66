#pragma once
// The computer rider: a driver that follows a lane of the track a little ahead of its bike, steers
// towards that point, slows for the road edge ahead and for bikes close in front, side-steps bikes
// it touches, revs on the grid and pulls its bike's stats towards the player's (the rubber band).
// Like every driver it only raises inputs; the racer link hands them to the rider.
#include "engine/math/Vector.h"
#include "foundation/Vector3Raycast.h"
#include "foundation/floatMinMax.h"
#include "foundation/floatRandomBox.h"
#include "vehicle/InputController.h"

#include <cfloat>

namespace engine {
class Transform;
}

class LinkController;

class AIController : public InputController {
public:
    // The rubber-band record: at `distance` metres the effect is full; the offsets are
    // `offsetRatio` of the bike's own stats, derived when the rider is set up.
    class FollowData {
    public:
        float distance = 100;
        float offsetRatio = 0;
        float topSpeedOffset = 0, torqueOffset = 0, curveResistanceOffset = 0, brakeTorqueOffset = 0;
    };

    static constexpr float MIN_SPEED = 15;
    static constexpr float ROAD_LINE_SKIP_DISTANCE = 2;
    static constexpr float MOTORBIKE_TO_MOTORBIKE_FRONT_BRAKING_SPACE = 1.5f;
    static constexpr float MOTORBIKE_TO_MOTORBIKE_FRONT_SPACE = 4;
    static constexpr float MOTORBIKE_TO_MOTORBIKE_SPACE = 2.5f;
    static inline const floatMinMax DRIVING_POINT_PRE_DISTANCE{5, 30};
    static constexpr float ENABLE_HANDLE_DISTANCE = 100;
    static inline const floatMinMax DRIVING_POINT_RIGHT_BASE_RANGE{-3, 3};
    // Scaled by the frame time.
    static inline const floatMinMax DRIVING_POINT_RIGHT_ADD_RANGE{-3, 3};
    static constexpr float DRIVING_POINT_RIGHT_FADE_TIME = 0.3f;
    static constexpr float CURVE_CONFIG_VALUE = 500;
    // A follow distance that is not positive is replaced by this.
    static constexpr float DEFAULT_FOLLOW_DISTANCE = 100;
    // A steering ratio that is not a positive number is replaced by this.
    static constexpr float DEFAULT_DRIVING_POINT_ANGLE_TO_HANDLE_ANGLE = 10;

    // ---- tuning (the template may override) ----
    float ACCELERATOR_FADE_TIME = 0.333f;
    float BRAKE_FADE_TIME = 0.5f;
    float cornerTopSpeedRatio = 2.42f;
    float cornerTopSpeedOffset = 0;
    float drivingPointPreDistancePerSpeed = 5.3f;
    float drivingPointAngleToHandleAngle = 10;
    int raycastRoadLineLayerMask = 1 << 10;
    int raycastMotorbikeLayerMask = 1 << 9;
    // Each rider's own copies: set-up derives its offsets from its own bike.
    FollowData followFrontData;
    FollowData followBackwardData{200, 0};

    // ---- run-time state ----
    bool ready = false;
    engine::Ref<MotorbikeController> _motorbike;
    float _topSpeed = 0, _cornerTopSpeed = 0;
    float _raycastMaxDistance = 0;
    float _acceleratorBrake = 0, _handle = 0;
    float _AIAcceleratorBrake = 0;
    float _enableHandleRatio = 0;
    engine::Vector3 _position, _position_y_zero, _bodyBoxColiderPosition, _forward, _forward_y_zero;
    float _totalBrakeTorque = 0, _deltaTime = 0;
    engine::Vector3 _userPosition_y_zero;
    float _distanceFromUser = 0, _distanceRatioFromUser = 0;
    Vector3Raycast _roadLineRaycast;
    float _roadLineOverBrakingDistance = 0;
    Vector3Raycast _otherMotorbikeRaycast;
    float _otherMotorbikeBraking = 0, _otherMotorbikeDistance = 0;
    engine::Vector3 _otherMotorbikeTarget;
    // The racer touching this bike (its bike model root), with its distance and centre.
    engine::Ref<engine::Transform> _otherMotorbikeTriggered;
    float _otherMotorbikeTempDistance = 0;
    engine::Vector3 _otherMotorbikeTempTarget;
    bool _changeDriving = false;
    floatRandomBox _changeDrivingTimeRandomBox{0.05f, 0.1f, 10};
    float _changeDrivingTime = 0, _changeDrivingRatio = 0;
    float _drivingUpdateTimeCount = 0, _drivingUpdateTime = 0;
    floatRandomBox _drivingUpdateTimeRandomBox{3, 10, 10};
    intRandomBox _drivingIndexRandomBox;
    int _drivingIndex = 0;
    float _drivingPointPreDistance = 0, _drivingPointRight = 0, _drivingPointRightTarget = 0;
    engine::Vector3 _drivingPoint;
    float _drivingPointAngle = 0, _drivingPointHandleTarget = 0, _drivingPointHandle = 0;
    float _drivingWrongAngle = 0;

    void Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) override;

    float acceleratorBrake() const { return _acceleratorBrake; }
    void acceleratorBrake(float value);
    float handle() const { return _handle; }
    void handle(float value);
    // The speed to take the bend ahead at (the top speed when the target lies straight ahead).
    float cornerTopSpeed() const;
    float DrivingWrongAngle() const { return _drivingWrongAngle; }

    void OnOtherMotorbikeEnter(engine::Transform* motorbikePhysics) {}
    void OnOtherMotorbikeEnterStay(engine::Transform* motorbikePhysics);
    bool IsTriggeredMotorbike(engine::Transform* motorbikePhysics) const;

    engine::Routine StartDirectProcess();
    engine::Routine EnableHandleDrivingProcess();

    // One frame's drive; runs after every other per-frame step.
    void LateUpdate() override;
    void FollowProcess();
    void AcceleratorBrakeProcess();
    void HandleProcess();

private:
    // Moves the smoothed throttle towards a value by at most `step`.
    void MoveAcceleratorBrake(float target, float step);
};
