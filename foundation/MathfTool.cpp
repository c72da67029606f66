/*
 * Absolute values; the integer is negated as unsigned to avoid signed overflow.
 */
#include "foundation/MathfTool.h"

int MathfTool::Abs(int value) {
    return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
}

float MathfTool::Abs(float value) { return value >= 0 ? value : 0 - value; }
