/*
 * Builds simple visible scene objects from a finished mesh and a material. LitColor can supply the
 * material, and ShapedPart places the object under a parent and attaches both.
 */
#include "content/mesh/ShapedPart.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"

namespace content {

engine::GameObject* ShapedPart(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Vector3 position, engine::Vector3 euler) {
    // The parent is given at creation, so the position and angles set next are relative to it.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// Each call makes a separate material, so recolouring one leaves the others unchanged; parts share
// a colour only when given the same pointer.
std::shared_ptr<engine::Material> LitColor(engine::Color color, const std::string& name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Default(), name);
    m->SetColor(color);
    return m;
}

}  // namespace content
