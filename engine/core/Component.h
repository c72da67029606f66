#pragma once
// Components live on a GameObject; Behaviours receive the lifecycle callbacks.
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <string>
#include <vector>

namespace engine {

class Collision;
class Collider;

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

    // Copies this component onto `target` for scene-object cloning. Components that can be cloned
    // override it; the default clones nothing.
    virtual Component* CloneInto(GameObject* target) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine now up to its first wait, then from the frame loop; stopped when this
    // behaviour is disabled or destroyed.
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
