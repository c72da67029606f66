/*
 * Ties collision shapes to the physics world: a collider registers itself when built and leaves
 * when destroyed, and in between it holds settings for the world to read. Shape setters end in
 * MarkShapeChanged, which raises shapeVersion_ and notes a scene change, while the enabled and
 * trigger flags note the scene change alone. Bounds and single-collider ray casts are passed to
 * the world; without one they answer with an empty box and false.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace engine {

// The derived part does not exist yet while this runs, so Add must not call the pure virtual
// shape().
Collider::Collider() {
    if (auto* pw = detail::PhysicsWorld::Current(true)) pw->Add(this);
}

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

// Queries between physics steps see these at once: they tell the mirror to look again.
void Collider::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Transform::NoteSceneChange();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Transform::NoteSceneChange();
}

void Collider::MarkShapeChanged() {
    ++shapeVersion_;
    Transform::NoteSceneChange();
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const { return world_ ? world_->BoundsOf(this) : Bounds(); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return world_ && world_->RaycastCollider(this, ray, hit, maxDistance);
}

void Collider::CopyBaseInto(Collider* target) const {
    target->enabled_ = enabled_;
    target->isTrigger_ = isTrigger_;
}

Component* BoxCollider::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<BoxCollider>();
    // This writes the two flags without noting a scene change; the setters after it do that and
    // raise the clone's shape version.
    CopyBaseInto(c);
    c->SetCenter(center_);
    c->SetSize(size_);
    return c;
}

Component* SphereCollider::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<SphereCollider>();
    CopyBaseInto(c);
    c->SetCenter(center_);
    c->SetRadius(radius_);
    return c;
}

Component* CapsuleCollider::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<CapsuleCollider>();
    CopyBaseInto(c);
    c->SetCenter(center_);
    c->SetRadius(radius_);
    c->SetHeight(height_);
    c->SetDirection(direction_);
    return c;
}

void MeshCollider::SetSharedMesh(Mesh* mesh) {
    mesh_ = mesh;
    // Passing the raw pointer of the mesh already owned keeps the ownership; a different mesh or
    // null gives it up.
    if (owned_.get() != mesh) owned_.reset();
    MarkShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = mesh.get();
    owned_ = std::move(mesh);
    MarkShapeChanged();
}

Component* MeshCollider::CloneInto(GameObject* target) const {
    auto* c = target->AddComponent<MeshCollider>();
    CopyBaseInto(c);
    if (owned_) c->SetSharedMesh(owned_);
    else c->SetSharedMesh(mesh_.get());
    c->SetConvex(convex_);
    return c;
}

}  // namespace engine
