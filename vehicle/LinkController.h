#pragma once
// A racer: a bike, the rider on it and the driver that steers them. The link routes the driver's
// inputs to the rider, who drives the bike; drivers can be swapped during a race.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "vehicle/InputController.h"

#include <memory>

class AIController;
class MotorbikeController;
class RiderController;

class LinkController {
public:
    engine::Ref<MotorbikeController> motorbike;
    engine::Ref<RiderController> rider;
    engine::Ref<InputController> input;
    engine::Ref<AIController> AI;  // the driver when it is a computer rider

    LinkController() = default;
    ~LinkController();
    LinkController(const LinkController&) = delete;
    LinkController& operator=(const LinkController&) = delete;

    // Builds a racer: the bike is set up and placed, the rider mounts it, the driver is installed.
    // Without a bike (a template that is not registered) it logs and returns null.
    static std::shared_ptr<LinkController> InitializePlay(MotorbikeController* motorbike, int motorbikePositionIndex,
                                                          engine::Vector3 motorbikePosition,
                                                          engine::Vector3 motorbikeForward, RiderController* rider,
                                                          InputController* input, bool user);
    // Installs a driver; the previous one is destroyed at the end of the frame and routes nothing
    // from now on.
    void InitializeInput(int motorbikePositionIndex, InputController* input);

private:
    void OnInput(InputController::InputCode code, float value);
    void Unsubscribe();
};
