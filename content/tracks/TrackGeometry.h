#pragma once
// Everything a circuit is built from, as plain data: the lines, the meshes of the ground layers
// and walls, the trigger boxes and the start pose. The scene builder turns it into objects.
#include "engine/Engine.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

struct TrackGeometry {
    struct Piece {
        std::string name;
        int layer = 0;
        std::shared_ptr<engine::Mesh> mesh;
    };
    // A box trigger: `size` across (x), up (y) and along the direction of travel (z).
    struct Box {
        std::string name;
        std::string tag;
        int layer = 0;
        engine::Vector3 centre;
        engine::Quaternion rotation;
        engine::Vector3 size;
    };
    // One cross-section of the road: a line, or a section of the fine surface strip.
    struct Section {
        engine::Vector3 centre, left, right, forward, leftWall, rightWall;
        float s = 0;  // metres from the start line
    };

    std::string name;
    float length = 0;
    float lineSpacing = 0;
    std::vector<Section> lines;
    std::vector<Section> sections;
    int sectionsPerLine = 1;
    // The generator's inputs: one vertex pair (left, right) per line, and the lane marks.
    std::shared_ptr<engine::Mesh> roadDataMesh;
    std::shared_ptr<engine::Mesh> drivingPointsMesh;
    std::vector<Piece> pieces;
    std::vector<Box> triggers;
    std::vector<Box> tutorialTriggers;
    std::vector<std::string> tutorialMapTypes;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Bounds bounds;
    std::vector<std::string> problems;

    const Piece* FindPiece(const std::string& pieceName) const;
    // Whether a point lies on the road surface (seen from above), at least `margin` inside its edges.
    bool OnRoad(engine::Vector3 p, float margin = 0) const;
};
