/*
 * Sums the offsets of all running shakes and lays the total over the transform's local pose. Each
 * `LateUpdate` steps every shake by the frame time, drops the finished ones and hands the sum to
 * `Apply`, which swaps the previous offset for the new one. That swap relies on the transform
 * still carrying the offset last applied.
 */
#include "engine/render/CameraShaker.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

namespace {
// Smooth wandering in about -1..1: three incommensurate sines from the axis' own seed.
float Noise(float t, float seed) {
    // The weights add up to 1, which bounds the result.
    return std::sin(t + seed) * 0.5f + std::sin(t * 2.31f + seed * 1.7f) * 0.3f +
           std::sin(t * 5.13f + seed * 2.9f) * 0.2f;
}
}  // namespace

CameraShakePreset CameraShakePreset::Explosion() {
    CameraShakePreset p;
    p.magnitude = 5;
    p.roughness = 10;
    p.fadeInTime = 0;
    p.fadeOutTime = 1.5f;
    p.positionInfluence = Vector3(0.25f, 0.25f, 0.25f);
    p.rotationInfluence = Vector3(4, 1, 1);
    return p;
}

// One seed is spread into three, so the axes do not move in unison: seed 0 gives 0, 11 and 23.
CameraShakeInstance::CameraShakeInstance(const CameraShakePreset& preset, float seed)
    : preset_(preset), seed_(seed, seed * 3.7f + 11.0f, seed * 7.3f + 23.0f) {
    fade_ = preset_.fadeInTime > 0 ? 0.0f : 1.0f;
}

void CameraShakeInstance::Step(float dt, Vector3& positionOffset, Vector3& rotationOffset) {
    if (finished_) return;
    time_ += dt;
    if (preset_.fadeInTime > 0 && time_ < preset_.fadeInTime) {
        fade_ = time_ / preset_.fadeInTime;
    } else {
        float out = time_ - Mathf::Max(preset_.fadeInTime, 0.0f);
        // The fade-out begins as soon as the fade-in ends, and a fade-out time of 0 ends the shake
        // right there.
        fade_ = preset_.fadeOutTime > 0 ? 1.0f - out / preset_.fadeOutTime : 0.0f;
        if (fade_ <= 0) {
            fade_ = 0;
            finished_ = true;
            return;
        }
    }
    // Noise time runs apart from `time_`, so roughness changes the speed of the wander but not the
    // length of the shake.
    tick_ += dt * preset_.roughness;
    Vector3 n(Noise(tick_, seed_.x), Noise(tick_, seed_.y), Noise(tick_, seed_.z));
    // The explosion preset after 0.75 s has a fade of 0.5, hence m = 2.5 and at most 10 degrees
    // about x.
    float m = preset_.magnitude * fade_;
    positionOffset += Vector3(n.x * preset_.positionInfluence.x, n.y * preset_.positionInfluence.y,
                              n.z * preset_.positionInfluence.z) * m;
    rotationOffset += Vector3(n.x * preset_.rotationInfluence.x, n.y * preset_.rotationInfluence.y,
                              n.z * preset_.rotationInfluence.z) * m;
}

void CameraShaker::Shake(const CameraShakePreset& preset) {
    // A random seed keeps shakes started together from moving identically and simply adding up.
    shakes_.emplace_back(preset, Random::Range(0.0f, 1000.0f));
}

void CameraShaker::ClearShakes() {
    shakes_.clear();
    Apply(Vector3::zero(), Vector3::zero());
}

void CameraShaker::LateUpdate() {
    Vector3 position = Vector3::zero(), rotation = Vector3::zero();
    float dt = Time::deltaTime();
    for (auto& s : shakes_) s.Step(dt, position, rotation);
    std::erase_if(shakes_, [](const CameraShakeInstance& s) { return s.finished(); });
    // Runs even with no shakes left, since a zero offset is what restores the owner's pose.
    Apply(position, rotation);
}

// Removes the offset but keeps the shakes, which go on from where they stopped when `LateUpdate`
// next runs.
void CameraShaker::OnDisable() { Apply(Vector3::zero(), Vector3::zero()); }

// Takes back last step's offset before adding this step's, so the owner's pose never drifts.
void CameraShaker::Apply(Vector3 position, Vector3 rotation) {
    Transform* t = transform();
    if (!t) return;
    t->SetLocalPosition(t->localPosition() - appliedPosition_ + position);
    // The offset was multiplied on the right, so its inverse must come directly after the current
    // rotation to cancel it before the new one is added.
    t->SetLocalRotation(t->localRotation() * Quaternion::Inverse(Quaternion::Euler(appliedRotation_)) *
                        Quaternion::Euler(rotation));
    appliedPosition_ = position;
    appliedRotation_ = rotation;
    positionOffset_ = position;
    rotationOffset_ = rotation;
}

}  // namespace engine
