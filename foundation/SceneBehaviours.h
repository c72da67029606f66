#pragma once
// Small behaviours designers attach to scene objects for decoration or testing: a constant spinner,
// a pulsing scale, a view turner that can orbit a point and a mouse control for a camera path. Their motion runs on the engine's frame
// time (scaled by its time scale), not on the game clock.
#include "engine/camerapath/CameraPathAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"

class Rotator : public engine::Behaviour {
public:
    float speed = 0;
    engine::Vector3 axis;  // Euler degrees per second per unit of speed
    engine::Ref<engine::Transform> tr;

    void Awake() override;
    void Update() override;
};

class Scaler : public engine::Behaviour {
public:
    engine::Vector3 start{1, 1, 1};
    engine::Vector3 end{1.2f, 1.2f, 1.2f};
    float speed = 1.5f;
    float delay = 1;
    float animationLength = 1;
    int delayEveryIntervals = 1;
    engine::Ref<engine::Transform> tr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();
    engine::RoutineHandle _routine;
};

class ViewRotate : public engine::Behaviour {
public:
    bool worldRotation = false;
    bool rotateAround = false;
    engine::Ref<engine::Transform> rotateAroundTarget;
    engine::Vector3 rotateAroundPoint;
    engine::Vector3 rotateAroundAxis{0, 1, 0};
    float angle = 10;  // degrees per second

    void Start() override;
    void Update() override;
};

// Mouse control of the camera path on the same object: the primary button pauses or plays it, the
// secondary one starts it over.
class SimplePathControl : public engine::Behaviour {
public:
    engine::Ref<engine::CameraPathAnimator> animator;

    void Start() override;
    void Update() override;
};
