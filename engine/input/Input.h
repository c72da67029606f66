#pragma once
// The devices as the game reads them: keys, the mouse (also seen as a single touch), real touches,
// one gamepad, and the accelerometer, whose x axis is emulated from keys or the gamepad's left
// stick on a desktop. The window (or a test, through ScriptedInput) posts raw events; they take
// effect at the next input step of the frame, so every query reads one consistent state per frame.
// Positions are in screen pixels with y counting from the bottom (see engine/render/Screen.h).
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the touch began
    Vector2 deltaPosition;  // moved since the last frame
    float deltaTime = 0;    // since the last change
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type {
        KeyDown, KeyUp, Text,
        MouseMove, MouseDown, MouseUp, MouseWheel,
        TouchDown, TouchMove, TouchUp, TouchCancel,
        GamepadConnected, GamepadDisconnected, GamepadButtonDown, GamepadButtonUp, GamepadAxisMoved,
        Tilt, TiltRelease,
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;            // mouse button, gamepad button or axis index
    long long finger = 0;      // device finger id (any value; mapped to small finger ids)
    Vector2 position;          // screen pixels, y up
    float value = 0;           // axis value, wheel amount or tilt
    std::string text;
};

class Input {
public:
    // Keyboard
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString();  // text typed this frame (UTF-8)

    // Mouse
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    // Touches. The left mouse button acts as one finger unless switched off; real touches come
    // with their own ids. A touch that ends is reported as Ended for one frame, then removed.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool on);

    // Accelerometer in g. On a desktop x comes from the tilt keys (left/right arrows, A/D), ramping
    // at tiltRate() per second, or from the gamepad's left stick; a device reading (a posted Tilt
    // event) wins over both until released.
    static Vector3 acceleration();
    static float tiltRate();
    static void SetTiltRate(float unitsPerSecond);

    // One gamepad through the game controller mapping. Stick y is positive up; triggers 0..1.
    static bool gamepadConnected();
    // The connected gamepad's name (as its connection event gave it); empty when none.
    static const std::string& gamepadName();
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // Virtual axes: "Horizontal", "Vertical" (keys and left stick, smoothed), "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel". GetAxisRaw skips the smoothing. Unknown names log once and read 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    // ---- feeding (the window, ScriptedInput) ----
    static void Post(const InputEvent& event);
    // The input step: applies the posted events. Runs from the frame loop's input hook.
    static void Process(float unscaledDeltaTime);
    // Forgets all state and queued events (a new run, a test).
    static void Reset();
    // Makes sure the current world runs the input step each frame. It runs first in the input
    // phase (after the physics poses), before any other hook of that phase.
    static void EnsureHooked();
    // Releases every held key, button and touch (focus lost, so nothing stays stuck down).
    static void ReleaseAll();
};

}  // namespace engine
