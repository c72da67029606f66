#pragma once
// A bike's decal slots: one material per decal id and the renderer slots it goes into. Decal 0 is
// the bike's default look.
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class MotorbikeCustomizer : public engine::Behaviour {
public:
    class RenderPair {
    public:
        class MeshRendererMat {
        public:
            engine::Ref<engine::MeshRenderer> mr;
            int matId = 0;
        };
        std::shared_ptr<engine::Material> material;
        std::vector<MeshRendererMat> meshRenderers;

        // Puts the material into every place it names, in list order.
        void Activate() const;
    };

    std::vector<RenderPair> decalHolders;

    const std::vector<RenderPair>& DecalHolders() const { return decalHolders; }
    int DecalCount() const { return static_cast<int>(decalHolders.size()); }
    // Applies decal `id`, kept within 0..DecalCount - 1. A bike without decal slots is left as it
    // is.
    void SetDecal(int id);
};
