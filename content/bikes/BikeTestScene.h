#pragma once
// The developer scene "BikeTest": one bike on a flat loop with a ramp and a wall, driven with the
// arrow keys (up throttle, down brake, left and right steer) through the driver interface.
#include <memory>

class BikeTestScene {
public:
    static constexpr const char* SCENE_NAME = "BikeTest";
    static constexpr const char* BIKE_NAME = "Street300";
    // Registers the scene and the bike templates it uses.
    static void Register();
};
