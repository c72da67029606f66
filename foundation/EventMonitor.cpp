/*
 * Logs engine callbacks as they arrive at one object. The callbacks hand their own public switch,
 * their name and sometimes an argument text to Report, which decides whether to write. Scene loads
 * come by another path: Awake subscribes to the scene manager's event, OnSceneLoaded passes the
 * scene's handle on to OnLevelWasLoaded, and OnDestroy unsubscribes.
 */
#include "foundation/EventMonitor.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneManager.h"

namespace {
using SceneLoadedHandler = engine::Event<engine::Scene, engine::LoadSceneMode>::Handler;
std::string Text(bool value) { return value ? "True" : "False"; }
// An absent object is printed as the word null, so callers can pass a missing collider straight
// in.
std::string Describe(const engine::Object* object) { return object ? object->name() : std::string("null"); }
}  // namespace

// The switch is read on each call, so it can be flipped while running. An empty argument still
// leaves the parentheses: Start on an object named Bike logs "Start() Bike".
void EventMonitor::Report(bool on, const char* notification, const std::string& argument) {
    if (!on) return;
    engine::Debug::Log(std::string(notification) + "(" + argument + ") " + gameObject()->name());
}

void EventMonitor::Awake() {
    Report(awake, "Awake");
    // The subscription does not depend on a switch; onLevelWasLoaded is checked only when a scene
    // has loaded.
    engine::SceneManager::sceneLoaded().Add(SceneLoadedHandler(this, &EventMonitor::OnSceneLoaded));
    _listening = true;
}

void EventMonitor::Start() { Report(start, "Start"); }
void EventMonitor::OnEnable() { Report(onEnable, "OnEnable"); }
void EventMonitor::OnDisable() { Report(onDisable, "OnDisable"); }

void EventMonitor::OnDestroy() {
    Report(onDestroy, "OnDestroy");
    // Without Awake there is nothing to remove. The handler is built again from the same object
    // and method as in Awake, so the two expressions must be changed together.
    if (_listening) engine::SceneManager::sceneLoaded().Remove(SceneLoadedHandler(this, &EventMonitor::OnSceneLoaded));
}

void EventMonitor::Update() { Report(update, "Update"); }
void EventMonitor::LateUpdate() { Report(lateUpdate, "LateUpdate"); }
void EventMonitor::FixedUpdate() { Report(fixedUpdate, "FixedUpdate"); }
// With focus gained on an object named Bike this logs "OnApplicationFocus(True) Bike".
void EventMonitor::OnApplicationFocus(bool focus) { Report(onApplicationFocus, "OnApplicationFocus", Text(focus)); }
void EventMonitor::OnApplicationPause(bool pause) { Report(onApplicationPause, "OnApplicationPause", Text(pause)); }
void EventMonitor::OnApplicationQuit() { Report(onApplicationQuit, "OnApplicationQuit"); }
// The handle becomes the logged number; the load mode is ignored.
void EventMonitor::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) { OnLevelWasLoaded(scene.handle()); }

void EventMonitor::OnLevelWasLoaded(int level) { Report(onLevelWasLoaded, "OnLevelWasLoaded", std::to_string(level)); }

void EventMonitor::OnCollisionEnter(const engine::Collision& c) {
    Report(onCollisionEnter, "OnCollisionEnter", Describe(c.collider.get()));
}
// The name text is made even with the switch off, since arguments are evaluated before Report
// runs.
void EventMonitor::OnCollisionStay(const engine::Collision& c) {
    Report(onCollisionStay, "OnCollisionStay", Describe(c.collider.get()));
}
void EventMonitor::OnCollisionExit(const engine::Collision& c) {
    Report(onCollisionExit, "OnCollisionExit", Describe(c.collider.get()));
}
void EventMonitor::OnTriggerEnter(engine::Collider* other) { Report(onTriggerEnter, "OnTriggerEnter", Describe(other)); }
void EventMonitor::OnTriggerStay(engine::Collider* other) { Report(onTriggerStay, "OnTriggerStay", Describe(other)); }
void EventMonitor::OnTriggerExit(engine::Collider* other) { Report(onTriggerExit, "OnTriggerExit", Describe(other)); }
void EventMonitor::OnGUI() { Report(onGUI, "OnGUI"); }

void EventMonitor::OnMouseEnter() { Report(onMouseEnter, "OnMouseEnter"); }
void EventMonitor::OnMouseOver() { Report(onMouseOver, "OnMouseOver"); }
void EventMonitor::OnMouseExit() { Report(onMouseExit, "OnMouseExit"); }
void EventMonitor::OnMouseDown() { Report(onMouseDown, "OnMouseDown"); }
void EventMonitor::OnMouseDrag() { Report(onMouseDrag, "OnMouseDrag"); }
void EventMonitor::OnMouseUp() { Report(onMouseUp, "OnMouseUp"); }
void EventMonitor::OnMouseUpAsButton() { Report(onMouseUpAsButton, "OnMouseUpAsButton"); }
void EventMonitor::OnBecameVisible() { Report(onBecameVisible, "OnBecameVisible"); }
void EventMonitor::OnBecameInvisible() { Report(onBecameInvisible, "OnBecameInvisible"); }
void EventMonitor::OnPreCull() { Report(onPreCull, "OnPreCull"); }
void EventMonitor::OnPreRender() { Report(onPreRender, "OnPreRender"); }
void EventMonitor::OnPostRender() { Report(onPostRender, "OnPostRender"); }
// The name logged here is that of the other game object, not of a collider.
void EventMonitor::OnParticleCollision(engine::GameObject* other) {
    Report(onParticleCollision, "OnParticleCollision", Describe(other));
}
void EventMonitor::OnAnimatorMove() { Report(onAnimatorMove, "OnAnimatorMove"); }
