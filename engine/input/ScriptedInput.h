#pragma once
// Input for tests and scripted runs: posts the same raw events the window posts, so the game's
// queries see them through the real input step (at the next frame's input phase).
#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
public:
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void Type(const std::string& text);

    static void MouseMove(Vector2 position);
    static void MouseDown(Vector2 position, int button = 0);
    static void MouseUp(Vector2 position, int button = 0);
    static void Scroll(Vector2 amount);

    // `finger` is any device id; the game sees small finger ids (lowest free one first).
    static void TouchDown(long long finger, Vector2 position);
    static void TouchMove(long long finger, Vector2 position);
    static void TouchUp(long long finger, Vector2 position);
    static void TouchCancel(long long finger);

    static void ConnectGamepad(const std::string& name = "Gamepad");
    static void DisconnectGamepad();
    static void GamepadButtonDown(GamepadButton button);
    static void GamepadButtonUp(GamepadButton button);
    static void GamepadAxisTo(GamepadAxis axis, float value);

    // A device accelerometer reading of x, held until ReleaseTilt.
    static void Tilt(float x);
    static void ReleaseTilt();
};

}  // namespace engine
