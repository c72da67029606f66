#pragma once
// The two end-of-race shots the result screen runs: a trackside camera that waits ahead of the
// bike and lets it pass, then a cinematic shot from the front. Both live on the end-of-race rig.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}
class MotorbikeController;

class FixedCamera : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "Prefabs/EndGameCamera";

    engine::Vector3 targetPosition;
    float maxDistance = 50;
    float distance = 0;
    float minimumFOV = 20;
    float maximumFOV = 60;
    bool canTrackNow = false;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> target;
    engine::Ref<MotorbikeController> playerController;
    engine::Ref<engine::Transform> tr;

    // Puts the camera ahead of the bike, or above an obstacle in the way.
    void ChangePosition();

    void Awake() override;
    void LateUpdate() override;

private:
    bool BelongsToBike(const engine::Transform* hit) const;
};

class CinematicCamera : public engine::Behaviour {
public:
    engine::Vector3 targetPosition;
    float targetFOV = 60;
    bool canTrackNow = false;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> tr;

    void Awake() override;
    void Update() override;
};
