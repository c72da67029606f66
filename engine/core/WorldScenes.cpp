// Scenes: their roots, loads and unloads, and the queue of asynchronous scene operations.
#include "engine/core/World.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {

void World::KeepAcrossLoads(GameObject* go) { MoveRootToScene(go, dontDestroyHandle()); }

void World::MoveRootToScene(GameObject* go, int handle) {
    // Only roots sit in a scene's list, so a child is left where it is.
    if (go->transform_->parent()) return;
    RemoveRoot(go);
    AddRoot(go, handle);
}

void World::RemoveRoot(GameObject* go) {
    if (auto* s = FindScene(go->sceneHandle_)) std::erase(s->roots, go);
}

void World::AddRoot(GameObject* go, int handle) {
    SceneData* s = FindScene(handle);
    // An unknown or unloaded scene is replaced by the active one. The object then records the
    // handle of the scene that took it, not the one asked for, so RemoveRoot later searches the
    // right list.
    if (!s || !s->loaded) s = FindScene(activeScene_);
    go->sceneHandle_ = s->handle;
    s->roots.push_back(go);
}


// Unloaded scenes stay in scenes_ with loaded off, so callers that need a live scene must check
// that flag. The returned pointer survives growth of the list, because each scene is allocated
// separately.
World::SceneData* World::FindScene(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

int World::targetSceneHandle() { return activeScene_; }

void World::SetActiveSceneHandle(int handle) {
    if (handle == activeScene_) return;
    Scene previous(activeScene_);
    // Set before the event, so listeners that ask for the active scene get the new one.
    activeScene_ = handle;
    activeSceneChangedEvent.Invoke(previous, Scene(handle));
}

int World::dontDestroyHandle() {
    if (!dontDestroyScene_) {
        auto& s = *scenes_.emplace_back(std::make_unique<SceneData>());
        s.handle = nextSceneHandle_++;
        s.name = "DontDestroyOnLoad";
        s.loaded = true;
        dontDestroyScene_ = s.handle;
    }
    return dontDestroyScene_;
}

std::vector<World::SceneData*> World::loadedScenes(bool includeDontDestroy) {
    std::vector<SceneData*> out;
    SceneData* keep = nullptr;
    for (auto& s : scenes_) {
        if (!s->loaded) continue;
        if (s->handle == dontDestroyScene_) {
            keep = s.get();
            continue;
        }
        out.push_back(s.get());
    }
    if (includeDontDestroy && keep) out.push_back(keep);
    return out;
}

void World::UnloadSceneNow(int handle) {
    SceneData* s = FindScene(handle);
    if (!s || !s->loaded || handle == dontDestroyScene_) return;
    // Objects made while the scene goes (in an OnDestroy) land in it and go with it too; a chain
    // that keeps making them is cut off after a bound.
    constexpr int kMaxRounds = 64;
    // Each round takes the present roots and destroys them. If an OnDestroy makes a new root here,
    // round 0 removes the old ones and round 1 the new one. Rounds 0 to 63 run callbacks; roots
    // still left at round 64 go without.
    for (int round = 0; !s->roots.empty(); ++round) {
        auto roots = std::move(s->roots);
        s->roots.clear();
        if (round == kMaxRounds) {
            Debug::LogError("Unloading scene \"" + s->name + "\": objects keep being made while it goes; " +
                            std::to_string(roots.size()) + " destroyed without callbacks");
            for (GameObject* g : roots)
                for (GameObject* t : CollectTree(g)) {
                    for (auto& c : t->components_) c->MarkDead();
                    t->MarkDead();
                    Discard(t);
                }
            break;
        }
        for (GameObject* g : roots)
            if (g->alive()) {
                s->roots.push_back(g);  // DestroyNow takes it off the list
                DestroyNow(g);
            }
    }
    // Cleared only now, because AddRoot refuses an unloaded scene and would send objects made in
    // an OnDestroy elsewhere.
    s->loaded = false;
    Scene unloaded(handle);
    // The first scene still loaded takes over. If none is left, the handle stays on the unloaded
    // scene until a load replaces it.
    if (activeScene_ == handle) {
        auto rest = loadedScenes(false);
        if (!rest.empty()) SetActiveSceneHandle(rest.front()->handle);
    }
    sceneUnloadedEvent.Invoke(unloaded);
}

void World::LoadSceneNow(const std::string& name, LoadSceneMode mode, SceneManager::Builder& builder,
                         std::shared_ptr<AsyncOperation> op) {
    if (mode == LoadSceneMode::Single) {
        // The old scenes go before the new one is made, so their OnDestroy callbacks cannot place
        // objects in it.
        for (SceneData* s : loadedScenes(false)) UnloadSceneNow(s->handle);
    }
    auto& s = *scenes_.emplace_back(std::make_unique<SceneData>());
    s.handle = nextSceneHandle_++;
    s.name = name;
    s.loaded = true;
    int handle = s.handle;
    int previousActive = activeScene_;
    // Objects built by the scene's builder belong to it, also in additive loads.
    activeScene_ = handle;
    {
        // When this is the outermost build, Awake and OnEnable run as the scope closes, while the
        // new scene is still active, so objects they make belong to it as well.
        BuildScope scope;
        if (builder) builder(Scene(handle));
    }
    if (mode == LoadSceneMode::Additive && FindScene(previousActive) && FindScene(previousActive)->loaded) {
        activeScene_ = previousActive;
    } else {
        // Put back first so that SetActiveSceneHandle sees a change and reports the right previous
        // scene; with the new handle already in place it would return without the event.
        activeScene_ = previousActive;
        SetActiveSceneHandle(handle);
    }
    if (op) op->scene_ = Scene(handle);
    sceneLoadedEvent.Invoke(Scene(handle), mode);
}

void World::QueueSceneOperation(std::function<void()> run, std::shared_ptr<AsyncOperation> op) {
    // An operation queued in frame 10 runs in frame 11 at the earliest. One queued by a running
    // operation therefore also waits a frame.
    op->readyFrame_ = time_.frameCount + 1;
    op->progress_ = 0.1f;
    sceneOps_.push_back({std::move(run), std::move(op)});
}

void World::ProcessSceneOperations() {
    if (sceneOps_.empty()) return;
    // Operations finish in order; one held back by allowSceneActivation holds the later ones too.
    while (!sceneOps_.empty()) {
        auto& front = sceneOps_.front();
        if (front.op->readyFrame_ > time_.frameCount) break;
        if (!front.op->allowSceneActivation) {
            front.op->progress_ = 0.9f;
            break;
        }
        // Moved out and erased before it runs, since the operation may queue others and so
        // reallocate sceneOps_ under the reference.
        auto pending = std::move(front);
        sceneOps_.erase(sceneOps_.begin());
        pending.run();
        // Set before the event, so a completion listener already finds the operation done.
        pending.op->done_ = true;
        pending.op->completed.Invoke(pending.op.get());
    }
}

}  // namespace engine
