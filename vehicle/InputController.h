#pragma once
// The driver interface: anything that drives a racer (the player's control schemes, the computer
// rider) raises its inputs through onInput; the racer link routes them to the rider.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MotorbikeController;

class InputController : public engine::Behaviour {
public:
    enum class InputCode : int { Start = 0, Escape = 1, AcceleratorBrake = 2, Handle = 3 };

    // Every input with its value in -1..1: steering target for Handle, throttle (positive) or
    // brake (negative) for AcceleratorBrake.
    engine::Event<InputCode, float> onInput;

    // Called when the driver is installed on a racer; the base only logs the slot and the model.
    virtual void Initialize(int motorbikePositionIndex, MotorbikeController* motorbike);
};
