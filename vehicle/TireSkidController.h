#pragma once
// Skid-mark emitters: one per wheel, laying quads into the shared skid mesh while the bike brakes
// hard, and the pair that a bike model carries for its two wheels.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class MotorbikeModel;

class TireSkidController {
public:
    engine::Ref<engine::Transform> source;  // the point of the wheel on the road
    float rightOffset = 0;
    float width = 0.04f;  // half the width of the mark
    float space = 0.5f;   // the length after which a new quad starts
    bool _first = true;
    engine::Vector3 _beforePosition;
    int _polyIndex = 0;
    int _baseVerticeIndex = 0;
    int _verticeIndex = 0;
    engine::Vector3 _right_y_zero, _centerPosition, _leftPosition, _rightPosition;
    // A block of the shared mesh is held (taken when the race copy is set up).
    bool _hasBlock = false;

    // Takes a block of the shared mesh; the next skid starts a new strip.
    void TakeBlock();
    // Gives the block back.
    void ReleaseBlock();
    // The manager handed this emitter's block to another one.
    void LoseBlock() { _hasBlock = false; }
    // Extends the mark to the source's current position.
    void AddSkid();
    // Ends the current strip.
    void Unactive() { _first = true; }
};

class FrontRearTireSkidController : public engine::Behaviour {
public:
    TireSkidController frontTireBrakeSkid;
    TireSkidController rearTireBrakeSkid;

    float brakeRightOffset() const { return frontTireBrakeSkid.rightOffset; }
    void SetBrakeRightOffset(float value) { frontTireBrakeSkid.rightOffset = rearTireBrakeSkid.rightOffset = value; }
    float brakeWidth() const { return frontTireBrakeSkid.width; }
    void SetBrakeWidth(float value) { frontTireBrakeSkid.width = rearTireBrakeSkid.width = value; }

    // For a race copy: moves to the scene root, follows the model's front wheel bottom and root,
    // takes the two blocks and switches itself on.
    void Initialize(MotorbikeModel& model);
    void AddBrake();
    void UnactiveBrake();

    void OnDestroy() override;
};
