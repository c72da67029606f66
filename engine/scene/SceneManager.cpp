/*
 * Registers scene builders by name and passes scene requests to the running world, which holds the
 * scenes themselves. A Scene is just a number that is looked up again on each call, so a stale
 * handle gives empty answers. Loading checks the name at once; the plain form then loads directly,
 * while the async forms queue the work in the world and return an operation to follow.
 * Registration and name lookups need no world, but the other SceneManager calls log an error
 * without one.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <map>

namespace engine {
namespace {
// The running world, or null (logged): with no world every call does nothing and reads empty.
World* world(const char* call) {
    World* w = World::current();
    if (!w) Debug::LogError(std::string("SceneManager::") + call + ": no world is running");
    return w;
}
// name() returns a reference, so the empty result needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

// ---- Scene

bool Scene::IsValid() const {
    // The handle's own methods ask World::current() directly rather than world(), so testing a
    // handle with no world running logs nothing.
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
    // Counts each entry in the root list, including objects no longer alive, so it can be larger
    // than the list from GetRootGameObjects, which skips those.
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
    // Created on first use, so a RegisterScene call made while other static objects are being set
    // up still finds a working map.
    static std::map<std::string, SceneManager::Builder> b;
    return b;
}

// Registering a name again replaces its builder for later loads.
void SceneManager::RegisterScene(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return builders().count(name) > 0; }
// The names come out in sorted order, as the map keeps them, not in the order of registration.
std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : builders()) names.push_back(entry.first);
    return names;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    World* w = world("LoadScene");
    if (!w) return;
    auto it = builders().find(name);
    if (it == builders().end()) {
        Debug::LogError("SceneManager: no scene named \"" + name + "\"");
        return;
    }
    // A copy, so the function being run stays intact even if the scene it builds registers the
    // same name again.
    auto builder = it->second;
    w->LoadSceneNow(name, mode, builder, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    World* w = world("LoadSceneAsync");
    if (!w) return nullptr;
    auto it = builders().find(name);
    if (it == builders().end()) {
        Debug::LogError("SceneManager: no scene named \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    auto builder = it->second;
    // Everything is captured by value because the work runs after this call has returned. The
    // builder is the one registered now; replacing it before the queue runs does not affect this
    // load. The operation goes both to the queue and to the load itself.
    w->QueueSceneOperation([w, name, mode, builder, op]() mutable { w->LoadSceneNow(name, mode, builder, op); }, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    World* w = world("UnloadSceneAsync");
    if (!w) return nullptr;
    auto* s = w->FindScene(scene.handle());
    // Refuses unknown handles, scenes whose loading has not finished and the world's don't-destroy
    // scene. The caller gets null, so the result has to be tested before use.
    if (!s || !s->loaded || scene.handle() == w->dontDestroyHandle()) {
        Debug::LogWarning("SceneManager: the scene to unload is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = scene;
    int handle = scene.handle();
    // Only the handle is captured, not the scene pointer s, so the scene is looked up afresh when
    // the queue runs.
    w->QueueSceneOperation([w, handle] { w->UnloadSceneNow(handle); }, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() {
    World* w = world("GetActiveScene");
    return w ? Scene(w->activeSceneHandle()) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    World* w = world("SetActiveScene");
    if (!w) return false;
    auto* s = w->FindScene(scene.handle());
    // A scene still being loaded cannot become active; false tells the caller that the active
    // scene is unchanged.
    if (!s || !s->loaded) return false;
    w->SetActiveSceneHandle(scene.handle());
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    World* w = world("GetSceneByName");
    if (!w) return Scene();
    // When several loaded scenes share a name, the first in the world's list wins. No match gives
    // a default handle, whose number is 0.
    for (auto* s : w->loadedScenes(false))
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

int SceneManager::sceneCount() {
    World* w = world("sceneCount");
    return w ? static_cast<int>(w->loadedScenes(false).size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    World* w = world("GetSceneAt");
    if (!w) return Scene();
    // The same list that sceneCount() measures, so valid indices run from 0 to sceneCount() - 1.
    // An index may mean another scene once scenes have been loaded or unloaded.
    auto scenes = w->loadedScenes(false);
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::dontDestroyOnLoadScene() {
    World* w = world("dontDestroyOnLoadScene");
    return w ? Scene(w->dontDestroyHandle()) : Scene();
}

// With no world the events are ones nothing raises, so a listener added then hears nothing.
namespace {
template <class E>
E& idleEvent() {
    static E e;
    // There is one static event per event type, so listeners added by earlier calls are dropped
    // here rather than piling up.
    e.Clear();
    return e;
}
}  // namespace

// The event belongs to the current world, so listeners have to be added again for a new world, and
// the reference should not be kept beyond this one.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    World* w = world("sceneLoaded");
    return w ? w->sceneLoadedEvent : idleEvent<Event<Scene, LoadSceneMode>>();
}
Event<Scene>& SceneManager::sceneUnloaded() {
    World* w = world("sceneUnloaded");
    return w ? w->sceneUnloadedEvent : idleEvent<Event<Scene>>();
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    World* w = world("activeSceneChanged");
    return w ? w->activeSceneChangedEvent : idleEvent<Event<Scene, Scene>>();
}

}  // namespace engine
