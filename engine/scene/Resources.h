#pragma once
// Resources by path. Data assets are read once from assets/Resources/<path>.json into the asset's
// C++ class (whose defaults stand where the file says nothing); templates are C++ builders
// registered under their resource path. Both are kept for the run.
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Transform;

// The base of data assets.
class ScriptableObject : public Object {
public:
    ScriptableObject() = default;
    // Applies the fields that the JSON holds; the rest keep their defaults.
    virtual void Deserialize(const Json& json) {}
};

// Registered templates are held shared: re-registering a path replaces the template for new
// loads, while objects built from the old one keep it alive.
class Template final : public Object, public std::enable_shared_from_this<Template> {
public:
    using Builder = std::function<GameObject*()>;
    Template(std::string path, Builder builder);
    const std::string& path() const { return path_; }
    // Builds a fresh object tree; lifecycle callbacks run once the whole tree exists.
    GameObject* Build(Transform* parent = nullptr) const;

private:
    std::string path_;
    Builder builder_;
};

class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadAsset(path, [] { return std::unique_ptr<ScriptableObject>(new T()); }));
    }
    // Registers an asset made in code at a path (tests, generated assets); replaces a cached one.
    static void RegisterAsset(const std::string& path, std::unique_ptr<ScriptableObject> asset);
    static void RegisterTemplate(const std::string& path, Template::Builder builder);
    static const Template* LoadTemplate(const std::string& path);
    static bool Exists(const std::string& path);
    // Reads assets/Resources/<path>.json; null json when missing or unreadable (logged).
    static Json ReadJson(const std::string& path);
    static std::string FilePath(const std::string& path);
    // Drops cached data assets (they are read again on the next Load).
    static void UnloadAll();
    static void UnloadUnusedAssets() {}

private:
    // Registered templates and read assets belong to the run: a new run (a second test world in
    // the same process) reads and registers afresh. Called as the run's first world is made.
    friend class World;
    static void StartRun();
    static Object* LoadAsset(const std::string& path, const std::function<std::unique_ptr<ScriptableObject>()>& make);
};

}  // namespace engine
