/*
 * Builds input events from plain calls and hands them to Input::Post, so scripted input takes the
 * same path as the window's. Each method fills only the fields its event type reads, and the rest
 * keep their defaults. Nothing changes for the game until the next Input::Process, so a script
 * must let a frame pass before it checks a result.
 */
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {
using T = InputEvent::Type;
// `fill` sets the fields on a fresh event before it is posted. It runs at once, so the lambdas can
// capture their arguments by reference.
void Send(T type, auto&& fill) {
    InputEvent e;
    e.type = type;
    fill(e);
    Input::Post(e);
}
}  // namespace

void ScriptedInput::KeyDown(KeyCode key) { Send(T::KeyDown, [&](InputEvent& e) { e.key = key; }); }
void ScriptedInput::KeyUp(KeyCode key) { Send(T::KeyUp, [&](InputEvent& e) { e.key = key; }); }
void ScriptedInput::Type(const std::string& text) { Send(T::Text, [&](InputEvent& e) { e.text = text; }); }

void ScriptedInput::MouseMove(Vector2 p) { Send(T::MouseMove, [&](InputEvent& e) { e.position = p; }); }
void ScriptedInput::MouseDown(Vector2 p, int button) {
    Send(T::MouseDown, [&](InputEvent& e) { e.position = p; e.button = button; });
}
void ScriptedInput::MouseUp(Vector2 p, int button) {
    Send(T::MouseUp, [&](InputEvent& e) { e.position = p; e.button = button; });
}
// The wheel amount travels in the position field, which Input adds to the frame's scroll delta.
void ScriptedInput::Scroll(Vector2 amount) { Send(T::MouseWheel, [&](InputEvent& e) { e.position = amount; }); }

void ScriptedInput::TouchDown(long long f, Vector2 p) {
    Send(T::TouchDown, [&](InputEvent& e) { e.finger = f; e.position = p; });
}
void ScriptedInput::TouchMove(long long f, Vector2 p) {
    Send(T::TouchMove, [&](InputEvent& e) { e.finger = f; e.position = p; });
}
// If the touch began in the same input step, its end is reported one frame later.
void ScriptedInput::TouchUp(long long f, Vector2 p) {
    Send(T::TouchUp, [&](InputEvent& e) { e.finger = f; e.position = p; });
}
void ScriptedInput::TouchCancel(long long f) { Send(T::TouchCancel, [&](InputEvent& e) { e.finger = f; }); }

void ScriptedInput::ConnectGamepad(const std::string& name) {
    Send(T::GamepadConnected, [&](InputEvent& e) { e.text = name; });
}
void ScriptedInput::DisconnectGamepad() { Send(T::GamepadDisconnected, [](InputEvent&) {}); }
void ScriptedInput::GamepadButtonDown(GamepadButton b) {
    Send(T::GamepadButtonDown, [&](InputEvent& e) { e.button = static_cast<int>(b); });
}
void ScriptedInput::GamepadButtonUp(GamepadButton b) {
    Send(T::GamepadButtonUp, [&](InputEvent& e) { e.button = static_cast<int>(b); });
}
// The axis index travels in the button field; Input clamps the value to -1..1.
void ScriptedInput::GamepadAxisTo(GamepadAxis a, float v) {
    Send(T::GamepadAxisMoved, [&](InputEvent& e) { e.button = static_cast<int>(a); e.value = v; });
}

void ScriptedInput::Tilt(float x) { Send(T::Tilt, [&](InputEvent& e) { e.value = x; }); }
void ScriptedInput::ReleaseTilt() { Send(T::TiltRelease, [](InputEvent&) {}); }

}  // namespace engine
