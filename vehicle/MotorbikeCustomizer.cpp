/*
 * Changes a bike's decal: SetDecal picks one entry of decalHolders, and Activate writes that
 * entry's material into the renderer slots it lists.
 */
#include "vehicle/MotorbikeCustomizer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <algorithm>

void MotorbikeCustomizer::RenderPair::Activate() const {
    for (const MeshRendererMat& place : meshRenderers) {
        engine::MeshRenderer* renderer = place.mr.get();
        if (!renderer) continue;
        // This is a copy, so the renderer changes only when the list is handed back; its other
        // slots keep their materials.
        std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
        if (place.matId < 0 || static_cast<size_t>(place.matId) >= materials.size()) {
            engine::Debug::LogWarningFormat("[MotorbikeCustomizer] {} has no material slot {}; that place keeps its look",
                                            renderer->gameObject()->name(), place.matId);
            continue;
        }
        materials[static_cast<size_t>(place.matId)] = material;
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void MotorbikeCustomizer::SetDecal(int id) {
    // Has to precede the clamp, whose upper bound would be -1 here. With 3 entries, id 7 gives 2
    // and -1 gives 0.
    if (decalHolders.empty()) {
        engine::Debug::LogWarningFormat("[MotorbikeCustomizer] {} has no decal slots; decal {} is not applied",
                                        gameObject() ? gameObject()->name() : std::string("?"), id);
        return;
    }
    decalHolders[static_cast<size_t>(std::clamp(id, 0, DecalCount() - 1))].Activate();
}
