/*
 * Turns raw device events into one steady picture of the input per frame. Post only queues an
 * event; Process, run by the world's input hook, clears the one-frame flags, ages the touches,
 * applies the waiting events through Apply, rebuilds the touch list and then advances the
 * key-driven ramps. The queries read the resulting State through S(), so their answers change when
 * Process runs and not when an event is posted. Mouse and gamepad buttons are also stored as key
 * codes, which lets the key queries cover them.
 */
#include "engine/input/Input.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 7;
constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);
constexpr int kPadAxes = static_cast<int>(GamepadAxis::Count);
// Stick values smaller than this in magnitude read as 0 in the virtual axes and the tilt;
// GetGamepadAxis returns the value without this cut.
constexpr float kStickDeadZone = 0.19f;

// A touch plus the bookkeeping the game does not see. It stays in State::tracked for one frame
// after it ends, so that frame can still report it.
struct TrackedTouch {
    Touch touch;
    // The real id from the device, used to match events; the game sees touch.fingerId instead.
    long long device = 0;  // device finger id, or -1 for the mouse
    bool changed = false;  // moved or began this frame
    // Seconds added up by Process since the last change; copied to touch.deltaTime when the touch
    // changes again.
    float sinceChange = 0;
};

// Held state (keys, padButtons, padAxes) lasts between frames, while the Down and Up arrays, text,
// mouseDelta and wheel cover one frame and are cleared at the start of Process.
struct State {
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysUp{};
    std::string text;
    Vector2 mouse;
    Vector2 mouseDelta;
    Vector2 wheel;
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;  // the frame's view of `tracked`
    bool mouseAsTouch = true;
    bool padConnected = false;
    std::string padName;
    std::array<float, kPadAxes> padAxes{};
    std::array<bool, kPadButtons> padButtons{};
    std::array<bool, kPadButtons> padDown{};
    std::array<bool, kPadButtons> padUp{};
    // Empty means no device reading, which differs from a reading of 0: a device held level still
    // overrides keys and stick.
    std::optional<float> deviceTilt;
    float keyTilt = 0;
    float tiltRate = 4.0f;
    float smoothH = 0, smoothV = 0;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> deferred;  // ends of touches that began in the same frame
    // Axis names already reported, so that a query made each frame logs its error once.
    std::set<std::string> unknownAxes;
};

// Held keys, touches and queued events belong to the world they happen in.
State& S() { return WorldState<State>(); }

// Gives the array index of a key, or -1 for None and for codes outside the table. Callers must
// test for -1 before indexing.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return (i > 0 && i < kKeyCount) ? i : -1;
}

// Marks an edge only when the held state really changes, so repeated downs from a held key do not
// set keysDown again. A press and release within one frame sets both keysDown and keysUp and
// leaves the key not held.
void SetKey(KeyCode k, bool down) {
    int i = KeyIndex(k);
    if (i < 0) return;
    State& s = S();
    if (down && !s.keys[i]) s.keysDown[i] = true;
    if (!down && s.keys[i]) s.keysUp[i] = true;
    s.keys[i] = down;
}

KeyCode PadKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button); }

// Picks the lowest id that no tracked touch uses. A touch that ended this frame still occupies its
// id, so a new touch in the same frame gets another one: with 0 ended and 1 held, the result is 2.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& t : S().tracked)
            if (t.touch.fingerId == id) used = true;
        if (!used) return id;
    }
}

// Finds the live touch of a device, skipping finished ones so the same device can start again at
// once. The pointer goes into the tracked vector and must not be kept across a BeginTouch, whose
// push_back can move the elements.
TrackedTouch* FindTouch(long long device) {
    for (auto& t : S().tracked)
        if (t.device == device && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// A second down for a device that is already touching is ignored, which keeps at most one live
// touch per device.
void BeginTouch(long long device, Vector2 p) {
    if (FindTouch(device)) return;
    TrackedTouch t;
    t.device = device;
    t.touch.fingerId = FreeFingerId();
    t.touch.position = t.touch.rawPosition = p;
    t.touch.phase = TouchPhase::Began;
    t.changed = true;
    S().tracked.push_back(t);
}

void MoveTouch(long long device, Vector2 p) {
    TrackedTouch* t = FindTouch(device);
    if (!t) return;
    // Adds up, as several moves can arrive in one frame. A touch at x 10 that moves to 14 and then
    // 20 reports a delta of 10.
    t->touch.deltaPosition += p - t->touch.position;
    t->touch.position = p;
    // Began must survive moves in the same frame, or the game would miss the start of the touch.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
    t->changed = true;
}

// Returns false when the end must wait a frame (the touch began in this one).
bool EndTouch(long long device, Vector2 p, bool cancel, bool hasPosition) {
    TrackedTouch* t = FindTouch(device);
    if (!t) return true;
    // Ending now would overwrite Began before any query could see it, so the caller has to keep
    // the event for the next frame.
    if (t->touch.phase == TouchPhase::Began) return false;
    if (hasPosition) {
        t->touch.deltaPosition += p - t->touch.position;
        t->touch.position = p;
    }
    t->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    t->changed = true;
    return true;
}

// Applies one event to the state. Events that cannot take effect yet are appended to `later`,
// which Process stores for the next frame.
void Apply(const InputEvent& e, std::vector<InputEvent>& later) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown: SetKey(e.key, true); break;
        case T::KeyUp: SetKey(e.key, false); break;
        case T::Text: s.text += e.text; break;
        case T::MouseMove:
            // Each step is measured from the last known position, so the delta of a frame is the
            // sum of its moves.
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            // The mouse acts as a finger only while the left button is held; hovering makes no
            // touch.
            if (s.mouseAsTouch && s.keys[static_cast<int>(KeyCode::Mouse0)]) MoveTouch(-1, e.position);
            break;
        case T::MouseDown:
        case T::MouseUp: {
            if (e.button < 0 || e.button >= kMouseButtons) break;
            bool down = e.type == T::MouseDown;
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (e.button == 0 && s.mouseAsTouch) {
                if (down) {
                    BeginTouch(-1, e.position);
                } else if (!EndTouch(-1, e.position, false, true)) {
                    // Leaving before SetKey keeps Mouse0 held as long as its touch, so both are
                    // released in the same later frame.
                    later.push_back(e);
                    break;
                }
            }
            SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), down);
            break;
        }
        case T::MouseWheel: s.wheel += e.position; break;
        case T::TouchDown: BeginTouch(e.finger, e.position); break;
        case T::TouchMove: MoveTouch(e.finger, e.position); break;
        case T::TouchUp:
        case T::TouchCancel:
            if (!EndTouch(e.finger, e.position, e.type == T::TouchCancel, true)) later.push_back(e);
            break;
        case T::GamepadConnected:
            s.padConnected = true;
            s.padName = e.text;
            break;
        case T::GamepadDisconnected:
            // Buttons still held are released first, in the pad arrays and in the key table, so
            // the game gets an up for each and none stays held without a pad.
            for (int b = 0; b < kPadButtons; ++b)
                if (s.padButtons[b]) {
                    s.padButtons[b] = false;
                    s.padUp[b] = true;
                    SetKey(PadKey(b), false);
                }
            s.padAxes.fill(0);
            s.padConnected = false;
            s.padName.clear();
            break;
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            if (e.button < 0 || e.button >= kPadButtons) break;
            bool down = e.type == T::GamepadButtonDown;
            if (down && !s.padButtons[e.button]) s.padDown[e.button] = true;
            if (!down && s.padButtons[e.button]) s.padUp[e.button] = true;
            s.padButtons[e.button] = down;
            // Mirrors the button into the key table, where it is read as a joystick key: button 0
            // is code 330 and button 14 is code 344.
            SetKey(PadKey(e.button), down);
            break;
        }
        case T::GamepadAxisMoved:
            if (e.button >= 0 && e.button < kPadAxes) s.padAxes[e.button] = Mathf::Clamp(e.value, -1.0f, 1.0f);
            break;
        case T::Tilt: s.deviceTilt = e.value; break;
        case T::TiltRelease: s.deviceTilt.reset(); break;
    }
}

// Cuts small values without rescaling the rest: 0.1 becomes 0, while 0.5 stays 0.5.
float DeadZone(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

// Gives -1, 0 or 1. Opposite keys cancel out, and the two keys of one side do not add up.
float KeyPair(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0;
    if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1;
    if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1;
    return v;
}

// Keys win over the stick. When no key is held, or opposite ones cancel, the stick is read through
// the dead zone.
float RawHorizontal() {
    float k = KeyPair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    return k != 0 ? k : DeadZone(S().padAxes[static_cast<int>(GamepadAxis::LeftX)]);
}

float RawVertical() {
    float k = KeyPair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    return k != 0 ? k : DeadZone(S().padAxes[static_cast<int>(GamepadAxis::LeftY)]);
}

// Keyboard axes move toward their raw value at 3 units per second and snap to 0 on a reversal.
float Smooth(float current, float target, float dt) {
    // With current 0.5, target -1 and a dt of 0.1, the value drops to 0 and then moves to -0.3. On
    // release the target is 0, so the value runs down gradually instead.
    if (target != 0 && current != 0 && Mathf::Sign(target) != Mathf::Sign(current)) current = 0;
    return Mathf::MoveTowards(current, target, 3.0f * dt);
}

}  // namespace

bool Input::GetKey(KeyCode key) { int i = KeyIndex(key); return i >= 0 && S().keys[i]; }
bool Input::GetKeyDown(KeyCode key) { int i = KeyIndex(key); return i >= 0 && S().keysDown[i]; }
bool Input::GetKeyUp(KeyCode key) { int i = KeyIndex(key); return i >= 0 && S().keysUp[i]; }
// Covers mouse and gamepad buttons too, since they share the key table.
bool Input::anyKey() {
    for (bool k : S().keys)
        if (k) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (bool k : S().keysDown)
        if (k) return true;
    return false;
}
// The reference shows the live buffer, which the next Process clears; copy the text to keep it.
const std::string& Input::inputString() { return S().text; }

Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0); }
// Buttons 0 to 6 map to key codes 323 to 329. The range check matters because higher numbers would
// run on into the joystick codes from 330.
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kMouseButtons && GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kMouseButtons && GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kMouseButtons && GetKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
Vector2 Input::mouseScrollDelta() { return S().wheel; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Input::GetTouch: index out of range");
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::mouseAsTouch() { return S().mouseAsTouch; }
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }

// Picks one source and does not mix them. After a tilt key is released, keyTilt still wins until
// it has run back to 0, and only then does the stick count.
Vector3 Input::acceleration() {
    State& s = S();
    float x = 0;
    if (s.deviceTilt) {
        x = *s.deviceTilt;
    } else if (s.keyTilt != 0) {
        x = s.keyTilt;
    } else {
        x = DeadZone(s.padAxes[static_cast<int>(GamepadAxis::LeftX)]);
    }
    // Held flat, face up, in landscape: gravity along -z.
    return Vector3(Mathf::Clamp(x, -1.0f, 1.0f), 0.0f, -1.0f);
}
float Input::tiltRate() { return S().tiltRate; }
// A rate of zero or less falls back to the default 4, as keyTilt could not move toward its target
// without a positive rate.
void Input::SetTiltRate(float r) { S().tiltRate = r > 0 ? r : 4.0f; }

bool Input::gamepadConnected() { return S().padConnected; }
const std::string& Input::gamepadName() { return S().padName; }
float Input::GetGamepadAxis(GamepadAxis a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < kPadAxes ? S().padAxes[i] : 0.0f;
}
bool Input::GetGamepadButton(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtons && S().padButtons[i];
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtons && S().padDown[i];
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kPadButtons && S().padUp[i];
}

float Input::GetAxisRaw(const std::string& name) {
    if (name == "Horizontal") return RawHorizontal();
    if (name == "Vertical") return RawVertical();
    if (name == "Mouse X") return S().mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return S().mouseDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return S().wheel.y * 0.1f;
    // insert reports true only for a name not yet in the set, which limits the log to the first
    // use.
    if (S().unknownAxes.insert(name).second) Debug::LogError("Input axis " + name + " is not set up");
    return 0;
}

// Returns the smoothed value while keys are held or it is still running down to 0, so releasing a
// key does not jump to the stick's value. Once it reaches 0, the stick is read directly.
float Input::GetAxis(const std::string& name) {
    State& s = S();
    bool keysH = KeyPair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D) != 0;
    bool keysV = KeyPair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W) != 0;
    // A stick is analogue already; only keys are smoothed.
    if (name == "Horizontal") return keysH || s.smoothH != 0 ? s.smoothH : RawHorizontal();
    if (name == "Vertical") return keysV || s.smoothV != 0 ? s.smoothV : RawVertical();
    return GetAxisRaw(name);
}

void Input::Post(const InputEvent& event) {
    S().queue.push_back(event);
    EnsureHooked();
}

// The order matters: old edges are cleared before events set new ones, and the touch list and
// ramps are computed after the events so they show this frame's input.
void Input::Process(float dt) {
    State& s = S();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.text.clear();
    s.mouseDelta = Vector2::zero();
    s.wheel = Vector2::zero();
    // Touches that ended in the previous step were visible for a frame and go now, which also
    // frees their finger ids.
    std::erase_if(s.tracked, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.tracked) {
        t.changed = false;
        t.touch.deltaPosition = Vector2::zero();
        t.sinceChange += dt;
        // A touch without events this frame is Stationary; MoveTouch and EndTouch change the phase
        // again below.
        if (t.touch.phase == TouchPhase::Began || t.touch.phase == TouchPhase::Moved)
            t.touch.phase = TouchPhase::Stationary;
    }

    // Events held back from the last frame go first, which keeps the order in which they were
    // posted.
    std::vector<InputEvent> events = std::move(s.deferred);
    s.deferred.clear();
    for (auto& e : s.queue) events.push_back(std::move(e));
    s.queue.clear();
    std::vector<InputEvent> later;
    for (auto& e : events) {
        // Once an end waits for the next frame, everything after it for that finger waits too.
        bool waits = false;
        // Suppose a finger goes down, up and down again in one frame. The first down applies, and
        // the up and second down wait. Next frame the up gives Ended for finger id 0, and the down
        // begins a new touch with id 1, as 0 is still in use.
        for (auto& l : later)
            if (l.finger == e.finger && (e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchMove ||
                                         e.type == InputEvent::Type::TouchUp || e.type == InputEvent::Type::TouchCancel))
                waits = true;
        if (waits) {
            later.push_back(e);
            continue;
        }
        Apply(e, later);
    }
    s.deferred = std::move(later);

    s.touches.clear();
    for (auto& t : s.tracked) {
        if (t.changed) {
            // Time since the previous change, including this frame. Touches that did not change
            // keep their earlier deltaTime.
            t.touch.deltaTime = t.sinceChange;
            t.sinceChange = 0;
        }
        s.touches.push_back(t.touch);
    }

    float tiltTarget = KeyPair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    // At the default rate of 4 per second a full tilt takes a quarter of a second. Unlike Smooth,
    // a reversal passes gradually through 0.
    s.keyTilt = Mathf::MoveTowards(s.keyTilt, tiltTarget, s.tiltRate * dt);
    s.smoothH = Smooth(s.smoothH, KeyPair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D), dt);
    s.smoothV = Smooth(s.smoothV, KeyPair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W), dt);
}

// Settings go back to their defaults as well: the mouse acts as a touch again and the tilt rate
// returns to 4. The world's input hook stays in place.
void Input::Reset() { S() = State(); }

// Queues ordinary release events instead of clearing the state, so the game sees normal ups and
// cancels at the next input step.
void Input::ReleaseAll() {
    State& s = S();
    for (int i = 1; i < kKeyCount; ++i)
        if (s.keys[i]) {
            InputEvent e;
            if (i >= static_cast<int>(KeyCode::Mouse0) && i < static_cast<int>(KeyCode::Mouse0) + kMouseButtons) {
                e.type = InputEvent::Type::MouseUp;
                e.button = i - static_cast<int>(KeyCode::Mouse0);
                // Using the current position keeps this release from adding mouse movement of its
                // own.
                e.position = s.mouse;
            } else if (i >= static_cast<int>(KeyCode::JoystickButton0) &&
                       i < static_cast<int>(KeyCode::JoystickButton0) + kPadButtons) {
                // A plain KeyUp would clear only the key table and leave padButtons held.
                e.type = InputEvent::Type::GamepadButtonUp;
                e.button = i - static_cast<int>(KeyCode::JoystickButton0);
            } else {
                e.type = InputEvent::Type::KeyUp;
                e.key = static_cast<KeyCode>(i);
            }
            s.queue.push_back(e);
        }
    for (auto& t : s.tracked)
        if (t.device != -1 && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) {
            InputEvent e;
            e.type = InputEvent::Type::TouchCancel;
            e.finger = t.device;
            e.position = t.touch.position;
            s.queue.push_back(e);
        }
    EnsureHooked();
}

// Does nothing without a current world or when an input step is already set, so Post can call it
// for every event. The step uses unscaled time for the ramps and touch times.
void Input::EnsureHooked() {
    World* w = World::current();
    if (!w || w->HasSubsystem(FrameSubsystem::Input)) return;
    w->SetSubsystem(FrameSubsystem::Input, [] { Input::Process(Time::unscaledDeltaTime()); });
}

}  // namespace engine
