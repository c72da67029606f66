#include "vehicle/RagdollController.h"

#include "engine/core/Debug.h"

void RagdollController::EnableRagdoll(bool newRagdoll) {
    engine::Debug::Log(std::string("[RagdollController] EnableRagdoll(") + (newRagdoll ? "true" : "false") +
                       "): no ragdoll bodies yet");
}

void RagdollController::AddExplosionForce(float, engine::Vector3, engine::ForceMode) {
    engine::Debug::Log("[RagdollController] AddExplosionForce: no ragdoll bodies yet");
}
