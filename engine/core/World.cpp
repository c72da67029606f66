#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {
namespace {
World* g_current = nullptr;
}

World* World::current() { return g_current; }

World::World() {
    previous_ = g_current;
    g_current = this;
    Application::ResetForNewRun();
    auto& s = *scenes_.emplace_back(std::make_unique<SceneData>());
    s.handle = nextSceneHandle_++;
    s.name = "";
    s.loaded = true;
    activeScene_ = s.handle;
    focusListener_ = 1;
    Application::focusChanged().Add(Delegate<void(bool)>(this, &World::OnFocus));
    Application::pauseChanged().Add(Delegate<void(bool)>(this, &World::OnPause));
}

World::~World() {
    Application::focusChanged().Remove(Delegate<void(bool)>(this, &World::OnFocus));
    Application::pauseChanged().Remove(Delegate<void(bool)>(this, &World::OnPause));
    routines_.clear();
    // Destroy everything without running callbacks into a world that is going away.
    for (auto& [id, go] : objects_) {
        for (auto& c : go->components_) c->MarkDead();
        go->MarkDead();
    }
    objects_.clear();
    graveyard_.clear();
    if (g_current == this) g_current = previous_;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewGameObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    objects_.emplace(raw->GetInstanceID(), std::move(go));
    raw->sceneHandle_ = targetSceneHandle();
    raw->AttachComponent(std::make_unique<Transform>());
    if (parent) {
        raw->transform_->AttachTo(parent, -1);
    } else {
        AddRoot(raw, raw->sceneHandle_);
    }
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    raw->activeInHierarchy_ = parentActive && raw->activeSelf_;
    if (raw->activeInHierarchy_) raw->everActive_ = true;
    return raw;
}

void World::OnComponentAttached(GameObject* go, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    if (!go->activeInHierarchy_) return;
    if (building()) {
        pendingActivation_.emplace_back(go);
        return;
    }
    ActivateBehaviour(b);
}

void World::ActivateBehaviour(Behaviour* b) {
    if (!b->alive()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (!b->alive() || !b->gameObject()->activeInHierarchy_) return;
    }
    if (b->enabled_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
        if (!b->started_ && !b->startQueued_ && b->alive()) {
            b->startQueued_ = true;
            pendingStart_.emplace_back(b);
        }
    }
}

void World::DeactivateBehaviour(Behaviour* b) {
    if (!b->enabledCalled_) return;
    b->enabledCalled_ = false;
    StopRoutines(b);
    b->OnDisable();
}

void World::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    GameObject* go = b->gameObject();
    if (!go || !go->activeInHierarchy_) return;
    if (building() && !b->awoken_) return;  // the build's end activates it
    if (enabled)
        ActivateBehaviour(b);
    else
        DeactivateBehaviour(b);
}

void World::RefreshActive(GameObject* go) {
    Transform* p = go->transform_->parent();
    UpdateActiveRecursive(go, !p || p->gameObject()->activeInHierarchy_);
}

void World::UpdateActiveRecursive(GameObject* go, bool parentActive) {
    if (!go->alive()) return;
    bool now = parentActive && go->activeSelf_;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (now) {
        go->everActive_ = true;
        if (building()) {
            pendingActivation_.emplace_back(go);
        } else {
            auto comps = go->GetComponents<Behaviour>();
            for (Behaviour* b : comps) {
                if (!go->activeInHierarchy_) break;
                ActivateBehaviour(b);
            }
        }
    } else {
        for (Behaviour* b : go->GetComponents<Behaviour>()) DeactivateBehaviour(b);
    }
    auto children = go->transform_->children();
    for (Transform* c : children) UpdateActiveRecursive(c->gameObject(), go->activeInHierarchy_);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (buildDepth_ <= 0) return;
    if (--buildDepth_ > 0) return;
    // Objects may create more objects in Awake; those activate at once since the build is closed.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    for (auto& ref : pending) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy_) continue;
        for (Behaviour* b : go->GetComponents<Behaviour>()) {
            if (!go->activeInHierarchy_) break;
            ActivateBehaviour(b);
        }
    }
}

void World::KeepAcrossLoads(GameObject* go) { MoveRootToScene(go, dontDestroyHandle()); }

void World::MoveRootToScene(GameObject* go, int handle) {
    if (go->transform_->parent()) return;
    RemoveRoot(go);
    AddRoot(go, handle);
}

void World::RemoveRoot(GameObject* go) {
    if (auto* s = FindScene(go->sceneHandle_)) std::erase(s->roots, go);
}

void World::AddRoot(GameObject* go, int handle) {
    SceneData* s = FindScene(handle);
    if (!s || !s->loaded) s = FindScene(activeScene_);
    go->sceneHandle_ = s->handle;
    s->roots.push_back(go);
}

// ---------------------------------------------------------------- destruction

void World::QueueDestroy(Object* o, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (delay <= 0 && go->destroyQueued_) return;
        if (delay <= 0) go->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(Ref<Object>(o), time_.time + std::max(0.0f, delay));
}

void World::DestroyNow(Object* o) {
    if (!o || !o->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        bool wasRoot = !go->transform_->parent();
        DestroyTree(go);
        if (wasRoot) RemoveRoot(go);
        else go->transform_->Detach();
        // Kept until the frame ends, so a caller still inside one of its methods stays safe.
        for (GameObject* g : CollectTree(go)) {
            auto found = objects_.find(g->GetInstanceID());
            if (found != objects_.end()) {
                graveyard_.push_back(std::move(found->second));
                objects_.erase(found);
            }
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogWarning("A Transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        DestroyComponent(c);
        return;
    }
    o->MarkDead();
}

std::vector<GameObject*> World::CollectTree(GameObject* go) {
    std::vector<GameObject*> all{go};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_->children_) all.push_back(c->gameObject());
    return all;
}

void World::DestroyTree(GameObject* go) {
    // Callbacks first for the whole tree, then the tree reads as destroyed.
    std::vector<GameObject*> all = CollectTree(go);
    for (GameObject* g : all) {
        for (Behaviour* b : g->GetComponents<Behaviour>()) {
            if (b->enabledCalled_) DeactivateBehaviour(b);
        }
    }
    for (GameObject* g : all) {
        for (Behaviour* b : g->GetComponents<Behaviour>()) {
            StopRoutines(b);
            if (b->awoken_) b->OnDestroy();
        }
    }
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->registryIndex_ >= 0) {
                behaviours_[static_cast<size_t>(b->registryIndex_)] = nullptr;
                b->registryIndex_ = -1;
                behavioursDirty_ = true;
            }
            c->MarkDead();
        }
        g->MarkDead();
    }
}

void World::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->enabledCalled_) DeactivateBehaviour(b);
        StopRoutines(b);
        if (b->awoken_) b->OnDestroy();
        if (b->registryIndex_ >= 0) {
            behaviours_[static_cast<size_t>(b->registryIndex_)] = nullptr;
            b->registryIndex_ = -1;
            behavioursDirty_ = true;
        }
    }
    c->MarkDead();
    if (!go) return;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void World::ProcessDestroys() {
    if (!destroyQueue_.empty()) {
        std::vector<std::pair<Ref<Object>, float>> later;
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& [ref, due] : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (due > time_.time) {
                later.emplace_back(ref, due);
                continue;
            }
            DestroyNow(o);
        }
        for (auto& l : later) destroyQueue_.push_back(l);
    }
    graveyard_.clear();
    CompactBehaviours();
}

void World::CompactBehaviours() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[out] = behaviours_[i];
        behaviours_[out]->registryIndex_ = static_cast<int>(out);
        ++out;
    }
    behaviours_.resize(out);
}

// ---------------------------------------------------------------- frame loop

int World::AddHook(FramePhase phase, Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveHook(int id) { std::erase_if(hooks_, [id](auto& h) { return h.id == id; }); }

void World::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            auto hook = hooks_[i].hook;
            hook();
        }
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::ForEachActiveBehaviour(const std::function<void(Behaviour*)>& fn) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->isActiveAndEnabled()) fn(b);
    }
}

void World::Step(float dt) {
    if (shutDown_) return;
    // Time
    if (dt < 0) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.realtime += dt;
    time_.unscaledTime += dt;
    float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;

    ProcessSceneOperations();

    // Fixed steps
    time_.fixedAccumulator += scaled;
    while (time_.fixedDeltaTime > 0 && time_.fixedAccumulator + 1e-6f >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        RunPendingStarts();
        time_.inFixedStep = true;
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
        }
        RunHooks(FramePhase::Physics);
        // Routines waiting for the fixed step resume inside it, after its physics.
        ++fixedIndex_;
        ResumeRoutines(WaitKind::FixedUpdate);
        time_.inFixedStep = false;
    }
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

    RunHooks(FramePhase::Input);
    RunPendingStarts();

    {
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->isActiveAndEnabled()) b->Update();
        }
    }
    ResumeRoutines(WaitKind::NextFrame);
    RunHooks(FramePhase::Animation);
    {
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
        }
    }
    RunHooks(FramePhase::Render);
    ++eofIndex_;
    ResumeRoutines(WaitKind::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);
    ProcessDestroys();
}

void World::Shutdown() {
    if (shutDown_) return;
    ForEachActiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    Application::NotifyQuitting();
    shutDown_ = true;
    routines_.clear();
    std::vector<GameObject*> roots;
    for (auto* s : loadedScenes(true))
        for (GameObject* g : s->roots) roots.push_back(g);
    for (GameObject* g : roots)
        if (g->alive()) DestroyNow(g);
    graveyard_.clear();
    CompactBehaviours();
}

void World::OnFocus(bool focus) {
    ForEachActiveBehaviour([focus](Behaviour* b) { b->OnApplicationFocus(focus); });
}

void World::OnPause(bool pause) {
    ForEachActiveBehaviour([pause](Behaviour* b) { b->OnApplicationPause(pause); });
}

void World::ForEachGameObject(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    for (SceneData* s : loadedScenes(true)) {
        auto roots = s->roots;
        for (GameObject* g : roots) {
            bool go = g->VisitTree(includeInactive, [&](const GameObject* x) { return fn(const_cast<GameObject*>(x)); });
            if (!go) return;
        }
    }
}

// ---------------------------------------------------------------- scenes

World::SceneData* World::FindScene(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

int World::targetSceneHandle() { return activeScene_; }

void World::SetActiveSceneHandle(int handle) {
    if (handle == activeScene_) return;
    Scene previous(activeScene_);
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
                    if (auto found = objects_.find(t->GetInstanceID()); found != objects_.end()) {
                        graveyard_.push_back(std::move(found->second));
                        objects_.erase(found);
                    }
                }
            break;
        }
        for (GameObject* g : roots)
            if (g->alive()) {
                s->roots.push_back(g);  // DestroyNow takes it off the list
                DestroyNow(g);
            }
    }
    s->loaded = false;
    Scene unloaded(handle);
    if (activeScene_ == handle) {
        auto rest = loadedScenes(false);
        if (!rest.empty()) SetActiveSceneHandle(rest.front()->handle);
    }
    sceneUnloadedEvent.Invoke(unloaded);
}

void World::LoadSceneNow(const std::string& name, LoadSceneMode mode, SceneManager::Builder& builder,
                         std::shared_ptr<AsyncOperation> op) {
    if (mode == LoadSceneMode::Single) {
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
        BuildScope scope;
        if (builder) builder(Scene(handle));
    }
    if (mode == LoadSceneMode::Additive && FindScene(previousActive) && FindScene(previousActive)->loaded) {
        activeScene_ = previousActive;
    } else {
        activeScene_ = previousActive;
        SetActiveSceneHandle(handle);
    }
    if (op) op->scene_ = Scene(handle);
    sceneLoadedEvent.Invoke(Scene(handle), mode);
}

void World::QueueSceneOperation(std::function<void()> run, std::shared_ptr<AsyncOperation> op) {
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
        auto pending = std::move(front);
        sceneOps_.erase(sceneOps_.begin());
        pending.run();
        pending.op->done_ = true;
        pending.op->completed.Invoke(pending.op.get());
    }
}

// ---------------------------------------------------------------- routines

detail::RoutineEntry::~RoutineEntry() {
    if (root) root.destroy();
}

detail::RoutineCoro detail::RoutineEntry::leaf() const {
    RoutineCoro h = root;
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner || !owner->alive()) return {};
    // Routines stop when their behaviour is disabled, so a disabled one starts none.
    if (!owner->isActiveAndEnabled()) {
        GameObject* go = owner->gameObject();
        std::string name = go ? go->name() : std::string("?");
        Debug::LogWarning(go && !go->activeInHierarchy() ? "A routine cannot start on the inactive object " + name
                                                          : "A routine cannot start on a disabled behaviour of " + name);
        return {};
    }
    auto entry = std::make_shared<detail::RoutineEntry>();
    entry->owner = owner;
    entry->root = routine.release();
    routines_.push_back(entry);
    RoutineHandle handle{std::weak_ptr<detail::RoutineEntry>(entry)};
    entry->root.resume();
    if (entry->root && (entry->root.done() || entry->root.promise().failed)) {
        entry->done = true;
        std::erase(routines_, entry);
    }
    return handle;
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto e = handle.entry().lock();
    if (!e) return;
    e->done = true;
    std::erase(routines_, e);
}

void World::StopRoutines(Behaviour* owner) {
    if (routines_.empty()) return;
    std::vector<std::shared_ptr<detail::RoutineEntry>> stopped;
    for (auto& e : routines_)
        if (e->owner.get() == owner || !e->owner) {
            e->done = true;
            stopped.push_back(e);
        }
    if (stopped.empty()) return;
    std::erase_if(routines_, [](auto& e) { return e->done; });
    // Frames are destroyed when the last reference goes, after the list no longer holds them.
}

void World::ResumeRoutines(WaitKind group) {
    if (routines_.empty()) return;
    auto snapshot = routines_;
    for (auto& e : snapshot) {
        if (e->done) continue;
        if (!e->owner) {
            e->done = true;
            continue;
        }
        detail::RoutineCoro leaf = e->leaf();
        if (!leaf || leaf.done()) continue;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait.kind) {
            case WaitKind::FixedUpdate:
                ready = group == WaitKind::FixedUpdate && p.token < fixedIndex_;
                break;
            case WaitKind::EndOfFrame:
                ready = group == WaitKind::EndOfFrame && p.token < eofIndex_;
                break;
            case WaitKind::NextFrame:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount;
                break;
            // A small tolerance keeps sums of frame steps (0.1 + 0.1 + 0.1) from missing their frame.
            case WaitKind::Seconds:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount &&
                        time_.time + 1e-5 >= p.startTime + p.wait.seconds;
                break;
            case WaitKind::RealSeconds:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount &&
                        time_.realtime + 1e-5 >= p.startTime + p.wait.seconds;
                break;
            case WaitKind::Until:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount && (!p.wait.until || p.wait.until());
                break;
        }
        if (!ready) continue;
        leaf.resume();
        if (e->root.done() || e->root.promise().failed) e->done = true;
    }
    std::erase_if(routines_, [](auto& e) { return e->done; });
}

}  // namespace engine
