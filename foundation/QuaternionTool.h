#pragma once
#include "engine/math/Quaternion.h"

class QuaternionTool {
public:
    static inline const engine::Quaternion identity{0, 0, 0, 1};

    // Normalised linear blend of two rotations, t clamped to 0..1.
    static engine::Quaternion Lerp(engine::Quaternion baseQuaternion, engine::Quaternion targetQuaternion, float t);
};
