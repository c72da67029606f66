/*
 * Moves a target along key points over time. Update adds the frame's time to the elapsed seconds
 * and turns them into a share of the path, Sample turns the share into a local pose, and Apply
 * writes that pose to the target in world space. Play and Seek apply at once, without waiting for
 * the next Update.
 */
#include "engine/camerapath/CameraPathAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 just shape the bend.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}
}  // namespace

void CameraPathAnimator::Play() {
    // Time is kept after a pause short of the end; Play during playback starts over.
    if (!_paused || _elapsed >= pathTime) _elapsed = 0;
    _paused = false;
    _playing = true;
    Apply(pathTime > 0 ? _elapsed / pathTime : 0.0f);
}

void CameraPathAnimator::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void CameraPathAnimator::Stop() {
    _playing = false;
    _paused = false;
}

void CameraPathAnimator::Seek(float percentage) {
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    _elapsed = percentage * pathTime;
    Apply(percentage);
}

void CameraPathAnimator::Start() {
    if (playOnStart) Play();
}

void CameraPathAnimator::Update() {
    if (!_playing) return;
    _elapsed += Time::deltaTime();
    // With no path time the first Update jumps to the end and stops.
    float share = pathTime > 0 ? std::min(1.0f, _elapsed / pathTime) : 1.0f;
    Apply(share);
    if (share >= 1) _playing = false;
}

CameraPathAnimator::Point CameraPathAnimator::Sample(float percentage) const {
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    const int last = static_cast<int>(points.size()) - 1;
    float along = std::clamp(percentage, 0.0f, 1.0f) * static_cast<float>(last);
    // Segments take equal time whatever their length. With 5 points, a share of 0.6 gives 2.4, so
    // segment 2 at t 0.4. A share of 1 gives 4, held to segment 3 at t 1 so that a next point
    // exists.
    int i = std::min(static_cast<int>(std::floor(along)), last - 1);
    float t = along - static_cast<float>(i);
    // Beyond either end the end point is repeated, which gives the curve its missing neighbour.
    auto at = [&](int k) { return points[static_cast<size_t>(std::clamp(k, 0, last))]; };
    Point p;
    p.position = CatmullRom(at(i - 1).position, at(i).position, at(i + 1).position, at(i + 2).position, t);
    p.rotation = Quaternion::Slerp(at(i).rotation, at(i + 1).rotation, t);
    return p;
}

void CameraPathAnimator::Apply(float percentage) {
    if (!animationObject || points.empty()) return;
    Point p = Sample(percentage);
    Transform* self = transform();
    animationObject->SetPosition(self->TransformPoint(p.position));
    animationObject->SetRotation(self->rotation() * p.rotation);
}

}  // namespace engine
