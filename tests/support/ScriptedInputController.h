#pragma once
// A driver for tests: raises the inputs a test scripts, at once (Send) or every frame from a
// script of the frame number.
#include "vehicle/InputController.h"

#include <functional>
#include <vector>

class ScriptedInputController : public InputController {
public:
    // Called every frame with the frame count since the driver started; returns nothing, sends
    // what it wants through Send.
    std::function<void(int frame, ScriptedInputController& driver)> script;
    int initializeCalls = 0;
    int lastPositionIndex = -1;

    void Send(InputCode code, float value) { onInput.Invoke(code, value); }
    void Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) override;
    void Update() override;

private:
    int _frame = 0;
};
