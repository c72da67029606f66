#pragma once
// Lights. The renderer uses one directional light (the first active one, or the brightest when
// several) plus the ambient light of RenderSettings.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
public:
    Light();
    ~Light() override;
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    int cullingMask = ~0;

    static const std::vector<Light*>& all();
    // The directional light the renderer uses; null when none is active.
    static Light* Sun();
    Component* CloneInto(GameObject* target) const override;
};

}  // namespace engine
