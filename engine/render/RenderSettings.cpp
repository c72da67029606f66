/*
 * Hands out the world's fog, ambient and sky values and derives the fog share at a distance from
 * them.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

#include <cmath>

namespace engine {

RenderSettingsState& RenderSettings::state() { return WorldState<RenderSettingsState>(); }

float RenderSettings::FogFactor(float d) {
    const RenderSettingsState& s = state();
    if (!s.fog) return 0;
    float keep = 1;
    switch (s.fogMode) {
        case FogMode::Linear:
            // Start 0, end 300 and distance 75 keep 0.75, a fog share of 0.25. An end at or before
            // the start becomes a hard step, which avoids dividing by zero.
            keep = s.fogEndDistance > s.fogStartDistance ? (s.fogEndDistance - d) / (s.fogEndDistance - s.fogStartDistance)
                                                         : (d < s.fogEndDistance ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential: keep = std::exp(-s.fogDensity * d); break;
        case FogMode::ExponentialSquared: keep = std::exp(-(s.fogDensity * d) * (s.fogDensity * d)); break;
    }
    return 1.0f - Mathf::Clamp01(keep);
}

void RenderSettings::Reset() { state() = RenderSettingsState(); }

}  // namespace engine
