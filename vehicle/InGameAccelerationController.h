#pragma once
// The tilt schemes: steering from the accelerometer's x reading, averaged over the last five
// samples, cut to three decimals and shaped by a response curve; throttle and brake from the
// on-screen buttons. Scheme 1 sends (steering, brake held, accelerator held), scheme 2 (steering,
// brake held).
#include "engine/math/AnimationCurve.h"
#include "foundation/floatAverage.h"

#include <functional>

class InGameAccelerationControllerBase {
public:
    float sensitivity = 1;
    // Filtered tilt to steering magnitude; the sign follows the tilt.
    engine::AnimationCurve mulOffset = DefaultResponse();
    floatAverage average{5};
    float cutPoint = 1000;
    float _x1 = 0, _x2 = 0;

    // Empties the moving average (a new binding).
    void ResetAverage() { average.Reset(); }
    // |x| over -1..1: the steering follows the filtered tilt one to one.
    static engine::AnimationCurve DefaultResponse();

protected:
    // Samples the tilt and forms _x1 and _x2.
    void Sample();
};

class InGameAccelerationController1 : public InGameAccelerationControllerBase {
public:
    std::function<void(float, bool, bool)> onInput;
    InGameAccelerationController1() = default;
    InGameAccelerationController1(const InGameAccelerationController1& other) : InGameAccelerationControllerBase(other) {}
    InGameAccelerationController1& operator=(const InGameAccelerationController1& other);
    void Process();
};

class InGameAccelerationController2 : public InGameAccelerationControllerBase {
public:
    std::function<void(float, bool)> onInput;
    InGameAccelerationController2() = default;
    InGameAccelerationController2(const InGameAccelerationController2& other) : InGameAccelerationControllerBase(other) {}
    InGameAccelerationController2& operator=(const InGameAccelerationController2& other);
    void Process();
};
