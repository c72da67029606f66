#pragma once
// The developer scene that measures rendering cost: many copies of one object at random places,
// all drawn with one material, the frame rate on a button that resets the measurement, and a
// button that gives every copy the material again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
}

class PerformanceCheck : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    int count = 100;
    engine::Vector3 positionRange{0, 0, 0};
    std::shared_ptr<engine::Material> material;

    const std::vector<engine::Ref<engine::Renderer>>& renderers() const { return _renderers; }
    void ChangeMaterial();

    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;

private:
    std::vector<engine::Ref<engine::Renderer>> _renderers;
};
