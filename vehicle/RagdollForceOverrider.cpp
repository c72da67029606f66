/*
 * Pushes one body along the arrow's forward axis, scaled by the impact; if either is absent, it
 * logs a warning and applies nothing.
 */
#include "vehicle/RagdollForceOverrider.h"

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

void RagdollForceOverrider::AddForce(float impact, engine::ForceMode mode) {
    engine::Rigidbody* b = body.get();
    engine::Transform* a = arrow.get();
    if (!b || !a) {
        engine::Debug::LogWarning("[RagdollForceOverrider] needs a body and an arrow; no force is applied");
        return;
    }
    b->AddForce(a->forward() * impact, mode);
}
