#pragma once
// Planar UV projection of a polygon: its plane is turned to face `forward`, then onto the world
// forward axis, and each vertex's offset from the first gives its UV.
#include "engine/Engine.h"

#include <vector>

class ProjectUVs {
public:
    static std::vector<engine::Vector2> Project(const std::vector<engine::Vector3>& vertices, engine::Vector2 baseUV,
                                                engine::Vector3 forward);
};
