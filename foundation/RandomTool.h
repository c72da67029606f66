#pragma once
class RandomTool {
public:
    // True when `percent` (a probability 0..1) is at least a uniform draw in [0, 1].
    static bool Percent(float percent);
};
