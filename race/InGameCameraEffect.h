#pragma once
// The race scene's camera hub, reached through its static instance. The race camera's effects
// join here with the camera code; this holds the camera the race intro flies.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class InGameCameraEffect : public engine::Behaviour {
public:
    static InGameCameraEffect* instance() { return _instance.get(); }

    // The race camera.
    engine::Ref<engine::Camera> camera;

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }

private:
    static inline engine::Ref<InGameCameraEffect> _instance;
};
