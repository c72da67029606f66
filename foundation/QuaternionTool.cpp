/*
 * Holds t within 0 to 1 before the engine blends the rotations.
 */
#include "foundation/QuaternionTool.h"

engine::Quaternion QuaternionTool::Lerp(engine::Quaternion base, engine::Quaternion target, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return engine::Quaternion::Lerp(base, target, t);
}
