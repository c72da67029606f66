#pragma once
// The mesh and colour of one piece of a circuit (road, ground layer, wall, scenery) on its object,
// for the renderer and, on the ground and wall layers, the mesh collider.
#include "engine/Engine.h"
#include "engine/render/Mesh.h"

#include <memory>

class TrackMeshPiece : public engine::Component {
public:
    std::shared_ptr<engine::Mesh> mesh;
    engine::Color color;
    bool collider = false;
};
