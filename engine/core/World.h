#pragma once
// The running world: every scene object, the loaded scenes, the frame loop, the routine scheduler
// and the engine modules' per-world state. One world is current at a time (the game's, or a test's).
//
// One frame (Step): time update; finished asynchronous scene operations; fixed steps (each:
// pending Starts, FixedUpdate, the physics step, routines waiting for the fixed step); the input
// phase; pending Starts; Update; routines waiting for the next frame, for seconds or for a
// condition; the animation phase; LateUpdate; the render phase; routines waiting for the end of
// the frame; the end-of-frame phase; deferred destroys. Within a phase the engine's subsystems run
// in the order of FrameSubsystem, then any other hooks of the phase in the order they were added.
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FramePhase { Physics, Input, Animation, Render, EndOfFrame };

// The engine's frame subsystems, in the order they run. Each belongs to one phase.
enum class FrameSubsystem {
    PhysicsStep,   // Physics: each fixed step, after FixedUpdate (bodies, contacts, triggers)
    PhysicsPoses,  // Input: once after the fixed steps, interpolated body poses
    Input,         // Input: the posted events become the frame's input state
    UIPointers,    // Input: presses and drags go through the UI, reading this frame's touches
    ColliderPointers,  // Input: the mouse over scene colliders, through the main camera
    Tweens,        // Animation: tweens advance, before the clips are sampled
    Animation,     // Animation: clip players and animators
    Render,        // Render: every camera draws, effects advance
    Audio,         // Render: listener and sources follow the frame's final poses
    Count
};
FramePhase PhaseOf(FrameSubsystem subsystem);

namespace detail {
struct RoutineEntry {
    Ref<Behaviour> owner;
    RoutineCoro root;
    bool done = false;
    ~RoutineEntry();
    RoutineCoro leaf() const;
};
}  // namespace detail

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    // Advances one frame by `deltaTime` seconds of unscaled time.
    void Step(float deltaTime);
    // OnApplicationQuit on every behaviour, the quitting notification, then every object destroyed.
    void Shutdown();
    bool isShutDown() const { return shutDown_; }

    using Hook = std::function<void()>;
    // Installs an engine subsystem's step for this world, replacing the one it had.
    void SetSubsystem(FrameSubsystem subsystem, Hook step);
    bool HasSubsystem(FrameSubsystem subsystem) const;
    // A hook of a phase that is not one of the engine's subsystems; runs after the phase's
    // subsystems, in the order hooks were added.
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // An engine module's state for this world (settings, registries, held input), made from its
    // defaults on first use and gone with the world, so a second world never sees the first's.
    template <class T>
    T& ModuleState() {
        auto& slot = moduleStates_[&stateKey<T>];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Visits every behaviour that is active and enabled (in creation order).
    void ForEachActiveBehaviour(const std::function<void(Behaviour*)>& fn);
    // Visits the objects of every loaded scene (the kept-across-loads scene last), roots in order,
    // depth first. `fn` returns false to stop.
    void ForEachGameObject(bool includeInactive, const std::function<bool(GameObject*)>& fn);

    struct TimeState {
        float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0;
        double realtime = 0;
        float fixedDeltaTime = 0.02f, fixedTime = 0, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
        long long frameCount = 0;
        bool inFixedStep = false;
        float fixedAccumulator = 0;
    };
    TimeState& time() { return time_; }
    long long endOfFrameIndex() const { return eofIndex_; }
    long long fixedStepIndex() const { return fixedIndex_; }

    // Lifecycle callbacks of objects created while a build is open run when the outermost build ends.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    struct SceneData {
        int handle = 0;
        std::string name;
        bool loaded = false;
        std::vector<GameObject*> roots;
    };
    std::vector<SceneData*> loadedScenes(bool includeDontDestroy = false);

private:
    friend class Object;
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    // ---- object store and lifecycle (WorldObjects.cpp)
    GameObject* NewGameObject(std::string name, Transform* parent);
    void OnComponentAttached(GameObject* go, Component* c);
    void RefreshActive(GameObject* go);
    void SetBehaviourEnabled(Behaviour* b, bool enabled);
    void QueueDestroy(Object* o, float delay);
    void DestroyNow(Object* o);
    void KeepAcrossLoads(GameObject* go);
    void MoveRootToScene(GameObject* go, int sceneHandle);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go, int sceneHandle);
    void RunPendingStarts();
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b);
    void UpdateActiveRecursive(GameObject* go, bool parentActive);
    void DestroyTree(GameObject* go);
    static std::vector<GameObject*> CollectTree(GameObject* go);
    void Discard(GameObject* go);
    void DestroyComponent(Component* c);
    void ProcessDestroys();
    void CompactBehaviours();
    template <class F>
    void ForEachStartedBehaviour(F&& fn);

    // ---- routine scheduler (WorldRoutines.cpp)
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(Behaviour* owner);
    void ResumeRoutines(WaitKind kindGroup);

    // ---- scenes (WorldScenes.cpp)
    SceneData* FindScene(int handle);
    int targetSceneHandle();  // where new objects go
    int activeSceneHandle() const { return activeScene_; }
    void SetActiveSceneHandle(int handle);
    int dontDestroyHandle();
    void LoadSceneNow(const std::string& name, LoadSceneMode mode, SceneManager::Builder& builder,
                      std::shared_ptr<AsyncOperation> op);
    void UnloadSceneNow(int handle);
    void QueueSceneOperation(std::function<void()> op, std::shared_ptr<AsyncOperation> async);
    void ProcessSceneOperations();
    Event<Scene, LoadSceneMode> sceneLoadedEvent;
    Event<Scene> sceneUnloadedEvent;
    Event<Scene, Scene> activeSceneChangedEvent;

    // ---- frame loop (World.cpp)
    void RunPhase(FramePhase phase);
    void OnFocus(bool focus);
    void OnPause(bool pause);

    // One key per state type (also for types local to one source file). Declared first, so the
    // modules' state is the last member to go.
    template <class T>
    static inline char stateKey = 0;
    std::unordered_map<const void*, std::shared_ptr<void>> moduleStates_;
    TimeState time_;
    long long eofIndex_ = 0;
    long long fixedIndex_ = 0;
    bool shutDown_ = false;

    std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<std::pair<Ref<Object>, float>> destroyQueue_;  // object, due time (scaled)
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> pendingActivation_;

    std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;

    std::vector<std::unique_ptr<SceneData>> scenes_;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int dontDestroyScene_ = 0;
    struct PendingSceneOp {
        std::function<void()> run;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingSceneOp> sceneOps_;

    Hook subsystems_[static_cast<int>(FrameSubsystem::Count)];
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook hook;
    };
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    World* previous_ = nullptr;
};

// An engine module's state in the current world. With no world running, a process-wide one
// answers; what is set there stays there (a world starts from the defaults).
template <class T>
T& WorldState() {
    if (World* w = World::current()) return w->ModuleState<T>();
    static T idle;
    return idle;
}

// RAII build scope: objects made inside get Awake/OnEnable only when the outermost scope closes,
// so a builder can wire a whole tree first.
struct BuildScope {
    BuildScope() { if (auto* w = World::current()) w->BeginBuild(); }
    ~BuildScope() { if (auto* w = World::current()) w->EndBuild(); }
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    if (auto* w = World::current())
        w->ForEachGameObject(includeInactive, [&](GameObject* g) {
            if (T* c = g->GetComponent<T>()) {
                if (includeInactive) { found = c; return false; }
                auto* b = dynamic_cast<Behaviour*>(c);
                if (!b || b->enabled()) { found = c; return false; }
            }
            return true;
        });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (auto* w = World::current())
        w->ForEachGameObject(includeInactive, [&](GameObject* g) {
            for (T* c : g->GetComponents<T>()) {
                auto* b = dynamic_cast<Behaviour*>(c);
                if (includeInactive || !b || b->enabled()) out.push_back(c);
            }
            return true;
        });
    return out;
}

}  // namespace engine
