#pragma once
// A 2D box.
#include "engine/math/Vector.h"

class Boundary {
public:
    engine::Vector2 min;
    engine::Vector2 max;
};
