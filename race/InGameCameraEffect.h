#pragma once
// The race camera's hub: other code finds the race camera through `instance`. So far it only
// registers itself and its camera; fog, clip plane and the wind effect join this class in place.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class InGameCameraEffect : public engine::Behaviour {
public:
    static inline engine::Ref<InGameCameraEffect> instance;
    engine::Ref<engine::Camera> camera;  // the race camera

    void Awake() override;
    void OnDestroy() override;
};
