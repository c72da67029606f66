#pragma once
// The race camera object's set-up (fog, far clip plane, speed-wind particles) and the hub through
// which the race manager, the standings' tags and the end-of-race cameras find the race camera.
#include "engine/core/Component.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine
class MotorbikeCamera;

class InGameCameraEffect : public engine::Behaviour {
public:
    static constexpr float FAR_CLIP_PLANE = 3000;
    static constexpr float WIND_MAX_RATE = 100;  // particles per second at full wind

    static inline engine::Ref<InGameCameraEffect> instance;

    engine::Ref<engine::Camera> camera;
    engine::Ref<MotorbikeCamera> motorbikeCamera;
    engine::Ref<engine::ParticleSystem> fx_wind;

    // No blur on the race camera.
    bool blurEnable() const { return false; }
    void SetBlurEnable(bool) {}

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
