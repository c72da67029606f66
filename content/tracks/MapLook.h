#pragma once
// The look of a map type (assets/Resources/Tracks/MapTypes.json): ground and surface colours, sky,
// fog, sun and the kind of scenery around the circuit. It changes nothing of the road.
#include "engine/Engine.h"

#include <string>
#include <vector>

struct MapLook {
    std::string mapType = "Normal";
    engine::Color ground{0.32f, 0.5f, 0.24f, 1};
    engine::Color road{0.3f, 0.3f, 0.32f, 1};
    engine::Color kerb{0.85f, 0.1f, 0.1f, 1};
    engine::Color grass{0.3f, 0.55f, 0.2f, 1};
    engine::Color dirt{0.55f, 0.42f, 0.28f, 1};
    engine::Color normalDirt{0.45f, 0.4f, 0.33f, 1};
    engine::Color wall{0.8f, 0.8f, 0.8f, 1};
    engine::Color sky{0.55f, 0.72f, 0.9f, 1};
    bool fog = true;
    engine::Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogStart = 150;
    float fogEnd = 900;
    engine::Color sun{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
    engine::Vector3 sunEuler{50, 30, 0};
    engine::Color ambient{0.45f, 0.47f, 0.5f, 1};
    std::string scenery = "trees";
    int sceneryCount = 80;
    engine::Color sceneryColor{0.2f, 0.4f, 0.18f, 1};

    // The colour of a ground layer's surface.
    engine::Color SurfaceColor(int layer) const;

    // The map types in the order of GameData::MapType.
    static const std::vector<std::string>& MapTypes();
    // The look of a map type; an unknown one is logged and gets the defaults above.
    static MapLook Load(const std::string& mapType);
};
