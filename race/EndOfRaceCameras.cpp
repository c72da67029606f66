/*
 * Runs two shots of the bike, each idle until its canTrackNow is set and it has a target. The
 * trackside camera turns and zooms after the bike in LateUpdate, and once the bike is beyond
 * maxDistance it looks for a new place, testing each candidate for a clear view. The cinematic
 * camera instead rebuilds its pose in front of the bike on every Update.
 */
#include "race/EndOfRaceCameras.h"

#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void FixedCamera::Awake() { tr = transform(); }

void FixedCamera::LateUpdate() {
    if (!canTrackNow) return;
    Transform* t = target.get();
    if (!t) return;
    MotorbikeController* bike = playerController.get();
    float speed = bike ? bike->speed.now : 0.0f;
    Transform* self = transform();
    distance = Vector3::Distance(self->position(), t->position());
    // The view narrows from base to minimumFOV as the bike gets further away, and is narrowest
    // from two thirds of maxDistance. With the defaults, a distance of 20 gives a ratio of 0.6 and
    // a view of 60 - 0.6 * 40 = 36. A maxDistance of zero goes straight to minimumFOV.
    float base = distance > maxDistance / 10 ? maximumFOV : 70.0f;
    float ratio = maxDistance > 0 ? engine::Mathf::Clamp01(distance * 1.5f / maxDistance) : 1.0f;
    if (engine::Camera* c = cam.get()) c->SetFieldOfView(base + ratio * (minimumFOV - base));
    // Aims ahead of the bike in proportion to its speed: at speed 40 the aim point is 2 units in
    // front.
    targetPosition = t->position() + t->forward() * speed * 0.05f;
    self->Translate(-t->forward() * speed / 50 * engine::Time::deltaTime());
    self->LookAt(targetPosition);
    if (distance > maxDistance) ChangePosition();
}

bool FixedCamera::BelongsToBike(const Transform* hit) const {
    if (!hit) return false;
    if (const Transform* t = target.get(); t && (hit == t || hit->IsChildOf(t))) return true;
    // The race model's colliders hang under the bike, not under its detached render.
    if (MotorbikeController* bike = playerController.get()) {
        if (hit->IsChildOf(bike->transform())) return true;
        if (MotorbikeModel* model = bike->model.get())
            if (hit->IsChildOf(model->transform())) return true;
    }
    return false;
}

// Needs a live target, which ChangePosition checks before calling. The ray starts 3 units above
// the bike so that it passes over low ground.
void FixedCamera::Place(float angle) {
    Transform* t = target.get();
    Transform* self = transform();
    Vector3 origin = t->position() + Vector3::up() * 3;
    Vector3 direction = Quaternion::AngleAxis(angle, t->up()) * t->forward();
    engine::RaycastHit hit;
    bool blocked = engine::Physics::Raycast(origin, direction, hit, maxDistance);
    engine::Collider* collider = blocked ? hit.collider.get() : nullptr;
    // Open road, a trigger or the bike's own colliders count as a free path; anything else makes
    // the camera stand above the point that was hit.
    if (!collider || BelongsToBike(collider->transform()) || collider->isTrigger()) {
        self->SetPosition(t->position() + Vector3::up() * engine::Random::Range(6.0f, 7.5f));
        self->SetRotation(t->rotation());
        self->Rotate(0, angle, 0);
        // Stopping at 0.9 of maxDistance, 45 at the default, keeps the new place inside the limit
        // that makes LateUpdate move the camera again.
        self->Translate(Vector3::forward() * (0.9f * maxDistance));
    } else {
        self->SetPosition(hit.point + Vector3::up() * engine::Random::Range(3.0f, 4.0f));
    }
    self->LookAt(t->position());
    self->Translate(Vector3::forward() * 5.0f);
}

bool FixedCamera::ViewBlocked() const {
    const Transform* t = target.get();
    if (!t) return false;
    // From the bike out to the camera: a camera buried in a hill sees only ground.
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(t->position() + Vector3::up() * 1.0f, transform()->position(), hit)) return false;
    engine::Collider* collider = hit.collider.get();
    return collider && !collider->isTrigger() && !BelongsToBike(collider->transform());
}

void FixedCamera::ChangePosition() {
    if (!canTrackNow) return;
    Transform* t = target.get();
    if (!t) return;
    // A shot whose view of the bike is blocked gives way to the next one.
    for (int attempt = 0; attempt < PLACEMENT_ATTEMPTS; ++attempt) {
        Place(engine::Random::Range(-15.0f, 15.0f));
        if (!ViewBlocked()) return;
    }
    // None clear: above and behind the bike, where nothing stands between.
    Transform* self = transform();
    self->SetPosition(t->position() - t->forward() * 8.0f + Vector3::up() * 3.5f);
    self->LookAt(t->position());
}

void CinematicCamera::Awake() { tr = transform(); }

void CinematicCamera::Update() {
    if (!canTrackNow) return;
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    Vector3 e = self->eulerAngles();
    // Yaw is turned to face back at the bike while pitch and roll stay as they were. This must
    // come before forward is read below, since stepping 7 units back along that direction is what
    // puts the camera ahead of the bike.
    self->SetEulerAngles(Vector3(e.x, t->eulerAngles().y + 180, e.z));
    targetPosition = t->position() + t->up() * 1.2f;
    targetPosition = targetPosition - self->forward() * 7.0f;
    self->SetPosition(targetPosition);
    // Closes part of the remaining gap each frame, about 13 percent at 60 frames a second; the
    // clamp stops a frame longer than an eighth of a second from overshooting.
    if (engine::Camera* c = cam.get())
        c->SetFieldOfView(engine::Mathf::Lerp(c->fieldOfView(), targetFOV, engine::Mathf::Clamp01(8 * engine::Time::deltaTime())));
}
