/*
 * Forwards a component's questions to its GameObject and a behaviour's enabling and routines to
 * the current World. Without an object the lookups give null, false or an empty string, and
 * without a world the routine calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

const std::string& Component::objectName() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

Component* Component::CloneInto(GameObject*) const { return nullptr; }

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag changes before the world is told, and it changes even when there is no world.
    enabled_ = enabled;
    if (auto* w = World::current()) w->SetBehaviourEnabled(this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
    return alive() && enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (auto* w = World::current()) return w->StartRoutine(this, std::move(routine));
    return {};
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (auto* w = World::current()) w->StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
    if (auto* w = World::current()) w->StopRoutines(this);
}

namespace {
// The function is taken by value so that it lives in the coroutine's frame during the wait; a
// reference could dangle by then.
Routine InvokeLater(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    fn();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float delay) { StartCoroutine(InvokeLater(std::move(fn), delay)); }

}  // namespace engine
