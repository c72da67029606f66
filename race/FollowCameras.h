#pragma once
// Two small cameras: one that trails a target at the offset it started with, and a free-flying
// developer camera (I, K, J, L move; the left mouse button looks).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CameraFollowTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothing = 5;
    engine::Vector3 offset;

    void Start() override;
    void Update() override;
};

class CameraExtraController : public engine::Behaviour {
public:
    static constexpr float MOVE_SPEED = 50;  // units per second
    float sensitivity = 10;

    void Update() override;
    void FixedUpdate() override;
};
