#pragma once
// Developer scenes of the engine itself, for the renderer's test, its benchmark and for looking
// around before the game's tracks exist:
//  "RenderTest": a straight grey road into linear fog, green ground, the default sky, a red box in the right lane
//                10 m ahead of the camera; unlit colours, so pixels are predictable.
//  "TrackTest":  an oval road with ten bike-sized objects (body, rider block, two wheels) on it,
//                lit, with fog and a dust emitter; the camera chases the first bike.
#include "engine/math/Vector.h"

namespace engine {

struct DemoScenes {
    static void Register();
    // RenderTest's layout, for tests that check where things land.
    static constexpr Vector3 kCameraPosition{0, 2, -10};
    static constexpr float kCameraPitch = 5;  // degrees, nose down
    static constexpr Vector3 kBoxPosition{2, 1, 10};
    static constexpr float kRoadWidth = 8;
    static constexpr float kRoadLength = 600;  // from the camera forward
};

}  // namespace engine
