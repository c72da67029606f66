#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextId{1};
}

Object::Object() : Object("") {}
Object::Object(std::string name) : id_(nextId++), name_(std::move(name)), life_(std::make_shared<detail::Life>()) {
    life_->object = this;
}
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

GameObject* Object::Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->alive()) return nullptr;
    GameObject* clone = nullptr;
    if (original->sourceTemplate()) {
        BuildScope scope;
        clone = original->sourceTemplate()->Build(parent);
        if (!clone) return nullptr;
        clone->transform()->SetLocalPosition(original->transform()->localPosition());
        clone->transform()->SetLocalRotation(original->transform()->localRotation());
        clone->transform()->SetLocalScale(original->transform()->localScale());
        clone->SetActive(original->activeSelf());
    } else {
        BuildScope scope;
        std::function<GameObject*(GameObject*, Transform*)> copy = [&](GameObject* src, Transform* p) {
            GameObject* g = GameObject::Create(src->name(), p);
            g->SetActive(src->activeSelf());
            g->SetLayer(src->layer());
            g->SetTag(src->tag());
            src->transform()->CloneInto(g);
            for (auto& c : src->components())
                if (c.get() != src->transform() && c->alive() && !c->CloneInto(g))
                    Debug::LogWarning("Instantiate: component of " + src->name() + " cannot be cloned");
            for (Transform* child : src->transform()->children()) copy(child->gameObject(), g->transform());
            return g;
        };
        clone = copy(original, parent);
    }
    clone->SetName(original->name() + "(Clone)");
    return clone;
}

}  // namespace engine
