/*
 * Steps a value along direction, pinning it and flipping the sign when it reaches or passes a
 * bound.
 */
#pragma once
// A value that bounces between two bounds.
class floatPingPong {
public:
    float value = 0.0f;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    float direction = 1.0f;

    // The bounds -r..r.
    void SetRange(float r) {
        rangeMin = -r;
        rangeMax = r;
    }
    float Update(float step) {
        // In -1..1, value 0.9 with step 0.3 reaches 1.2, is pinned to 1 and then heads down.
        value += direction * step;
        if (value <= rangeMin) {
            direction = -direction;
            value = rangeMin;
        } else if (value >= rangeMax) {
            direction = -direction;
            value = rangeMax;
        }
        return value;
    }
    void Reset() {
        value = 0.0f;
        direction = 1.0f;
    }
};
