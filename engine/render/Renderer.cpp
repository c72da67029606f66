/*
 * Keeps a list of renderers per world, manages material slots and works out world-space boxes. The
 * constructor enters a renderer in the list and the destructor takes it out, so the list holds raw
 * pointers it does not own. materials_ and instanced_ run in parallel: a false flag marks a slot
 * whose material may be shared, and material() and materials() swap it for a clone before handing
 * it out. MeshRenderer finds its mesh through the MeshFilter on the same object and caches the
 * resulting box.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {
// Each world keeps its own list.
std::vector<Renderer*>& Registry() { return WorldState<std::vector<Renderer*>>(); }
// Unlike the registry, this is one value for the whole process. isVisible() compares a renderer's
// own frame with it, and -1 means no frame has been recorded.
long long g_lastRenderFrame = -1;

// Gives the axis-aligned box around the transformed box without visiting its eight corners:
// absolute matrix entries add up the farthest reach along each world axis. A quarter turn about y
// takes extents (1, 2, 3) to (3, 2, 1), since row 0 gives 0*1 + 0*2 + 1*3.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }
Renderer::~Renderer() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::all() { return Registry(); }
long long Renderer::lastRenderFrame() { return g_lastRenderFrame; }
void Renderer::SetLastRenderFrame(long long f) { g_lastRenderFrame = f; }

bool Renderer::isActiveAndEnabled() const {
    return enabled_ && alive() && gameObject() && gameObject()->alive() && gameObject()->activeInHierarchy();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    // The flags must keep the same length as materials_, because the accessors index both with one
    // slot number.
    instanced_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
    // The clone replaces the pointer in this slot only, so other holders of the shared material
    // see no change. A null slot is left alone and returned as null.
    if (!instanced_[0] && materials_[0]) {
        auto copy = materials_[0]->Clone();
        copy->SetName(materials_[0]->name() + " (Instance)");
        materials_[0] = copy;
        instanced_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!instanced_[i] && materials_[i]) {
            auto copy = materials_[i]->Clone();
            copy->SetName(materials_[i]->name() + " (Instance)");
            materials_[i] = copy;
            instanced_[i] = true;
        }
    return materials_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which clears the flag; with it set, material() returns this
    // very object instead of a clone.
    instanced_[0] = true;
}

Bounds Renderer::bounds() const {
    Bounds b;
    if (transform()) b.center = transform()->position();
    return b;
}

void Renderer::CopyRendererTo(Renderer& r) const {
    r.enabled_ = enabled_;
    r.materials_ = materials_;
    // The target starts with the same material pointers, so its flags are cleared and its first
    // material() call makes a clone of its own.
    r.instanced_.assign(materials_.size(), false);
    r.shadowCastingMode = shadowCastingMode;
    r.receiveShadows = receiveShadows;
    r.sortingOrder = sortingOrder;
}

Component* MeshFilter::CloneInto(GameObject* target) const {
    auto* f = target->AddComponent<MeshFilter>();
    f->mesh_ = mesh_;
    return f;
}

// Looks the filter up again on each call, so a swapped mesh is picked up at once. The raw pointer
// lasts only as long as something still holds the mesh.
Mesh* MeshRenderer::mesh() const {
    auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    if (!m || m->vertices.empty()) return Renderer::bounds();
    std::uint64_t pose = transform()->changeCount();
    // The cached box depends on three things: which mesh, its version and the transform's change
    // count. A mismatch in one is enough to rebuild, and all three keys are stored together with
    // the new box.
    if (m->GetInstanceID() != boundsMesh_ || m->version() != boundsMeshVersion_ || pose != boundsPose_) {
        bounds_ = TransformBounds(m->UpdatedBounds(), transform()->localToWorldMatrix());
        boundsMesh_ = m->GetInstanceID();
        boundsMeshVersion_ = m->version();
        boundsPose_ = pose;
    }
    return bounds_;
}

Component* MeshRenderer::CloneInto(GameObject* target) const {
    auto* r = target->AddComponent<MeshRenderer>();
    CopyRendererTo(*r);
    return r;
}

}  // namespace engine
