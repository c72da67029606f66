/*
 * Tracks the flares of each world and fades their visibility over time.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<LensFlare*>& Registry() { return WorldState<std::vector<LensFlare*>>(); }
}  // namespace

LensFlare::LensFlare() { Registry().push_back(this); }
// Fade state is not copied, so a clone starts hidden at visibility 0.
LensFlare::LensFlare(const LensFlare& other)
    : Behaviour(other), color(other.color), brightness(other.brightness), fadeSpeed(other.fadeSpeed),
      occludingLayers(other.occludingLayers) {
    Registry().push_back(this);
}
LensFlare::~LensFlare() { std::erase(Registry(), this); }

const std::vector<LensFlare*>& LensFlare::all() { return Registry(); }

void LensFlare::Fade(bool shown, float dt) {
    hidden_ = !shown;
    // At speed 3 and dt 0.1 a step is 0.3, so four calls show it fully; a speed of zero or less
    // switches at once.
    const float step = fadeSpeed > 0 ? fadeSpeed * dt : 1.0f;
    visibility_ = std::clamp(visibility_ + (shown ? step : -step), 0.0f, 1.0f);
}

}  // namespace engine
