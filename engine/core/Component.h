#pragma once
// Components live on a GameObject; Behaviours receive the lifecycle callbacks.
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collision;
class Collider;
class Component;

namespace detail {
// Makes a copy of a component of one concrete type (set by AddComponent<T>).
using ComponentCopier = std::unique_ptr<Component> (*)(const Component& source);
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Names follow the object: a component's name is its object's name.
    const std::string& objectName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Copies this component onto `target` for scene-object cloning, for components whose copy
    // needs more than their fields (engine components holding a backend's state). Every other
    // component is cloned through its copy constructor with its current field values; one whose
    // fields cannot be copied (a vector of unique_ptr) deletes its copy constructor.
    virtual Component* CloneInto(GameObject* target) const;

protected:
    // A copy belongs to no object until it is attached.
    Component(const Component& other) : Object(other) {}

private:
    friend class GameObject;
    friend class World;
    friend class Object;
    GameObject* gameObject_ = nullptr;
    detail::ComponentCopier copier_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;
    // A copy keeps the enabled flag; its lifecycle starts afresh.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine now up to its first wait, then from the frame loop; stopped when this
    // behaviour is disabled or destroyed. A behaviour that is disabled, or whose object is
    // inactive, starts none (logged): it would be stopped before its first resume anyway.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls a method by delay (seconds of scaled time); cancelled like a routine.
    void Invoke(std::function<void()> fn, float delay);

    // Lifecycle, in the engine's order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}
    // The mouse over the object's collider, as the main camera sees it (button 0 presses).
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // A renderer of the object started or stopped being drawn by any camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // On a camera's object: before its culling, before and after its drawing.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    // Particles of a colliding particle system hit the object, or this object's particles hit `other`.
    virtual void OnParticleCollision(GameObject* /*other*/) {}
    // The object's animator has stepped its state machine this frame.
    virtual void OnAnimatorMove() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine
