#pragma once
class MathfTool {
public:
    // Negative values negated (the most negative integer stays as it is, as two's complement does).
    static int Abs(int value);
    // value >= 0 gives value, else 0 - value.
    static float Abs(float value);
};
