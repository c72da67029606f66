#pragma once
// A free-flying developer camera: WASD or the arrows (or the left stick) move, Q/E go down and up,
// Shift moves four times faster, the right mouse button (or the right stick) looks around, the
// wheel changes the speed. Runs on unscaled time, so it flies while the game is paused.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class FreeCamera : public Behaviour {
public:
    float speed = 20.0f;          // metres per second
    float lookSensitivity = 0.2f; // degrees per mouse pixel
    float stickLookSpeed = 120.0f; // degrees per second at full stick

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0, pitch_ = 0;
    bool looking_ = false;
    Vector3 lastMouse_;
};

}  // namespace engine
