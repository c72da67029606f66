#pragma once
// A self-registering scene-component singleton, found or created on first access and kept across
// scene loads. The first instance created is registered; a later one loses only its T component.
// Once the registered instance is destroyed it is never recreated: Instance() yields null for the
// rest of the run, as it does while the app quits.
//
// Subclasses that override Awake, Start or OnDestroy must call the base version first.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "foundation/ApplicationState.h"
#include "foundation/SceneObjectTool.h"
#include "foundation/TypeNameTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

template <class T>
class SSingleton : public engine::Behaviour {
public:
    // Switches this object's trace log on (off by default: no singleton logs anything then).
    bool PrintTrace = false;

    static T* Instance() {
        if (ApplicationState::IsQuitting()) return nullptr;
        if (T* live = _instance.get()) return live;
        if (_isDestroyed) return nullptr;
        if (T* found = engine::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        if (!engine::World::current()) return nullptr;
        engine::GameObject* go = engine::GameObject::Create("__" + TypeNameTool::Of<T>() + " (Singleton)");
        T* made = go->AddComponent<T>();
        // Inside an open build the creation stage runs later; register now so this call returns it.
        if (!_instance.get() && made->alive()) _instance = made;
        if (_instance.get() == made) SceneObjectTool::KeepAcrossScenes(go);
        return _instance.get();
    }

    static bool IsAwakened() { return _isAwakened; }
    static bool IsStarted() { return _isStarted; }
    static bool IsDestroyed() { return _isDestroyed; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = _instance.get();
        if (!registered) {
            _instance = self;
            SceneObjectTool::KeepAcrossScenes(gameObject());
        } else if (registered != self) {
            _repeated = true;
            TraceWarning("duplicated singleton instance {0} on {1}", TypeNameTool::Of<T>(), objectName());
            NotifyInstanceRepeated();
            return;
        } else {
            // Registered by Instance() before this stage ran: still kept across scenes.
            SceneObjectTool::KeepAcrossScenes(gameObject());
        }
        if (!_isAwakened) {
            Trace("Awake {0} on {1}", TypeNameTool::Of<T>(), objectName());
            SingletonAwakened();
            _isAwakened = true;
        }
    }

    void Start() override {
        if (_repeated) return;
        if (!_isStarted) {
            Trace("Start {0} on {1}", TypeNameTool::Of<T>(), objectName());
            SingletonStarted();
            _isStarted = true;
        }
    }

    void OnDestroy() override {
        if (_repeated || _instance.get() != static_cast<T*>(this)) return;
        _isDestroyed = true;
        Trace("OnDestroy {0} on {1}", TypeNameTool::Of<T>(), objectName());
        SingletonDestroyed();
    }

protected:
    virtual void SingletonAwakened() {}
    virtual void SingletonStarted() {}
    virtual void SingletonDestroyed() {}
    // Removes the duplicate T component at the end of the frame; its scene object stays.
    virtual void NotifyInstanceRepeated() { engine::Object::Destroy(this); }

    template <class... Args>
    void Trace(fmt::format_string<Args...> f, Args&&... args) const {
        if (PrintTrace) Write(engine::LogType::Log, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    void TraceWarning(fmt::format_string<Args...> f, Args&&... args) const {
        if (PrintTrace) Write(engine::LogType::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    void TraceError(fmt::format_string<Args...> f, Args&&... args) const {
        if (PrintTrace) Write(engine::LogType::Error, fmt::format(f, std::forward<Args>(args)...));
    }

private:
    void Write(engine::LogType type, const std::string& message) const {
        std::string cls = TypeNameTool::Of<T>();
        std::transform(cls.begin(), cls.end(), cls.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        engine::Debug::Write(type, fmt::format("<b>[{0}][{1}] {2} </b>", engine::Time::frameCount(), cls, message));
    }

    bool _repeated = false;
    static inline engine::Ref<T> _instance;
    // Kept for the run (a second run in the same process, as in tests, starts afresh).
    static inline engine::PerRun<bool> _isAwakened{false};
    static inline engine::PerRun<bool> _isStarted{false};
    static inline engine::PerRun<bool> _isDestroyed{false};
};
