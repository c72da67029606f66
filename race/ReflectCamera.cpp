/*
 * Places one transform, at each update, at the mirror image of another in the plane y = 0.
 */
#include "race/ReflectCamera.h"

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

void ReflectCamera::Update() {
    engine::Transform* source = sourceTransform.get();
    engine::Transform* destination = destinationTransform.get();
    if (!source || !destination) {
        engine::Debug::LogWarning("Source or destination transform is not assigned.");
        return;
    }
    engine::Vector3 p = source->position();
    destination->SetPosition(engine::Vector3(p.x, -p.y, p.z));
    engine::Vector3 e = source->eulerAngles();  // 0..360
    // Mirroring turns the up vector over, which the half turn of roll supplies beside the negated
    // pitch.
    destination->SetRotation(engine::Quaternion::Euler(-e.x, e.y, e.z + 180));
}
