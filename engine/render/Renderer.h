#pragma once
// Renderers: a component that draws something with one material per slot (a mesh's submeshes map
// to slots in order), with its own enabled flag. MeshFilter holds the mesh a MeshRenderer draws.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    // Enabled, alive and on an active object.
    bool isActiveAndEnabled() const;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's private copy of slot 0 (made on first access, named "<name> (Instance)"), so a
    // change touches this renderer only.
    std::shared_ptr<Material> material();
    const std::vector<std::shared_ptr<Material>>& materials();  // private copies of every slot
    void SetMaterial(std::shared_ptr<Material> m);              // slot 0, used as this renderer's own

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // World-space box of what it draws (empty at the object's position when nothing).
    virtual Bounds bounds() const;
    // Drawn by at least one camera in the last rendered frame.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastRenderFrame(); }

    // Every live renderer, in creation order (the render system's registry).
    static const std::vector<Renderer*>& all();

    // ---- used by the render system ----
    void MarkVisible(long long frame) { visibleFrame_ = frame; }
    // Whether the object was last told it became visible (not yet invisible).
    bool reportedVisible = false;
    static long long lastRenderFrame();
    static void SetLastRenderFrame(long long f);

protected:
    void CopyRendererTo(Renderer& r) const;

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    long long visibleFrame_ = -1;
};

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    // The same mesh as sharedMesh: meshes are made per object here, so there is nothing to copy.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    Component* CloneInto(GameObject* target) const override;

private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Renderer {
public:
    // The mesh of the MeshFilter on the same object (null when none).
    Mesh* mesh() const;
    // Worked out again only when the transform or the mesh changed since the last call.
    Bounds bounds() const override;
    Component* CloneInto(GameObject* target) const override;

private:
    mutable Bounds bounds_;
    mutable int boundsMesh_ = 0;  // instance id: a new mesh at an old address is still new
    mutable std::uint64_t boundsMeshVersion_ = 0, boundsPose_ = 0;
};

}  // namespace engine
