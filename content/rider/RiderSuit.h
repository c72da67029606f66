#pragma once
// Sits on the rider's suit object and dresses the other suit-coloured body parts in the suit
// renderer's material, so a new suit, or the player's own copy whose "_Alpha" the respawn flicker
// drives, reaches the whole body: when the suit's material changes, every renderer under `body`
// that wore the previous one takes the new one.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace content {

class RiderSuit : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> body;

    // Copies the suit's material to the parts when it has changed.
    void Apply();
    void LateUpdate() override { Apply(); }

    // The material the body wears now (set by the template).
    std::shared_ptr<engine::Material> applied;
};

}  // namespace content
