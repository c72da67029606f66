#include "engine/scene/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {
World& world() {
    static World* none = nullptr;
    World* w = World::current();
    if (!w) {
        Debug::LogError("SceneManager: no world is running");
        return *none;
    }
    return *w;
}
const std::string kEmpty;
}  // namespace

// ---- Scene

bool Scene::IsValid() const {
    World* w = World::current();
    return w && w->FindScene(handle_);
}
bool Scene::isLoaded() const {
    World* w = World::current();
    auto* s = w ? w->FindScene(handle_) : nullptr;
    return s && s->loaded;
}
const std::string& Scene::name() const {
    World* w = World::current();
    auto* s = w ? w->FindScene(handle_) : nullptr;
    return s ? s->name : kEmpty;
}
int Scene::rootCount() const {
    World* w = World::current();
    auto* s = w ? w->FindScene(handle_) : nullptr;
    return s ? static_cast<int>(s->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    World* w = World::current();
    auto* s = w ? w->FindScene(handle_) : nullptr;
    if (!s) return {};
    std::vector<GameObject*> out;
    for (GameObject* g : s->roots)
        if (g->alive()) out.push_back(g);
    return out;
}

// ---- SceneManager

// Registered builders are kept beyond one world, so a test world sees the game's scenes.
static std::map<std::string, SceneManager::Builder>& builders() {
    static std::map<std::string, SceneManager::Builder> b;
    return b;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return builders().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        Debug::LogError("SceneManager: no scene named \"" + name + "\"");
        return;
    }
    auto builder = it->second;
    world().LoadSceneNow(name, mode, builder, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    auto it = builders().find(name);
    if (it == builders().end()) {
        Debug::LogError("SceneManager: no scene named \"" + name + "\"");
        return nullptr;
    }
    auto builder = it->second;
    World* w = &world();
    w->QueueSceneOperation([w, name, mode, builder, op]() mutable { w->LoadSceneNow(name, mode, builder, op); }, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    World* w = &world();
    auto* s = w->FindScene(scene.handle());
    if (!s || !s->loaded || scene == dontDestroyOnLoadScene()) {
        Debug::LogWarning("SceneManager: the scene to unload is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = scene;
    int handle = scene.handle();
    w->QueueSceneOperation([w, handle] { w->UnloadSceneNow(handle); }, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() { return Scene(world().activeSceneHandle()); }

bool SceneManager::SetActiveScene(Scene scene) {
    auto* s = world().FindScene(scene.handle());
    if (!s || !s->loaded) return false;
    world().SetActiveSceneHandle(scene.handle());
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto* s : world().loadedScenes(false))
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(world().loadedScenes(false).size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto scenes = world().loadedScenes(false);
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::dontDestroyOnLoadScene() { return Scene(world().dontDestroyHandle()); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return world().sceneLoadedEvent; }
Event<Scene>& SceneManager::sceneUnloaded() { return world().sceneUnloadedEvent; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return world().activeSceneChangedEvent; }

}  // namespace engine
