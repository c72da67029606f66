/*
 * Finds data assets and templates by path in one store that belongs to the process, not to a
 * world. Loading an asset first tries the store, then reads the JSON file, fills a new object from
 * it and keeps that object. Templates come only from registration and build object trees on
 * request. StartRun empties both maps, so what a run needs must be registered after it.
 */
#include "engine/scene/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {
struct Store {
    std::map<std::string, std::unique_ptr<ScriptableObject>> assets;
    std::map<std::string, std::shared_ptr<Template>> templates;
};
Store& store() {
    static Store s;
    return s;
}
// "Items/Sword" gives "Sword"; a path without a slash is returned whole.
std::string leafName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

Template::Template(std::string path, Builder builder)
    : Object(leafName(path)), path_(std::move(path)), builder_(std::move(builder)) {}

GameObject* Template::Build(Transform* parent) const {
    if (!builder_ || !World::current()) return nullptr;
    // Stays open until the function returns, so the tree is still inside the scope when it is
    // given its template and its parent.
    BuildScope scope;
    GameObject* root = builder_();
    if (!root) return nullptr;
    // A template not made by the registry (a local one) is not owned: its caller keeps it alive.
    std::shared_ptr<const Template> self = weak_from_this().lock();
    // The second form is a shared_ptr with an empty owner: it points at this template but neither
    // counts nor deletes it.
    root->template_ = self ? self : std::shared_ptr<const Template>(std::shared_ptr<void>(), this);
    if (parent) root->transform()->SetParent(parent, false);
    return root;
}

std::string Resources::FilePath(const std::string& path) { return Application::dataPath() + "/Resources/" + path + ".json"; }

Json Resources::ReadJson(const std::string& path) {
    std::ifstream in(FilePath(path));
    // A missing file gives null JSON without a log line; only a failed parse is logged.
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // The last two arguments make parse errors throw, which the catch below relies on, and
        // allow comments in the file.
        return Json::parse(ss.str(), nullptr, true, true);
    } catch (const std::exception& e) {
        Debug::LogError("[Resources] " + path + " cannot be read: " + e.what());
        return nullptr;
    }
}

bool Resources::Exists(const std::string& path) {
    auto& s = store();
    if (s.assets.count(path) || s.templates.count(path)) return true;
    std::ifstream in(FilePath(path));
    return static_cast<bool>(in);
}

Object* Resources::LoadAsset(const std::string& path, const std::function<std::unique_ptr<ScriptableObject>()>& make) {
    auto& s = store();
    // A cached asset that is no longer alive is not returned; it is read again and its entry
    // replaced.
    if (auto it = s.assets.find(path); it != s.assets.end() && it->second->alive()) return it->second.get();
    std::ifstream probe(FilePath(path));
    if (!probe) return nullptr;
    probe.close();
    Json json = ReadJson(path);
    auto asset = make();
    asset->SetName(leafName(path));
    if (json.is_object()) {
        try {
            asset->Deserialize(json);
        } catch (const std::exception& e) {
            // The asset is still stored and returned after a failure, so later loads get the same
            // object without another read or log line.
            Debug::LogError("[Resources] " + path + " holds a bad value (" + e.what() + "); defaults used where it failed");
        }
    } else {
        Debug::LogError("[Resources] " + path + " is not a JSON object; the asset keeps its defaults");
    }
    Object* raw = asset.get();
    s.assets[path] = std::move(asset);
    return raw;
}

void Resources::RegisterAsset(const std::string& path, std::unique_ptr<ScriptableObject> asset) {
    if (asset && asset->name().empty()) asset->SetName(leafName(path));
    store().assets[path] = std::move(asset);
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
    store().templates[path] = std::make_shared<Template>(path, std::move(builder));
}

const Template* Resources::LoadTemplate(const std::string& path) {
    auto& t = store().templates;
    auto it = t.find(path);
    return it == t.end() ? nullptr : it->second.get();
}

// The store owns the assets and Load returns raw pointers, so pointers obtained before this call
// must not be used after it.
void Resources::UnloadAll() { store().assets.clear(); }

void Resources::StartRun() {
    store().assets.clear();
    store().templates.clear();
}

}  // namespace engine
