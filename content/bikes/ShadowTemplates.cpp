/*
 * Registers the templates of the two half shadows at the paths given by GameEnvironment. Each
 * builds a root with one flat dark strip beneath it, named after the last part of its path.
 */
#include "content/bikes/ShadowTemplates.h"

#include "data/GameEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"

#include <memory>
#include <string>

namespace content {

namespace {

// Half the width of the bike's own shadow, and a length that covers a bike from wheel to wheel
// (the strip starts at the rear wheel).
constexpr float kHalfWidth = 0.275f, kLength = 2.1f, kRearOverhang = 0.35f;

engine::GameObject* BuildHalf(const std::string& name) {
    // Made on the first build and shared by all later halves.
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::Shader::Default(), "Half Shadow");
        m->SetColor(engine::Color(0, 0, 0, 0.5f));
        return m;
    }();
    engine::GameObject* half = engine::GameObject::Create(name);
    engine::GameObject* strip = engine::GameObject::Create("Strip", half->transform());
    // The strip covers x 0 to 0.275 and z -0.35 to 1.75, so the root lies on its inner edge at the
    // rear wheel.
    strip->transform()->SetLocalPosition(engine::Vector3(kHalfWidth / 2, 0, kLength / 2 - kRearOverhang));
    strip->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Primitives::Box(engine::Vector3(kHalfWidth, 0.004f, kLength)));
    strip->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return half;
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void RegisterHalfShadowTemplates() {
    const auto& env = GameEnvironment::instance()->motorbike;
    // Empty paths and paths already registered are skipped, so repeated calls are harmless.
    for (const std::string& path : {env.halfShadowLeft, env.halfShadowRight})
        if (!path.empty() && !engine::Resources::LoadTemplate(path))
            engine::Resources::RegisterTemplate(path, [name = NameOf(path)] { return BuildHalf(name); });
}

}  // namespace content
