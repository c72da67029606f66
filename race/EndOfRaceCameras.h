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

    // Tries of a placement whose view of the bike is blocked, before the camera settles behind it.
    static constexpr int PLACEMENT_ATTEMPTS = 4;

    // Puts the camera ahead of the bike, or above an obstacle in the way; where something solid
    // would hide the bike from there, another angle, and at last a place just behind the bike.
    void ChangePosition();
    // Whether something solid stands between the bike and the camera.
    bool ViewBlocked() const;

    void Awake() override;
    void LateUpdate() override;

private:
    bool BelongsToBike(const engine::Transform* hit) const;
    // One placement at a yaw `angle` off the bike's heading.
    void Place(float angle);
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
