#pragma once
// The measured frame rate: rendered frames per real second, taken once per period, and a moving
// average of the last 50 measurements (the performance overlay and the performance test read them).
#include "foundation/SingletonService.h"
#include "foundation/floatAverage.h"

#include "engine/time/Routine.h"

#include <functional>

class FPS : public SingletonService<FPS> {
public:
    // The service (made on first use, kept across scene loads).
    static FPS* instance();

    int value = 0;         // frames per second of the last period
    int averageValue = 0;  // average of the last 50 values, truncated
    intAverage averageBuffer{50};
    std::function<void()> onChanged;  // after every measurement
    float frequency = 1.0f;           // seconds of one measuring period

    // Empties the average; value and averageValue keep their numbers until the next measurement.
    void Reset();

    // Frames over real seconds in 32-bit float, rounded halves to even. A period in which no
    // real time passed has no rate: -1.
    static int FrameRate(long long frames, float realSeconds);

    void OnEnable() override;

private:
    engine::Routine Measure();

    static inline engine::Ref<FPS> _instance;
    bool _started = false;
};
