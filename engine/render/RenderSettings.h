#pragma once
// Scene-wide look: fog, ambient light and the sky behind every camera that clears to the skybox.
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;        // exponential modes
    static float fogStartDistance;  // linear mode
    static float fogEndDistance;
    static Color ambientLight;
    // The sky: a vertical gradient from the ground colour below the horizon through the horizon
    // colour to the top colour.
    static Color skyTopColor;
    static Color skyHorizonColor;
    static Color skyGroundColor;

    // The fog's share (0 none, 1 all fog) at `distance` from the camera, as the renderer applies it.
    static float FogFactor(float distance);
    static void Reset();
};

}  // namespace engine
