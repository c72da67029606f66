#pragma once
// Sits on the rider's suit object and dresses every other suit-coloured body part in the suit
// renderer's material, so a new suit, or the player's own copy whose "_Alpha" the respawn flicker
// drives, reaches the whole body.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace content {

class RiderSuit : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> parts;

    // Copies the suit's material to the parts when it has changed.
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    std::shared_ptr<engine::Material> applied_;
};

}  // namespace content
