/*
 * Drives one world from creation to teardown. The constructor makes the world current and
 * remembers the one it replaced, so worlds nest, and an outermost one also advances the run
 * counter that PerRun values compare against. Step settles the time state first, because the
 * fixed-step count, the routine waits and the behaviours' callbacks depend on it, and RunPhase
 * then passes control to the installed subsystem steps and hooks. Shutdown runs the quit and
 * destroy callbacks while the world still stands; the destructor drops whatever is left without
 * them.
 */
#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/scene/Resources.h"

#include <algorithm>

namespace engine {
namespace {
World* g_current = nullptr;
long long g_run = 0;
}  // namespace

long long detail::CurrentRun() { return g_run; }

World* World::current() { return g_current; }

World::World() {
    previous_ = g_current;
    g_current = this;
    // An outermost world is a new run; a world made inside another leaves that one's state alone.
    if (!previous_) {
        // The count moves before the two calls below, so a PerRun value read inside them already
        // resets for the new run.
        ++g_run;
        Application::ResetForNewRun();
        Resources::StartRun();
    }
    // A scene must exist from the start, because AddRoot falls back on the active one. Handles
    // begin at 1, which leaves 0 free to mean "none" in dontDestroyScene_.
    auto& s = *scenes_.emplace_back(std::make_unique<SceneData>());
    s.handle = nextSceneHandle_++;
    s.name = "";
    s.loaded = true;
    activeScene_ = s.handle;
    Application::focusChanged().Add(Delegate<void(bool)>(this, &World::OnFocus));
    Application::pauseChanged().Add(Delegate<void(bool)>(this, &World::OnPause));
}

World::~World() {
    Application::focusChanged().Remove(Delegate<void(bool)>(this, &World::OnFocus));
    Application::pauseChanged().Remove(Delegate<void(bool)>(this, &World::OnPause));
    // Coroutine frames go first, while the objects their locals may point to still exist.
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

// ---------------------------------------------------------------- frame loop

FramePhase PhaseOf(FrameSubsystem subsystem) {
    switch (subsystem) {
        case FrameSubsystem::PhysicsStep: return FramePhase::Physics;
        case FrameSubsystem::PhysicsPoses:
        case FrameSubsystem::Input:
        case FrameSubsystem::UIPointers:
        case FrameSubsystem::ColliderPointers: return FramePhase::Input;
        case FrameSubsystem::Tweens:
        case FrameSubsystem::Animation: return FramePhase::Animation;
        case FrameSubsystem::Render:
        case FrameSubsystem::Audio:
        case FrameSubsystem::Count: break;
    }
    return FramePhase::Render;
}

void World::SetSubsystem(FrameSubsystem subsystem, Hook step) {
    // Count is also the length of subsystems_, so as an index it would be one past the end.
    if (subsystem == FrameSubsystem::Count) return;
    subsystems_[static_cast<int>(subsystem)] = std::move(step);
}

bool World::HasSubsystem(FrameSubsystem subsystem) const {
    return subsystem != FrameSubsystem::Count && static_cast<bool>(subsystems_[static_cast<int>(subsystem)]);
}

int World::AddHook(FramePhase phase, Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveHook(int id) { std::erase_if(hooks_, [id](auto& h) { return h.id == id; }); }

void World::RunPhase(FramePhase phase) {
    for (int i = 0; i < static_cast<int>(FrameSubsystem::Count); ++i)
        if (subsystems_[i] && PhaseOf(static_cast<FrameSubsystem>(i)) == phase) {
            auto step = subsystems_[i];  // a step may replace itself
            step();
        }
    // The size is read again on each turn, so a hook added to this phase by a running hook still
    // runs in the same pass.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            // Called through a copy, since the hook may add or remove hooks and so move or erase
            // its own entry.
            auto hook = hooks_[i].hook;
            hook();
        }
}

template <class F>
void World::ForEachStartedBehaviour(F&& fn) {
    // Behaviours added during the pass wait for the next one.
    size_t n = behaviours_.size();
    // Indexing survives a reallocation when a callback adds behaviours. The second bound covers a
    // list that shrinks during the pass, and destroyed behaviours leave null slots until
    // CompactBehaviours runs.
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) fn(b);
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
    // The cap bounds the fixed steps of a slow frame. With the defaults, a dt of 0.5 gives a
    // scaled step of 0.333, so about 16 fixed steps instead of 25, while unscaledTime still grows
    // by 0.5.
    float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;

    ProcessSceneOperations();

    // Fixed steps
    time_.fixedAccumulator += scaled;
    // From an empty accumulator, a scaled step of 0.05 runs two steps of 0.02 and carries 0.01
    // over. The tolerance accepts a sum that rounding left just short, which can push the
    // accumulator slightly below zero, hence the clamp after the loop. A fixedDeltaTime of zero
    // would never end the loop, so it runs no steps.
    while (time_.fixedDeltaTime > 0 && time_.fixedAccumulator + 1e-6f >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        RunPendingStarts();
        time_.inFixedStep = true;
        ForEachStartedBehaviour([](Behaviour* b) { b->FixedUpdate(); });
        RunPhase(FramePhase::Physics);
        // Routines waiting for the fixed step resume inside it, after its physics.
        ++fixedIndex_;
        ResumeRoutines(WaitKind::FixedUpdate);
        time_.inFixedStep = false;
    }
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

    RunPhase(FramePhase::Input);
    RunPendingStarts();

    ForEachStartedBehaviour([](Behaviour* b) { b->Update(); });
    ResumeRoutines(WaitKind::NextFrame);
    RunPhase(FramePhase::Animation);
    ForEachStartedBehaviour([](Behaviour* b) { b->LateUpdate(); });
    RunPhase(FramePhase::Render);
    // Raised before the resume, which wants a token below the index: waits recorded with the old
    // value pass, and one recorded with the new value during the pass stays for the next frame.
    ++eofIndex_;
    ResumeRoutines(WaitKind::EndOfFrame);
    RunPhase(FramePhase::EndOfFrame);
    ProcessDestroys();
}

void World::Shutdown() {
    if (shutDown_) return;
    ForEachActiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    Application::NotifyQuitting();
    shutDown_ = true;
    routines_.clear();
    // DestroyNow edits the scenes' root lists, so the roots are copied first. A root already
    // destroyed by another's callback is still held by graveyard_, so alive() can be asked of it.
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

}  // namespace engine
