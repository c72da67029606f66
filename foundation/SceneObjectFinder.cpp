/*
 * Walks the active roots depth first into a flat list of objects and paths, which lookups then
 * scan from the front. Update starts from an empty list, so an entry dropped by Remove returns if
 * its object is still there. GetPath builds the text that Find compares with.
 */
#include "foundation/SceneObjectFinder.h"

#include "engine/core/World.h"
#include "engine/scene/Transform.h"

#include <algorithm>

using engine::GameObject;
using engine::Transform;

SceneObjectFinder& SceneObjectFinder::Update() {
    _infors.clear();
    engine::World* world = engine::World::current();
    if (!world) return *this;
    for (auto* scene : world->loadedScenes(true)) {
        std::vector<GameObject*> roots = scene->roots;
        for (GameObject* root : roots)
            if (root->alive() && root->activeSelf()) Add(root->transform());
    }
    return *this;
}

void SceneObjectFinder::Add(Transform* t) {
    _infors.push_back({engine::Ref<GameObject>(t->gameObject()), GetPath(t)});
    for (Transform* child : t->children()) Add(child);
}

GameObject* SceneObjectFinder::Find(const std::string& path) const {
    for (const Info& info : _infors)
        if (info.path == path) return info.gameObject.get();
    return nullptr;
}

// Drops each entry with this exact path, duplicates included; entries of its descendants stay.
void SceneObjectFinder::Remove(const std::string& path) {
    std::erase_if(_infors, [&](const Info& i) { return i.path == path; });
}

std::string SceneObjectFinder::GetPath(const GameObject* go) { return go ? GetPath(go->transform()) : std::string(); }

std::string SceneObjectFinder::GetPath(const Transform* t) {
    if (!t) return {};
    std::string path = t->gameObject()->name();
    // Climbing from Wheel gives "Wheel", then "Body/Wheel", then "Root/Body/Wheel".
    for (const Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}
