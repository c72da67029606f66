#pragma once
// The computer rider as a driver. Only what the racer link needs so far: being a driver and the
// `ready` switch; its riding joins here with the race code.
#include "vehicle/InputController.h"

class AIController : public InputController {
public:
    // The rider may act (set at the start signal's "2" and by automatic driving).
    bool ready = false;

    // Another bike touched this racer's bike; the riding around it joins here with the race code.
    void OnOtherMotorbikeEnter(engine::Transform*) {}
    void OnOtherMotorbikeEnterStay(engine::Transform*) {}
};
