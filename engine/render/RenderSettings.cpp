#include "engine/render/RenderSettings.h"

#include <cmath>

namespace engine {

bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
Color RenderSettings::fogColor = Color(0.5f, 0.5f, 0.5f, 1);
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;
Color RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
Color RenderSettings::skyTopColor = Color(0.25f, 0.45f, 0.85f, 1);
Color RenderSettings::skyHorizonColor = Color(0.7f, 0.82f, 0.95f, 1);
Color RenderSettings::skyGroundColor = Color(0.35f, 0.33f, 0.3f, 1);

float RenderSettings::FogFactor(float d) {
    if (!fog) return 0;
    float keep = 1;
    switch (fogMode) {
        case FogMode::Linear:
            keep = fogEndDistance > fogStartDistance ? (fogEndDistance - d) / (fogEndDistance - fogStartDistance)
                                                     : (d < fogEndDistance ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential: keep = std::exp(-fogDensity * d); break;
        case FogMode::ExponentialSquared: keep = std::exp(-(fogDensity * d) * (fogDensity * d)); break;
    }
    return 1.0f - Mathf::Clamp01(keep);
}

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    skyTopColor = Color(0.25f, 0.45f, 0.85f, 1);
    skyHorizonColor = Color(0.7f, 0.82f, 0.95f, 1);
    skyGroundColor = Color(0.35f, 0.33f, 0.3f, 1);
}

}  // namespace engine
