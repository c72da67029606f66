#pragma once
// The developer scene "BikeTest": one bike on a flat loop with a ramp and a wall, ridden with the
// player's control scheme (keys 1 to 5 switch it, M mirrors it). On a desktop the arrow keys or
// W A S D and a gamepad hold the on-screen buttons, the mouse is the finger of the touch schemes
// and the left and right keys or the left stick tilt the tilt schemes.
#include <memory>

class BikeTestScene {
public:
    static constexpr const char* SCENE_NAME = "BikeTest";
    static constexpr const char* BIKE_NAME = "Street300";
    // Registers the scene and the bike templates it uses.
    static void Register();
};
