#pragma once
// Colliders: shapes attached to a game object that follow its transform. A collider with a
// Rigidbody on its object or a parent belongs to that body; otherwise it is static.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/physics/Collision.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Mesh;
class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderEntry;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider belongs to (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (empty when it is not in the simulation).
    Bounds bounds() const;
    // Casts against this collider alone, whatever its layer, trigger flag or enabled state
    // (an inactive collider is never hit).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual ColliderShape shape() const = 0;

protected:
    Collider();
    void CopyBaseInto(Collider* target) const;
    // Shape parameters changed: the simulation rebuilds the shape at the next sync.
    void MarkShapeChanged();

private:
    friend class detail::PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::uint64_t shapeVersion_ = 1;
    detail::PhysicsWorld* world_ = nullptr;
    detail::ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; MarkShapeChanged(); }
    ColliderShape shape() const override { return ColliderShape::Box; }
    Component* CloneInto(GameObject* target) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; MarkShapeChanged(); }
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    Component* CloneInto(GameObject* target) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; MarkShapeChanged(); }
    // Full height including both caps.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; MarkShapeChanged(); }
    // Axis of the capsule in local space: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int d) { direction_ = d < 0 || d > 2 ? 1 : d; MarkShapeChanged(); }
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    Component* CloneInto(GameObject* target) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh (roads, walls). Static or kinematic use takes the triangles as they are;
// on a moving body the mesh must be `convex` and collides as its hull.
class MeshCollider : public Collider {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    // The collider reads the mesh's triangles again whenever its version changes.
    void SetSharedMesh(Mesh* mesh);
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    void SetSharedMesh(std::nullptr_t) { SetSharedMesh(static_cast<Mesh*>(nullptr)); }
    bool convex() const { return convex_; }
    void SetConvex(bool c) { convex_ = c; MarkShapeChanged(); }
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    Component* CloneInto(GameObject* target) const override;

private:
    Ref<Mesh> mesh_;
    std::shared_ptr<Mesh> owned_;
    bool convex_ = false;
};

}  // namespace engine
