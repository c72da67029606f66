#pragma once
// An authored circuit as a designer writes it (assets/Resources/Tracks/<file>.json, schema in the
// README beside the files): a closed centreline of control points with widths, banking and heights,
// and the surface zones, kerbs, run-off and walls around it.
#include "engine/Engine.h"

#include <string>
#include <vector>

struct TrackDefinition {
    struct ControlPoint {
        float x = 0, z = 0;
        float width = -1;   // metres; -1: the track's width
        float bank = 0;     // degrees; positive lifts the left edge (banked for a right-hand turn)
        float height = 0;   // metres above the ground plane
    };
    struct Zone {
        float from = 0, to = 0;  // metres from the start line along the lap; to < from wraps past the line
        int layer = 0;           // the surface's ground layer
        std::string where = "both";  // "road", "left", "right" or "both" (the two run-offs)
    };
    struct Tutorial {
        bool enabled = false;
        std::vector<std::string> mapTypes;  // the scenes that run the tutorial
        int finishLine = 70;                // line of the tutorial finish
        int brakeLine = -1;                 // line of the brake-hint trigger
    };

    std::string name;
    std::string file;
    int mapID = 0;                // as the file states it (0: not stated); the track list's order rules
    std::string character;
    float width = 14;
    float startWidth = 16;        // minimum width of the grid stretch
    float lineSpacing = 12.5f;
    float runoff = 6;             // metres from the road edge (or kerb) to the wall
    float kerbWidth = 1.2f;
    float kerbRadius = 120;       // kerbs line the inside of corners tighter than this
    int runoffLayer = 15;         // Grass
    float wallHeight = 1.2f;
    float startDistance = 0;      // metres along the centreline from control point 0 to the start line
    std::vector<ControlPoint> points;
    std::vector<Zone> zones;
    Tutorial tutorial;

    // The longest lap a circuit file may describe (metres along its control points).
    static constexpr double MaxLapLength = 100'000;

    // Reads the JSON form; problems are logged and reported in `errors` (an empty result has none).
    static TrackDefinition FromJson(const engine::Json& json, std::vector<std::string>& errors);
};
