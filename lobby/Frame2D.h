#pragma once
// A picture frame on a material: starts black, turns white once it has a picture, and dims by one
// grey level.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class Texture;
}  // namespace engine

class Frame2D : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;

    void Awake() override;

    std::shared_ptr<engine::Texture> texture() const;
    void SetTexture(std::shared_ptr<engine::Texture> t);
    engine::Color color() const;
    void SetColor(engine::Color c);
    float bright() const;
    void SetBright(float v);
};
