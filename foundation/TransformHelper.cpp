/*
 * Stores and restores local poses. Awake takes the starting position and rotation as the rest
 * pose, and the fixed calls write from it. Memory fills a second snapshot that affects the rest
 * pose only once a SetMemoryToDefault call copies it over.
 */
#include "foundation/TransformHelper.h"

#include "engine/scene/Transform.h"

void TransformHelper::Awake() {
    SetDefaultPosition();
    SetDefaultRotation();
}

void TransformHelper::SetDefaultPosition() { _defaultPosition = transform()->localPosition(); }
void TransformHelper::SetDefaultRotation() { _defaultRotation = transform()->localRotation(); }
void TransformHelper::DefaultPosition() { transform()->SetLocalPosition(_defaultPosition); }
void TransformHelper::DefaultRotation() { transform()->SetLocalRotation(_defaultRotation); }
void TransformHelper::DefaultRotation(engine::Quaternion q) { transform()->SetLocalRotation(q); }

void TransformHelper::PositionFixed(engine::Vector3 v) { transform()->SetLocalPosition(_defaultPosition + v); }

// The move follows the rotation held at the time of the call, so a RotateFixed made before it
// changes where the part ends up; PositionFixed does not depend on rotation.
void TransformHelper::TranslateFixed(engine::Vector3 v) {
    transform()->SetLocalPosition(_defaultPosition);
    transform()->Translate(v, engine::Space::Self);
}

void TransformHelper::RotateFixed(engine::Vector3 v) {
    transform()->SetLocalRotation(_defaultRotation);
    transform()->Rotate(v, engine::Space::Self);
}

void TransformHelper::Memory() {
    memoryPosition = transform()->localPosition();
    memoryRotation = transform()->localRotation();
}

// A null transform leaves the stored values as they were.
void TransformPRS::Read(const engine::Transform* t) {
    if (!t) return;
    position = t->localPosition();
    rotation = t->localEulerAngles();
    scale = t->localScale();
}

void TransformPRS::Set(engine::Transform* t) const {
    if (!t) return;
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(rotation);
    t->SetLocalScale(scale);
}
