/*
 * Counts Initialize calls before passing them to the base, and hands the script frame numbers
 * starting at 0.
 */
#include "support/ScriptedInputController.h"

void ScriptedInputController::Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) {
    ++initializeCalls;
    lastPositionIndex = motorbikePositionIndex;
    InputController::Initialize(motorbikePositionIndex, motorbike);
}

void ScriptedInputController::Update() {
    if (script) script(_frame, *this);
    ++_frame;
}
