/*
 * Turns the collected gizmo lines into one mesh, rebuilt in each LateUpdate, with a four-cornered
 * ribbon per usable line. Awake switches collecting on and creates the mesh with the object that
 * shows it; OnDestroy switches collecting off.
 */
#include "foundation/GizmoView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "foundation/GizmosTool.h"

void GizmoView::Awake() {
    GizmosTool::viewEnabled = true;
    // Registered before the material below looks the shader up by name.
    engine::Shader::Register(engine::Shader{"Gizmo/Unlit", engine::BlendMode::Opaque, false, true,
                                            engine::CullMode::Off, false, engine::RenderQueue::Overlay});
    auto* holder = engine::GameObject::Create("Gizmos");
    _mesh = std::make_shared<engine::Mesh>();
    holder->AddComponent<engine::MeshFilter>()->SetSharedMesh(_mesh);
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Gizmo/Unlit"), "Gizmos"));
}

void GizmoView::OnDestroy() { GizmosTool::viewEnabled = false; }

void GizmoView::LateUpdate() {
    if (!_mesh) return;
    _mesh->Clear();
    const engine::Vector3 eye = transform()->position();
    auto& tris = _mesh->triangles();
    for (const GizmosTool::Line& line : GizmosTool::lines()) {
        engine::Vector3 along = line.to - line.from;
        // Perpendicular to both the line and the direction to the eye, which turns the ribbon's
        // flat side to the view.
        engine::Vector3 side = engine::Vector3::Cross(along, eye - line.from);
        // A line without length, or one pointing straight at the eye, has no usable side direction
        // to normalise.
        if (side.sqrMagnitude() < 1e-12f) continue;
        side = side.normalized() * (width * 0.5f);
        const auto base = static_cast<std::uint32_t>(_mesh->vertices.size());
        for (const engine::Vector3& v : {line.from - side, line.from + side, line.to + side, line.to - side}) {
            _mesh->vertices.push_back(v);
            _mesh->colors.push_back(line.color);
        }
        // Two triangles share the diagonal 0-2; the second ribbon has base 4 and adds 4, 5, 6 and
        // 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + i);
    }
    _mesh->MarkChanged();
    // Without this the old lines would be drawn again and the list would keep growing.
    GizmosTool::lines().clear();
}
