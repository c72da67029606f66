#pragma once
// The sun's flare anchor: it travels with the race camera at a fixed offset, so the flare always
// sits towards the sun from wherever the camera is. The offset is set up in the editor.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class LensFlareHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    engine::Ref<engine::Transform> updateLight;
    float updateDistance = 30;
    float updateHeight = 5;
    bool update = false;
    engine::Ref<engine::Transform> _transform;

    // Own local position = the target's local position + offset.
    void FollowTarget();
    // The editor aid: places the anchor towards the sun from the target and stores the offset.
    void UpdateInEditor();

    void Awake() override;
    void LateUpdate() override { FollowTarget(); }
};
