/*
 * Gives engine objects an id and a shared life record, passes destruction to the current World,
 * and clones object trees. Cloning takes two passes: CloneTree builds the copies while filling a
 * CloneRemap with source-to-copy pairs and the Refs held by copied components, then Instantiate
 * redirects those Refs. A Ref to an object outside the tree has no entry in the map and keeps its
 * target.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"

#include <atomic>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {
std::atomic<int> nextId{1};
}

Object::Object() : Object("") {}
Object::Object(std::string name) : id_(nextId++), name_(std::move(name)), life_(std::make_shared<detail::Life>()) {
    life_->object = this;
}
// Refs share the life record and can outlast the object; clearing it here makes their get() return
// null instead of a dangling pointer.
Object::~Object() {
    life_->alive = false;
    life_->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
    if (!object || !object->alive()) return;
    if (auto* w = World::current()) w->QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* w = World::current()) w->DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || !object->alive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + go->name());
        return;
    }
    if (auto* w = World::current()) w->KeepAcrossLoads(go);
}

GameObject* Object::Instantiate(const Template* tmpl, Transform* parent) {
    if (!tmpl) return nullptr;
    return tmpl->Build(parent);
}

namespace detail {
struct CloneRemap {
    std::unordered_map<const Object*, Object*> clones;  // source object -> its copy
    std::vector<std::pair<void*, RefRemapFn>> noted;     // live Refs copied by the copy running now
    std::vector<std::pair<void*, RefRemapFn>> members;   // Refs owned by a copy
};

// Dereferences activeCloneRemap without a test, so callers must check it first, as Ref does.
void NoteCopiedRef(void* ref, RefRemapFn remap) { activeCloneRemap->noted.emplace_back(ref, remap); }

void ForgetRef(void* ref) {
    auto& noted = activeCloneRemap->noted;
    // Searches from the back, where a short-lived Ref that was just noted will be.
    // std::next(it).base() is the forward iterator to the same element.
    for (auto it = noted.rbegin(); it != noted.rend(); ++it)
        if (it->first == ref) {
            noted.erase(std::next(it).base());
            return;
        }
}

Object* FindClone(const CloneRemap& map, const Object* source) {
    auto it = map.clones.find(source);
    return it == map.clones.end() ? nullptr : it->second;
}
}  // namespace detail

// Copies one component of `src` onto `target`, through its own CloneInto or its copy constructor.
bool Object::CloneComponent(const Component& src, GameObject* target, detail::CloneRemap& map) {
    if (Component* c = src.CloneInto(target)) {
        map.clones[&src] = c;
        return true;
    }
    if (!src.copier_) return false;
    map.noted.clear();
    // Set only around the copier call, so that Refs copied elsewhere are not noted.
    detail::activeCloneRemap = &map;
    std::unique_ptr<Component> copy = src.copier_(src);
    detail::activeCloneRemap = nullptr;
    // These addresses stay good after the copy is handed to the target, because only the owning
    // pointer moves, not the component.
    map.members.insert(map.members.end(), map.noted.begin(), map.noted.end());
    map.noted.clear();
    // Lets the clone be cloned in turn.
    copy->copier_ = src.copier_;
    map.clones[&src] = copy.get();
    target->AttachComponent(std::move(copy));
    return true;
}

GameObject* Object::CloneTree(GameObject* src, Transform* parent, detail::CloneRemap& map) {
    GameObject* g = GameObject::Create(src->name(), parent);
    map.clones[src] = g;
    map.clones[src->transform()] = g->transform();
    g->SetActive(src->activeSelf());
    g->SetLayer(src->layer());
    g->SetTag(src->tag());
    // The new object already has a transform, so the source's is applied directly and the loop
    // below leaves it out.
    src->transform()->CloneInto(g);
    for (auto& c : src->components())
        if (c.get() != src->transform() && c->alive() && !CloneComponent(*c, g, map))
            Debug::LogWarning("Instantiate: a component of " + src->name() + " cannot be copied and is left out");
    for (Transform* child : src->transform()->children()) CloneTree(child->gameObject(), g->transform(), map);
    return g;
}

GameObject* Object::Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->alive()) return nullptr;
    GameObject* clone = nullptr;
    {
        // Callbacks run once the whole copy exists and its references point into it.
        BuildScope scope;
        detail::CloneRemap map;
        clone = CloneTree(original, parent, map);
        if (!clone) return nullptr;
        // Waits for the full tree because a Ref can name an object copied after its holder: a
        // parent's component pointing at a child is copied before that child's copy exists.
        for (auto& [ref, fn] : map.members) fn(ref, map);
        clone->template_ = original->template_;
    }
    clone->SetName(original->name() + "(Clone)");
    return clone;
}

}  // namespace engine
