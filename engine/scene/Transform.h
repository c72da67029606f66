#pragma once
// A node of the scene graph. Local pose is stored; the world pose is composed through the parents
// and kept until this transform or a parent changes, so reading it is cheap at any depth.
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Local pose
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { SetLocalRotationExact(q.normalized()); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotationExact(Quaternion::Euler(e)); }

    // World pose
    Vector3 position() const { return Cached().position; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return Cached().rotation; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return Cached().scale; }
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    Matrix4x4 localToWorldMatrix() const { return Cached().matrix; }
    // Kept like the world pose: inverted once per change.
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 v, Space space = Space::Self);
    void Translate(float x, float y, float z, Space space = Space::Self) { Translate({x, y, z}, space); }
    void Translate(Vector3 v, const Transform* relativeTo);
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate({x, y, z}, space); }
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { if (target) LookAt(target->position(), worldUp); }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    // A descendant by relative path ("Body/Wheel"); inactive objects are found too.
    Transform* Find(const std::string& path) const;
    void DetachChildren();

    // Counts the changes of this transform's world pose (its own local pose, a parent's, or its
    // place in the hierarchy): a reader that keeps the value it last saw knows whether anything
    // moved since. Reading it brings the world pose up to date.
    std::uint64_t changeCount() const {
        Cached();
        return changeCount_;
    }
    // Counts every change of any transform in the process, and every other change a cache of the
    // scene must see at once (an object's activation or layer, a collider's flags): the physics
    // mirror tells from it that nothing moved since its last look.
    static std::uint64_t sceneChangeCount() { return sceneChangeCount_; }
    static void NoteSceneChange() {
        ++sceneChangeCount_;
        ++otherChangeCount_;
    }
    // Counts only the changes NoteSceneChange reports (not poses): while it stands still, what moved
    // since a look is exactly the transforms that TakeChanged hands out.
    static std::uint64_t otherChangeCount() { return otherChangeCount_; }
    // The watched transforms whose world pose changed since the last call (each once, in the order of their
    // first change), and the list starts again. One reader only: the physics mirror.
    static void TakeChanged(std::vector<Transform*>& out);
    // Only watched transforms are listed (those a collider sits on).
    void WatchChanges() { watched_ = true; }
    void UnwatchChanges() { watched_ = false; }

    Component* CloneInto(GameObject* target) const override;

private:
    struct WorldPose {
        Matrix4x4 matrix;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    const WorldPose& Cached() const {
        if (dirty_) Refresh();
        return world_;
    }
    void Refresh() const;
    // The world pose of this transform and everything under it is out of date. A dirty
    // transform's children are always dirty too, so marking stops where it finds one.
    void MarkChanged();
    void SetLocalRotationExact(Quaternion q);

    friend class GameObject;
    friend class World;
    void AttachTo(Transform* parent, int index);
    void Detach();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable WorldPose world_;
    mutable Matrix4x4 inverse_;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    std::uint64_t changeCount_ = 1;
    std::int64_t changedSlot_ = -1;  // place in the changed list, -1 when not in it
    bool watched_ = false;
    static inline std::uint64_t sceneChangeCount_ = 1;
    static inline std::uint64_t otherChangeCount_ = 1;
    // Never destroyed: transforms of a world torn down at exit still leave it.
    static inline std::vector<Transform*>& changed_ = *new std::vector<Transform*>;
};

}  // namespace engine
