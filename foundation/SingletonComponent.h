#pragma once
// A scene-component singleton found or created on first access. A later duplicate destroys its
// whole scene object. After the registered instance is destroyed the next access finds or makes a
// new one. Subclasses that override Awake must call the base version first.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/SceneObjectTool.h"
#include "foundation/TypeNameTool.h"

template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    // Whether the instance survives scene loads (set in the scene data or before first access).
    bool keepAcrossScenes = true;

    static T* Instance() {
        if (!_instance.get()) {
            T* found = engine::FindObjectOfType<T>();
            if (!found && engine::World::current()) {
                engine::GameObject* go = engine::GameObject::Create(TypeNameTool::Of<T>());
                found = go->AddComponent<T>();
            }
            if (found && found->alive()) _instance = found;
        }
        T* inst = _instance.get();
        if (inst && inst->keepAcrossScenes) SceneObjectTool::KeepAcrossScenes(inst->gameObject());
        return inst;
    }

    static bool IsInstanceExisting() { return _instance.get() != nullptr; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = _instance.get();
        if (registered == self) return;
        if (registered) {
            engine::Object::Destroy(gameObject());
            return;
        }
        _instance = self;
        if (keepAcrossScenes) SceneObjectTool::KeepAcrossScenes(gameObject());
    }

private:
    static inline engine::Ref<T> _instance;
};
