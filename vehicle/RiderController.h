#pragma once
// The rider on one bike: in a race the middle link between the driver and the bike. So far the
// input half: binding the bike for a race and switching its engine on, the steering and the
// throttle-and-brake code the racer link hands over, and the step that turns that code into the
// bike's throttle, brake or reverse. Posing, motions and the show mode join this class in place.
#include "data/CatalogItemData.h"
#include "engine/core/Component.h"
#include "foundation/floatBeforeNow.h"

class MotorbikeController;

class RiderController : public engine::Behaviour {
public:
    RiderData* data = nullptr;
    bool play = false;
    engine::Ref<MotorbikeController> _motorbike;
    float _deltaTime = 0;
    // The rider acts on the throttle and brake code (set when the start signal begins).
    bool accelerationBrakeHandleEnable = false;
    floatBeforeNow _acceleratorBrake;
    bool _canReverse = false;
    bool _reverse = false;
    intBeforeNow _gearPosition;

    // Binds the rider to a bike for a race and switches the engine on.
    void InitializePlay(MotorbikeController* motorbike);

    float acceleratorBrake() const { return _acceleratorBrake.now(); }
    void SetAcceleratorBrake(float value) { _acceleratorBrake.SetNow(value); }
    // Steering goes straight to the bike's handle target.
    float handleTarget() const;
    void SetHandleTarget(float value);
    // The bike's current steering.
    float handle() const;

    // Throttle and brake, acted on only when the code changed since the last run.
    void AcceleratorBrakeProcess();

    void Update() override;
};
