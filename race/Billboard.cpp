/*
 * Turns the object towards the camera that was main at Start, and leaves its rotation untouched
 * when there is none.
 */
#include "race/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

void Billboard::Start() {
    engine::Camera* main = engine::Camera::main();
    _mainCamera = main ? main->transform() : nullptr;
    _transform = transform();
}

void Billboard::Update() {
    engine::Transform* cam = _mainCamera.get();
    if (!cam) return;
    engine::Transform* self = transform();
    self->LookAt(cam->position());
    _v = self->localEulerAngles();
    // A disabled axis is set to zero, so any local tilt given to the object on it is lost.
    if (!lookXAngle) _v.x = 0;
    if (!lookYAngle) _v.y = 0;
    if (!lookZAngle) _v.z = 0;
    self->SetLocalEulerAngles(_v);
}
