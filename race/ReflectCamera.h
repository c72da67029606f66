#pragma once
// A camera mirrored in the ground plane y = 0, for reflections drawn into a render texture.
#include "engine/core/Component.h"

class ReflectCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sourceTransform;
    engine::Ref<engine::Transform> destinationTransform;

    void Update() override;
};
