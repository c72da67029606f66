// The object store and the lifecycle: creation, activation, Start, destruction.
#include "engine/core/World.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {

// The object enters the store before its Transform is attached and its place is chosen. Only a
// parentless object goes into a scene's root list; a child is reached through its parent's
// Transform. No callback is run from here directly: behaviours attached later go through
// OnComponentAttached.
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
    // Under an inactive parent this is false even when activeSelf_ is true, and
    // UpdateActiveRecursive turns it on when the parent becomes active.
    raw->activeInHierarchy_ = parentActive && raw->activeSelf_;
    if (raw->activeInHierarchy_) raw->everActive_ = true;
    return raw;
}

void World::OnComponentAttached(GameObject* go, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    // The behaviour remembers its slot, so destruction can null it without a search.
    // CompactBehaviours must rewrite this index whenever it moves an entry.
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    if (!go->activeInHierarchy_) return;
    if (building()) {
        // The object is queued, not the behaviour, so three behaviours attached in a build give
        // three entries. The repeats do no harm, because awoken_ and enabledCalled_ let each
        // callback through once.
        pendingActivation_.emplace_back(go);
        return;
    }
    ActivateBehaviour(b);
}

// Awake runs once, even for a disabled behaviour, while OnEnable needs enabled_ and runs again
// after each deactivation. Each flag is set before its callback, so a callback that leads back
// here does not trigger itself a second time.
void World::ActivateBehaviour(Behaviour* b) {
    if (!b->alive()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        // Awake may have destroyed the behaviour or deactivated its object, and then OnEnable must
        // not follow.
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
    // OnDisable is paired with an earlier OnEnable; a behaviour that never got the one does not
    // get the other.
    if (!b->enabledCalled_) return;
    b->enabledCalled_ = false;
    StopRoutines(b);
    b->OnDisable();
}

void World::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    GameObject* go = b->gameObject();
    // Nothing is lost on an inactive object: ActivateBehaviour reads enabled_ when the object
    // becomes active.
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
    // When this object's effective state stays the same, so does that of its descendants, and the
    // walk can stop. Switching an object off under an inactive parent ends here.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (now) {
        go->everActive_ = true;
        if (building()) {
            pendingActivation_.emplace_back(go);
        } else {
            auto comps = go->GetComponents<Behaviour>();
            for (Behaviour* b : comps) {
                // A callback of an earlier behaviour may have switched the object off again, and
                // the remaining ones must then not be activated.
                if (!go->activeInHierarchy_) break;
                ActivateBehaviour(b);
            }
        }
    } else {
        for (Behaviour* b : go->GetComponents<Behaviour>()) DeactivateBehaviour(b);
    }
    auto children = go->transform_->children();
    // Passes the object's present state rather than the one computed above, because the callbacks
    // may have changed it. The child list is a copy for the same reason.
    for (Transform* c : children) UpdateActiveRecursive(c->gameObject(), go->activeInHierarchy_);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (buildDepth_ <= 0) return;
    // Only the outermost scope goes on: with two nested builds the first call takes the depth from
    // 2 to 1 and returns, the second reaches 0 and activates.
    if (--buildDepth_ > 0) return;
    // Objects may create more objects in Awake; those activate at once since the build is closed.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    for (auto& ref : pending) {
        GameObject* go = ref.get();
        // Objects destroyed or switched off during the build are skipped; the latter are activated
        // when they next become active.
        if (!go || !go->activeInHierarchy_) continue;
        for (Behaviour* b : go->GetComponents<Behaviour>()) {
            if (!go->activeInHierarchy_) break;
            ActivateBehaviour(b);
        }
    }
}

// ---------------------------------------------------------------- destruction

void World::QueueDestroy(Object* o, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (delay <= 0 && go->destroyQueued_) return;
        if (delay <= 0) go->destroyQueued_ = true;
    }
    // The due time is on the scaled clock: a delay of 3 asked at time 2 is due at 5, and a
    // timeScale of 0 holds it back. A negative delay counts as zero.
    destroyQueue_.emplace_back(Ref<Object>(o), time_.time + std::max(0.0f, delay));
}

void World::DestroyNow(Object* o) {
    if (!o || !o->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        bool wasRoot = !go->transform_->parent();
        DestroyTree(go);
        if (wasRoot) RemoveRoot(go);
        else go->transform_->Detach();
        // Only the top object was unlinked. Its descendants must stay attached until here, since
        // CollectTree finds them through their Transforms.
        for (GameObject* g : CollectTree(go)) Discard(g);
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

// Kept until the frame ends, so a caller still inside one of its methods stays safe.
void World::Discard(GameObject* go) {
    auto found = objects_.find(go->GetInstanceID());
    // An object that already left the store is ignored, so it cannot enter the graveyard twice.
    if (found == objects_.end()) return;
    graveyard_.push_back(std::move(found->second));
    objects_.erase(found);
}

std::vector<GameObject*> World::CollectTree(GameObject* go) {
    std::vector<GameObject*> all{go};
    // The list serves as its own work queue, so parents come before their children. It grows
    // during the loop, which is why it is walked by index.
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_->children_) all.push_back(c->gameObject());
    return all;
}

// Works in three passes: OnDisable across the tree, then OnDestroy, then the marking. An OnDestroy
// can therefore still reach the other objects of the tree, with the enabled behaviours already
// disabled.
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
            // A behaviour whose object was never active had no Awake and gets no OnDestroy.
            if (b->awoken_) b->OnDestroy();
        }
    }
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->registryIndex_ >= 0) {
                // The slot is nulled, not erased, because a pass over behaviours_ may be under way
                // and the other registry indices must keep their meaning.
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
        // The queue is taken out first, so a destroy requested by a callback in this loop lands in
        // the fresh queue and waits for the next frame's call.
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

// Closes the gaps in place and keeps creation order: A, null, C becomes A, C, with C's index going
// from 2 to 1. The write position never passes the read position, so no unread entry is
// overwritten.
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


void World::RunPendingStarts() {
    // Repeats until nothing is queued, so behaviours activated by a Start get their own Start in
    // the same call.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            b->startQueued_ = false;
            // One that was disabled before its turn is dropped, but startQueued_ is already
            // cleared, so its next activation queues it again.
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}


}  // namespace engine
