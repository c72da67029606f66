#pragma once
// A factory base for lazily created run-long services, optionally cloned from a template resource.
// Each subclass keeps its own static instance and accessor:
//
//     static Foo* instance() {
//         if (!_instance.get()) _instance = NewInstance();
//         return _instance.get();
//     }
//
// Nothing is created once the app has started quitting while an instance of T existed. Duplicates
// are not guarded against: the accessor keeps the first one it made.
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"
#include "foundation/SceneObjectTool.h"
#include "foundation/TypeNameTool.h"

#include <string>

template <class T>
class SingletonService : public engine::Behaviour {
public:
    SingletonService() { engine::Application::quitting().Add(QuitHandler()); }
    ~SingletonService() override { engine::Application::quitting().Remove(QuitHandler()); }

    static T* NewInstance(const std::string& assetPath, bool keepAcrossScenes = true) {
        if (_instanceOff || !engine::World::current()) return nullptr;
        const std::string& name = TypeNameTool::Of<T>();
        T* service = nullptr;
        if (engine::GameObject* existing = SceneObjectTool::Find(name)) service = existing->GetComponent<T>();
        if (!service && !assetPath.empty()) service = FromTemplate(assetPath);
        if (!service) service = engine::GameObject::Create(name)->template AddComponent<T>();
        if (!service || !service->alive()) return nullptr;
        if (keepAcrossScenes) SceneObjectTool::KeepAcrossScenes(service->gameObject());
        static_cast<SingletonService<T>*>(service)->OnInstance();
        return service;
    }
    // Without this a string literal would pick the bool overload.
    static T* NewInstance(const char* assetPath, bool keepAcrossScenes = true) {
        return NewInstance(std::string(assetPath ? assetPath : ""), keepAcrossScenes);
    }
    static T* NewInstance(bool keepAcrossScenes = true) { return NewInstance(std::string(), keepAcrossScenes); }

    static bool instanceOff() { return _instanceOff; }

    // Does nothing: calling it through a subclass's accessor makes sure the service exists.
    void Alive() const {}

protected:
    // Called once on every instance that NewInstance creates or finds.
    virtual void OnInstance() {}

private:
    engine::Delegate<void()> QuitHandler() { return engine::Delegate<void()>(this, &SingletonService::OnAppQuitting); }
    void OnAppQuitting() {
        if (alive()) _instanceOff = true;
    }

    // A missing template, or one without the component, is logged and answered with a plain
    // object named after T, so the service still exists and is found by name next time.
    static T* FromTemplate(const std::string& assetPath) {
        engine::GameObject* clone = SceneObjectTool::InstantiateResources(assetPath, false);
        if (!clone) {
            engine::Debug::LogError("[" + TypeNameTool::Of<T>() + "] no template at " + assetPath + "; a plain one is made");
            return nullptr;
        }
        if (T* service = clone->GetComponent<T>()) return service;
        engine::Debug::LogError("[" + TypeNameTool::Of<T>() + "] the template at " + assetPath +
                                " holds no such component; a plain one is made");
        engine::Object::DestroyImmediate(clone);
        return nullptr;
    }

    static inline engine::PerRun<bool> _instanceOff{false};  // for the run
};
