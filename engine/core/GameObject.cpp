/*
 * Implements creation, activation, layers, component attachment and lookup by name or tag for game
 * objects. Whatever concerns the whole scene goes to the current World, which makes the objects,
 * is told of attached components and active changes, and supplies the iteration behind the
 * lookups. With no world running, Create and the lookups give null or an empty list, while the
 * setters still change the object's own fields.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::current();
    if (!w) {
        Debug::LogError("GameObject::Create: no world is running");
        return nullptr;
    }
    return w->NewGameObject(std::move(name), parent);
}

// A child reports the handle stored on its root, so its own sceneHandle_ is not consulted while it
// has a parent.
Scene GameObject::scene() const { return Scene(transform_ && transform_->parent() ? transform_->root()->gameObject()->sceneHandle_ : sceneHandle_); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform::NoteSceneChange();
    if (auto* w = World::current()) w->RefreshActive(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("GameObject::SetLayer: layer out of range 0..31: " + std::to_string(layer));
        return;
    }
    layer_ = layer;
    Transform::NoteSceneChange();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Cached before the world is told, so transform() already works inside OnComponentAttached.
    if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
    if (auto* w = World::current()) w->OnComponentAttached(this, raw);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    World* w = World::current();
    if (!w || nameOrPath.empty()) return nullptr;
    GameObject* found = nullptr;
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath;
        // Both path forms start at a root, so a leading slash is only stripped. "/Root/Child/Leaf"
        // gives rootName "Root" and rest "Child/Leaf"; "/Root" leaves rest empty and matches the
        // root itself.
        bool rooted = path[0] == '/';
        if (rooted) path.erase(0, 1);
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        w->ForEachGameObject(false, [&](GameObject* g) {
            if (g->transform()->parent()) return true;
            if (g->name() != rootName) return true;
            Transform* t = rest.empty() ? g->transform() : g->transform()->Find(rest);
            // The object at the end of the path can be inactive under an active root, so it is
            // tested separately. A miss goes on to the next root of the same name.
            if (t && t->gameObject()->activeInHierarchy()) {
                found = t->gameObject();
                return false;
            }
            return true;
        });
        return found;
    }
    w->ForEachGameObject(false, [&](GameObject* g) {
        if (g->name() == nameOrPath) {
            found = g;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    if (auto* w = World::current())
        w->ForEachGameObject(false, [&](GameObject* g) {
            if (g->tag() == tag) {
                found = g;
                return false;
            }
            return true;
        });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    if (auto* w = World::current())
        w->ForEachGameObject(false, [&](GameObject* g) {
            if (g->tag() == tag) out.push_back(g);
            return true;
        });
    return out;
}

}  // namespace engine
