/*
 * Lists each world's lights through their constructor and destructor, and scans that list on each
 * Sun() call, so changes to intensity or activity count immediately.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {
// Each world keeps its own list.
std::vector<Light*>& Registry() { return WorldState<std::vector<Light*>>(); }
}  // namespace

Light::Light() { Registry().push_back(this); }
Light::~Light() { std::erase(Registry(), this); }
const std::vector<Light*>& Light::all() { return Registry(); }

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Registry())
        if (l->type == LightType::Directional && l->alive() && l->isActiveAndEnabled())
            if (!best || l->intensity > best->intensity) best = l;
    return best;
}

// AddComponent builds and registers the new light; fields are then copied by hand, so a new field
// must be added here too.
Component* Light::CloneInto(GameObject* target) const {
    auto* l = target->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->spotAngle = spotAngle;
    l->cullingMask = cullingMask;
    l->SetEnabled(enabled());
    return l;
}

}  // namespace engine
