/*
 * Moves two independent cameras: one eases towards its target plus a fixed offset, the other flies
 * by keyboard and mouse.
 */
#include "race/FollowCameras.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

using engine::Vector3;

void CameraFollowTarget::Start() {
    // The offset is kept in world axes, so the camera does not swing round when the target turns.
    if (engine::Transform* t = target.get()) offset = transform()->position() - t->position();
}

void CameraFollowTarget::Update() {
    engine::Transform* t = target.get();
    if (!t) return;
    engine::Transform* self = transform();
    // The clamp keeps a long frame from overshooting the target.
    float k = engine::Mathf::Clamp01(smoothing * engine::Time::deltaTime());
    self->SetPosition(Vector3::Lerp(self->position(), t->position() + offset, k));
    Vector3 e = t->eulerAngles();
    self->SetEulerAngles(Vector3(e.x, e.y, 0));
}

void CameraExtraController::Update() {
    using engine::Input;
    using engine::KeyCode;
    float step = MOVE_SPEED * engine::Time::deltaTime();
    Vector3 move;
    if (Input::GetKey(KeyCode::I)) move.z += step;
    if (Input::GetKey(KeyCode::K)) move.z -= step;
    if (Input::GetKey(KeyCode::L)) move.x += step;
    if (Input::GetKey(KeyCode::J)) move.x -= step;
    // Opposite keys cancel out, leaving nothing to move.
    if (move != Vector3::zero()) transform()->Translate(move);
}

void CameraExtraController::FixedUpdate() {
    using engine::Input;
    if (!Input::GetMouseButton(0)) return;
    engine::Transform* self = transform();
    // Turning about its own position changes only the heading. Yaw uses the world's up, and pitch
    // then uses the right axis as already yawed, so the horizon stays level.
    self->RotateAround(self->position(), Vector3::up(), Input::GetAxis("Mouse X") * sensitivity);
    self->RotateAround(self->position(), -self->right(), Input::GetAxis("Mouse Y") * sensitivity);
}
