#pragma once
// Camera shakes: a shaker on a camera's object adds, each late step, the sum of its running shakes
// as a local position and rotation offset on top of the pose its owner gave it. A shake rises over
// its fade-in, holds, then dies over its fade-out; each axis wanders on smooth noise whose speed is
// the roughness.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

struct CameraShakePreset {
    float magnitude = 1;
    float roughness = 1;
    float fadeInTime = 0;
    float fadeOutTime = 1;
    Vector3 positionInfluence = Vector3(0.15f, 0.15f, 0.15f);
    Vector3 rotationInfluence = Vector3(1, 1, 1);

    // A short, strong burst (a crash, an explosion).
    static CameraShakePreset Explosion();
};

class CameraShakeInstance {
public:
    explicit CameraShakeInstance(const CameraShakePreset& preset, float seed);
    // The shake's offset for this step (position units, rotation degrees), advancing it by dt.
    void Step(float dt, Vector3& positionOffset, Vector3& rotationOffset);
    bool finished() const { return finished_; }
    float currentFadeRatio() const { return fade_; }

private:
    CameraShakePreset preset_;
    Vector3 seed_;
    float tick_ = 0;
    float time_ = 0;
    float fade_ = 0;
    bool finished_ = false;
};

class CameraShaker : public Behaviour {
public:
    // Starts one shake; returns its index in the running list (for tests).
    void Shake(const CameraShakePreset& preset);
    void ClearShakes();
    int shakeCount() const { return static_cast<int>(shakes_.size()); }
    Vector3 positionOffset() const { return positionOffset_; }
    Vector3 rotationOffset() const { return rotationOffset_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(Vector3 position, Vector3 rotation);
    std::vector<CameraShakeInstance> shakes_;
    Vector3 positionOffset_, rotationOffset_;
    Vector3 appliedPosition_, appliedRotation_;
};

}  // namespace engine
