#include "vehicle/MotorbikeCustomizer.h"

#include "engine/core/Debug.h"

#include <algorithm>

void MotorbikeCustomizer::SetDecal(int id) {
    const int applied = std::clamp(id, 0, std::max(0, DecalCount() - 1));
    engine::Debug::LogFormat("[MotorbikeCustomizer] decal {} asked for; the decal materials are not applied yet", applied);
}
