#pragma once
// Draws the frame's gizmo shapes in the developer scene view, as thin unlit ribbons facing the view,
// then clears them. Added to the developer camera only, so the game never draws them.
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Mesh;
}

class GizmoView : public engine::Behaviour {
public:
    float width = 0.04f;  // ribbon width in metres

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Mesh> _mesh;
};
