#pragma once
// Eases the lobby orbit toward the preset of the open panel and sets the lobby's rendering by the
// graphics option.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}
class AutoTouchRotationZoom;

// One lobby camera preset.
struct LobbyCameraData {
    float fov = 40;
    engine::Vector3 basePosition;
    engine::Vector3 baseRotation;  // Euler degrees
    float beginRotationAngle = 0;  // degrees around the vertical axis
};

class LobbyCameraEffect : public engine::Behaviour {
public:
    static constexpr float FOV_FOLLOW = 6;
    static constexpr float POSITION_FOLLOW = 6;
    static constexpr float ROTATION_FOLLOW = 6;

    engine::Ref<engine::Camera> backgroundCamera;
    engine::Ref<engine::Camera> actorCamera;  // may be absent
    engine::Ref<AutoTouchRotationZoom> autoTouchRotationZoom;
    // Image effects on the cameras (the lobby scene supplies them).
    engine::Ref<engine::Behaviour> fastBloom, actorBackgroundBlur, allBlur;

    float fieldOfView = 40;
    engine::Vector3 basePosition;
    engine::Vector3 baseRotation;
    float beginRotationAngle = -45;
    float autoRotationSpeed = 0;
    bool noneRotationXZoom = true;
    float _deltaTime = 0;

    void SetLobbyCameraData(const LobbyCameraData& data);
    // Jumps to the current preset without easing.
    void UpdateNow();

    // Forwarded to the orbit.
    bool autoRotation() const;
    void SetAutoRotation(bool value);
    engine::Transform* touchRotationArea() const;
    void SetTouchRotationArea(engine::Transform* area);
    bool touchRotation() const;
    void SetTouchRotation(bool value);
    bool touchZoom() const;
    void SetTouchZoom(bool value);
    engine::Vector2 touchRotationXLimit() const;
    void SetTouchRotationXLimit(engine::Vector2 limit);
    engine::Vector3 touchZoomPositionOffset() const;
    void SetTouchZoomPositionOffset(engine::Vector3 offset);
    bool blurEnable() const;
    void SetBlurEnable(bool) {}

    void Awake() override;
    void Update() override;
};
