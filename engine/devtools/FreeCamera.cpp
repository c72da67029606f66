/*
 * Turns input into a flying view. Start reads yaw and pitch from the current rotation; Update then
 * changes those two angles, rebuilds the rotation from them and moves along the resulting axes.
 */
#include "engine/devtools/FreeCamera.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

void FreeCamera::Start() {
    Vector3 e = transform()->eulerAngles();
    yaw_ = e.y;
    // Maps angles above 180 to negative ones: 350 becomes -10. Left at 350, a slightly raised view
    // would be clamped to 89 in Update.
    pitch_ = e.x > 180 ? e.x - 360 : e.x;
}

void FreeCamera::Update() {
    float dt = Time::unscaledDeltaTime();
    Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButton(1)) {
        // The first frame of a press just records the pointer, so the view does not jump.
        if (looking_) {
            Vector3 d = mouse - lastMouse_;
            yaw_ += d.x * lookSensitivity;
            pitch_ -= d.y * lookSensitivity;
        }
        looking_ = true;
    } else {
        looking_ = false;
    }
    lastMouse_ = mouse;
    yaw_ += Input::GetGamepadAxis(GamepadAxis::RightX) * stickLookSpeed * dt;
    pitch_ -= Input::GetGamepadAxis(GamepadAxis::RightY) * stickLookSpeed * dt;
    pitch_ = Mathf::Clamp(pitch_, -89.0f, 89.0f);
    transform()->SetRotation(Quaternion::Euler(pitch_, yaw_, 0));

    float wheel = Input::mouseScrollDelta().y;
    // Scaling suits slow and fast flight alike: one notch takes 20 to 24.
    if (wheel != 0) speed = Mathf::Clamp(speed * std::pow(1.2f, wheel), 0.5f, 1000.0f);
    Vector3 move(Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical"));
    if (Input::GetKey(KeyCode::E)) move.y += 1;
    if (Input::GetKey(KeyCode::Q)) move.y -= 1;
    float s = speed * ((Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) ? 4.0f : 1.0f);
    // E and Q follow the world's up, whatever the pitch.
    Vector3 world = transform()->right() * move.x + transform()->forward() * move.z + Vector3::up() * move.y;
    transform()->SetPosition(transform()->position() + world * (s * dt));
}

}  // namespace engine
