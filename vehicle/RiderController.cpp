/*
 * Binds a rider to a bike and passes the driver's input on. Steering goes directly to the bike's
 * handle, while the throttle-and-brake code is stored until AcceleratorBrakeProcess acts on it.
 * InitializePlay resets that code and blocks it until accelerationBrakeHandleEnable is set again.
 */
#include "vehicle/RiderController.h"

#include "vehicle/MotorbikeController.h"

void RiderController::InitializePlay(MotorbikeController* motorbike) {
    play = true;
    _motorbike = motorbike;
    if (motorbike) motorbike->SetTurnOn(true);
    accelerationBrakeHandleEnable = false;
    _acceleratorBrake.Reset();
    _gearPosition.Reset();
    _canReverse = false;
    InitializePlayModel(motorbike);
}

float RiderController::handleTarget() const {
    MotorbikeController* m = _motorbike.get();
    return m ? m->handle.target : 0.0f;
}

void RiderController::SetHandleTarget(float value) {
    if (MotorbikeController* m = _motorbike.get()) m->handle.target = value;
}

float RiderController::handle() const {
    MotorbikeController* m = _motorbike.get();
    return m ? m->handle.now : 0.0f;
}

void RiderController::AcceleratorBrakeProcess() {
    MotorbikeController* m = _motorbike.get();
    if (!m || !accelerationBrakeHandleEnable || !_acceleratorBrake.isChanged()) return;
    const float value = _acceleratorBrake.now();
    // Reverse needs a code that comes from exactly 0 at standstill: 0 to -1 at speed 0 sets
    // _reverse, while 1 to -1 at speed 0 does nothing.
    _canReverse = _acceleratorBrake.before == 0.0f && m->accelerationBrakeHandleEnable && m->speed.now == 0.0f;
    if (value >= 0) {
        m->SetAccelerator(value);
    } else if (m->speed.now > 0 || !m->accelerationBrakeHandleEnable) {
        // While the bike's own accelerationBrakeHandleEnable is off, a negative code brakes even
        // at standstill; -0.5 becomes a brake of 0.5.
        m->SetBrake(-value);
    } else if (_canReverse) {
        _reverse = true;
    }
}
