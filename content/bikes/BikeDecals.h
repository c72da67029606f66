#pragma once
// The decals of a bike model: decal 0 is the bike's own paint, decals 1 to 5 the paint with a
// stripe pattern in the trim colour (centre stripe, twin stripes, diagonals, checks, pinstripes).
// The bike templates wear them and the decal shop's icons are drawn from the same pictures.
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Texture;
}

namespace content {

inline constexpr int BIKE_DECAL_COUNT = 6;

// The picture of decal `decal` (0..BIKE_DECAL_COUNT - 1) for a paint and trim; one per colour pair
// and decal, made on first use. Decal 0 is plain paint.
std::shared_ptr<engine::Texture> BikeDecalTexture(engine::Color paint, engine::Color trim, int decal);

}  // namespace content
