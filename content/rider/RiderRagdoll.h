#pragma once
// The rider model's ragdoll: rigid bodies with capsule and box colliders on eleven bones (pelvis,
// chest, head, upper and lower limbs), each joined to the nearest body above it by a character
// joint, and the RagdollController that switches them.
#include <vector>

namespace engine {
class Animation;
class Transform;
}  // namespace engine
class RagdollController;

namespace content {

// The bone indices that carry a body, in hierarchy order (the pelvis first).
const std::vector<int>& RiderRagdollBones();
// Adds the bodies to `bones` (the 31 bones in table order) and the controller to `modelRoot`.
RagdollController* BuildRiderRagdoll(engine::Transform* modelRoot, const std::vector<engine::Transform*>& bones,
                                     engine::Animation* animation);

}  // namespace content
