#pragma once
// Indexes the scene's objects by hierarchy path ("Root/Body/Wheel"). The index is a snapshot:
// later changes show only after the next Update(); destroyed objects read as null.
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneObjectFinder {
public:
    struct Info {
        engine::Ref<engine::GameObject> gameObject;
        std::string path;
    };

    // Every active root of the loaded scenes in the engine's order, each followed by all of its
    // descendants depth first (inactive ones included). Inactive roots are not indexed.
    SceneObjectFinder& Update();

    // The first entry whose path equals path exactly (letter case included); null when none.
    engine::GameObject* Find(const std::string& path) const;
    template <class T>
    T* Find(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<T*> FindAll() {
        SceneObjectFinder finder;
        finder.Update();
        std::vector<T*> out;
        for (const Info& info : finder._infors)
            if (engine::GameObject* go = info.gameObject.get())
                if (T* c = go->GetComponent<T>()) out.push_back(c);
        return out;
    }
    void Remove(const std::string& path);

    static std::string GetPath(const engine::GameObject* go);
    static std::string GetPath(const engine::Transform* t);

    const std::vector<Info>& infors() const { return _infors; }

private:
    void Add(engine::Transform* t);
    std::vector<Info> _infors;
};
