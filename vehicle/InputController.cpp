/*
 * Logs the racer's slot index and model name when a driver is installed; the name stays empty
 * without a bike or a model.
 */
#include "vehicle/InputController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <string>

void InputController::Initialize(int motorbikePositionIndex, MotorbikeController* motorbike) {
    std::string modelName;
    if (motorbike && motorbike->model) modelName = motorbike->model->gameObject()->name();
    engine::Debug::Log(std::to_string(motorbikePositionIndex) + " " + modelName);
}
