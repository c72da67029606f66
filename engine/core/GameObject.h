/*
 * Defines the scene object that owns a list of components, with templates that add them and look
 * them up by dynamic type. AddComponent builds a component, records how to copy it and passes it
 * to AttachComponent. Lookups test live components on this object, down its subtree through
 * VisitTree, or up through its parents. The Component versions at the end forward to the owning
 * object.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
// True when T declares CloneInto itself (not only inherits it).
template <class T>
constexpr bool kOwnCloneInto = std::is_same_v<decltype(&T::CloneInto), Component* (T::*)(GameObject*) const>;

// The cast is unchecked, so T must be the exact type the source was created as; a base type would
// slice the copy. AddComponent keeps this rule by taking the copier from the same T it constructs.
template <class T>
std::unique_ptr<Component> CopyComponent(const Component& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
}

// Gives null for a type that declares its own CloneInto or cannot be copy constructed.
// Object::CloneComponent tries CloneInto first and needs this copier only when that returns null.
template <class T>
constexpr ComponentCopier CopierOf() {
    if constexpr (!kOwnCloneInto<T> && std::is_copy_constructible_v<T>)
        return &CopyComponent<T>;
    else
        return nullptr;
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built (or the active scene), at the root or
    // under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    // The template this object was built from, if any (its clones keep it too).
    const Template* sourceTemplate() const { return template_.get(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Set here because T is known only in this template; AttachComponent sees a plain
        // Component.
        static_cast<Component*>(raw)->copier_ = detail::CopierOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    // T may also be a base class or an interface the component inherits. With several matches, the
    // one attached first wins.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The search includes this object and visits parents before their children, so a match here
    // wins over one further down.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject* g) {
            for (auto* c : g->GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects only; a name with "/" is a path from a root ("Root/Child") or, with a
    // leading "/", from a root exactly.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Depth-first over this object and its descendants; `visit` returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const;

private:
    friend class World;
    friend class Transform;
    friend class Object;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);

    Transform* transform_ = nullptr;
    // Each component has its own allocation, so raw pointers handed out by AddComponent and
    // GetComponent stay valid when this vector grows.
    std::vector<std::unique_ptr<Component>> components_;
    // The object's own switch, changed by SetActive. The tree and parent lookups test
    // activeInHierarchy_ instead, which starts false.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    bool destroyQueued_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    int sceneHandle_ = 0;
    std::shared_ptr<const Template> template_;  // shared, so a re-registered template outlives its instances
    friend class Template;
};

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

// The result is false only when `visit` asked to stop, and that false travels up through the
// recursion to end the whole walk. A dead or excluded inactive object returns true, which skips
// its subtree but lets its siblings be visited.
template <class F>
bool GameObject::VisitTree(bool includeInactive, F&& visit) const {
    if (!alive()) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(this)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject()->VisitTree(includeInactive, visit)) return false;
    return true;
}

// Starts at this object and climbs to the root. Inactive objects are passed over without ending
// the climb.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// gameObject_ is set in AttachComponent, after construction, so a lookup made from a component's
// constructor gives null.
template <class T>
T* Component::GetComponent() const { return gameObject_ ? gameObject_->GetComponent<T>() : nullptr; }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr; }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
