#pragma once
// Turns an authored circuit into its geometry: lines every 10 to 15 m, the road on the ground
// layers with kerbs and run-off, continuous walls along both edges, the finish trigger on line 0,
// the start pose with the grid's straight behind it and the tutorial's triggers.
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackGeometry.h"

class TrackBuilder {
public:
    static constexpr float FINISH_HEIGHT = 8;
    static constexpr float FINISH_DEPTH = 0.2f;
    static constexpr float GRID_LENGTH = 45;  // metres behind the start line kept straight and wide
    // The raised side of a banked stretch: its wall gains this many times the climb over the run-off.
    static constexpr float BANK_WALL_CLIMB_FACTOR = 1.5f;
    static constexpr int GRID_CHECK_SLOTS = 12;
    // Metres before the start line over which the wide grid stretch narrows to the track's width;
    // the first grid slot stands behind it.
    static constexpr float GRID_TAPER = 6;

    static TrackGeometry Build(const TrackDefinition& def);
    // A starting-grid slot relative to the start line (x: to the right, z: forward), as the race
    // manager lays it out: rows of three, staggered, 9 m and more behind the line.
    static engine::Vector3 GridSlotOffset(int index);
};
