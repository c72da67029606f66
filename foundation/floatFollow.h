#pragma once
// A value that walks toward a target by a step without passing it.
class floatFollow {
public:
    float value = 0.0f;
    float target = 0.0f;

    floatFollow() = default;
    explicit floatFollow(float value) : value(value) {}

    float Update(float step) {
        if (value < target) {
            value += step;
            if (value > target) value = target;
            _isChanged = true;
        } else if (value > target) {
            value -= step;
            if (value < target) value = target;
            _isChanged = true;
        }
        return value;
    }
    float Update(float newTarget, float step) {
        target = newTarget;
        return Update(step);
    }
    // Returns the flag and clears it.
    bool isChanged() {
        bool changed = _isChanged;
        _isChanged = false;
        return changed;
    }
    void Reset() {
        value = target = 0.0f;
        _isChanged = false;
    }

private:
    bool _isChanged = false;
};
