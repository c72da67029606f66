#pragma once
// The building block of the models made from primitives (bikes, helmets): a named child with a
// mesh and one material at a local position and rotation, and a plain lit material of a colour.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* ShapedPart(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Vector3 position,
                               engine::Vector3 euler = engine::Vector3::zero());
std::shared_ptr<engine::Material> LitColor(engine::Color color, const std::string& name);

}  // namespace content
