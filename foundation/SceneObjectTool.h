#pragma once
// The one way the game clones templates, finds objects by name and destroys them. Every caller in
// the game passes cloneNaming false, so instances bear their template's exact name and can be
// found by it (the screen pool and the singleton factory rely on that).
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"

#include <string>

class SceneObjectTool {
public:
    // Clones the object with its children; cloneNaming true gives the engine's "<name>(Clone)".
    static engine::GameObject* Instantiate(engine::GameObject* source, bool cloneNaming = true);
    static engine::GameObject* Instantiate(const engine::Template* source, bool cloneNaming = true);
    template <class T, class S>
    static T* Instantiate(S* source, bool cloneNaming = true) {
        engine::GameObject* go = Instantiate(source, cloneNaming);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Null, and nothing made, when no template is registered at the path.
    static engine::GameObject* InstantiateResources(const std::string& path, bool cloneNaming = true);
    template <class T>
    static T* InstantiateResources(const std::string& path, bool cloneNaming = true) {
        engine::GameObject* go = InstantiateResources(path, cloneNaming);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static void Destroy(engine::Object* object);
    static void DestroyImmediate(engine::Object* object);
    // Marks the object (or a component's object) to survive scene loads; one already kept stays
    // where it is in the kept scene.
    static void KeepAcrossScenes(engine::Object* object);
    static bool IsKeptAcrossScenes(const engine::GameObject* go);

    // The active scene object of that name, or its component T; null when none.
    static engine::GameObject* Find(const std::string& name);
    template <class T>
    static T* Find(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};
