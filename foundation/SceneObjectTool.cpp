/*
 * Wraps the engine's calls for cloning, finding, destroying and keeping objects.
 * InstantiateResources loads a template and hands it to the template overload, whose null check
 * covers a failed load. Keeping an object first resolves a component to its owner and then checks
 * which scene it is in.
 */
#include "foundation/SceneObjectTool.h"

#include "engine/scene/SceneManager.h"

using engine::GameObject;

GameObject* SceneObjectTool::Instantiate(GameObject* source, bool cloneNaming) {
    if (!source || !source->alive()) return nullptr;
    GameObject* clone = engine::Object::Instantiate(source);
    // A clone of a scene object arrives with the engine's suffixed name, so the source's name is
    // put back when no suffix is wanted.
    if (clone && !cloneNaming) clone->SetName(source->name());
    return clone;
}

GameObject* SceneObjectTool::Instantiate(const engine::Template* source, bool cloneNaming) {
    if (!source) return nullptr;
    GameObject* clone = engine::Object::Instantiate(source);
    // The reverse of the overload above: here the suffix is added by hand when it is wanted.
    if (clone && cloneNaming) clone->SetName(clone->name() + "(Clone)");
    return clone;
}

GameObject* SceneObjectTool::InstantiateResources(const std::string& path, bool cloneNaming) {
    return Instantiate(engine::Resources::LoadTemplate(path), cloneNaming);
}

void SceneObjectTool::Destroy(engine::Object* object) { engine::Object::Destroy(object); }

void SceneObjectTool::DestroyImmediate(engine::Object* object) { engine::Object::DestroyImmediate(object); }

bool SceneObjectTool::IsKeptAcrossScenes(const GameObject* go) {
    return go && go->alive() && go->scene() == engine::SceneManager::dontDestroyOnLoadScene();
}

void SceneObjectTool::KeepAcrossScenes(engine::Object* object) {
    if (!object || !object->alive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<engine::Component*>(object)) go = c->gameObject();
    // An object that is neither a scene object nor a component leaves go null and is ignored.
    if (!go || IsKeptAcrossScenes(go)) return;
    engine::Object::DontDestroyOnLoad(go);
}

GameObject* SceneObjectTool::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    return GameObject::Find(name);
}
