/*
 * Adds a stored offset to a target's local position, and on request rebuilds that offset from a
 * light's direction.
 */
#include "race/LensFlareHelper.h"

#include "engine/scene/Transform.h"

using engine::Vector3;

void LensFlareHelper::Awake() { _transform = transform(); }

void LensFlareHelper::FollowTarget() {
    engine::Transform* t = target.get();
    if (!t) return;
    transform()->SetLocalPosition(t->localPosition() + offset);
}

void LensFlareHelper::UpdateInEditor() {
    if (!update) return;
    // A one-shot request, cleared even when the target or the light is absent.
    update = false;
    engine::Transform* t = target.get();
    engine::Transform* light = updateLight.get();
    if (!t || !light) return;
    engine::Transform* self = transform();
    self->SetLocalPosition(t->localPosition());
    self->SetForward(-light->forward());
    self->Translate(0, 0, updateDistance);
    self->SetUp(Vector3::up());
    Vector3 p = self->localPosition();
    // Keeps x and z from the move along the light; the stored y becomes updateHeight.
    self->SetLocalPosition(Vector3(p.x, t->localPosition().y + updateHeight, p.z));
    offset = self->localPosition() - t->localPosition();
}
