/*
 * Holds a shared zero constant for four-component vectors.
 */
#pragma once
#include "engine/math/Vector.h"

class Vector4Tool {
public:
    static inline const engine::Vector4 zero{0, 0, 0, 0};
};
