/*
 * Turns touches into an orbit and zoom around a target. Each frame TouchStep has Process track the
 * fingers in slots and report changes through the callback that Awake installs; without it,
 * touches are counted but have no effect. OnTouch admits a gesture only if it starts on the
 * target, then sends one finger to rotation and more to zoom. The orbit's handlers merely store
 * angles and a ratio, from which PlaceFromTouch rebuilds the pose before the concrete Update adds
 * the automatic turn.
 */
#include "race/TouchRotationZoom.h"

#include "foundation/CTime.h"
#include "foundation/ScreenTool.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

#include <cmath>

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// ---- touch tracking -----------------------------------------------------------------------------

void TouchRotationZoom::CustomTouchController::Process() { Process(engine::Input::touches()); }

// The count is changed before the callback runs, so the first finger down reports 1 and the last
// one up reports 0. OnTouch relies on this to open and close a gesture.
void TouchRotationZoom::CustomTouchController::Process(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches) {
        int id = touch.fingerId;
        // Finger ids index the fixed slots directly, so ids outside them are ignored.
        if (id < 0 || id >= CHECK_MOUSE_BUTTON_COUNT) continue;
        auto slot = static_cast<size_t>(id);
        switch (touch.phase) {
        case TouchPhase::Began:
            // A repeated Began must not raise the count twice, or the gesture would never get back
            // to 0.
            if (inputBegan[slot]) break;
            inputBegan[slot] = true;
            inputPosition[slot] = touch.position;
            ++inputCount;
            if (onTouch) onTouch(id, touch.position, Vector2::zero(), TouchPhase::Began, inputCount);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // A finger whose Began was not recorded is dropped, which keeps the count from going
            // negative.
            if (!inputBegan[slot]) break;
            // Deltas run from the last reported position, so a finger left over after a pinch
            // continues without a jump.
            Vector2 delta = touch.position - inputPosition[slot];
            inputPosition[slot] = touch.position;
            if (touch.phase != TouchPhase::Moved) {
                inputBegan[slot] = false;
                --inputCount;
            }
            if (onTouch) onTouch(id, touch.position, delta, touch.phase, inputCount);
            break;
        }
        case TouchPhase::Stationary:
            break;
        }
    }
}

// ---- gestures -----------------------------------------------------------------------------------

void TouchRotationZoom::Awake() {
    // The mask has one bit for the target's layer, so layer 8 gives 256. With no target it is 0.
    _raycastLayerMask = activeTarget ? 1 << activeTarget->gameObject()->layer() : 0;
    _touchController.onTouch = [this](int id, Vector2 position, Vector2 delta, TouchPhase phase, int count) {
        OnTouch(id, position, delta, phase, count);
    };
}

// Bypasses the target test and the momentum average; only the rotation switch applies.
void TouchRotationZoom::CallRotationTouch(Vector2 delta, TouchPhase phase) {
    if (rotation) OnRotationTouch(delta, phase);
}

void TouchRotationZoom::CallZoomTouch(float delta, TouchPhase phase) {
    if (zoom) OnZoomTouch(delta, phase);
}

float TouchRotationZoom::FingerDistance() const {
    Vector2 a = ScreenTool::ToRatio(_touchController.inputPosition[0]);
    Vector2 b = ScreenTool::ToRatio(_touchController.inputPosition[1]);
    return Vector2::Distance(a, b);
}

void TouchRotationZoom::OnTouch(int, Vector2 position, Vector2 delta, TouchPhase phase, int count) {
    switch (phase) {
    case TouchPhase::Began:
        if (count == 1) {
            if (_on || (!rotation && !zoom)) return;
            // The target layer may have changed since creation.
            if (activeTarget) _raycastLayerMask = 1 << activeTarget->gameObject()->layer();
            engine::Camera* cam = GetComponent<engine::Camera>();
            if (!cam) cam = engine::Camera::main();
            if (!cam || !activeTarget) return;
            engine::Ray ray = cam->ScreenPointToRay(Vector3(position.x, position.y, 0));
            if (!engine::Physics::Raycast(ray, _raycastHit, engine::Physics::kInfinity, _raycastLayerMask)) return;
            engine::Collider* hit = _raycastHit.collider.get();
            // The collider must sit on the target's own transform; a hit on a child's collider
            // does not start the gesture.
            if (!hit || hit->transform() != activeTarget.get()) return;
            _on = true;
            _rotationDeltaAverage = Vector2::zero();
            if (rotation) OnRotationTouch(Vector2::zero(), TouchPhase::Began);
        } else if (count == 2 && _on) {
            // Sets the pinch baseline, so the first move measures only the change since the second
            // finger landed.
            _zoomDistance = FingerDistance();
            if (zoom) OnZoomTouch(0, TouchPhase::Began);
        }
        break;
    case TouchPhase::Moved:
        if (!_on) return;
        if (count < 2) {
            Vector2 d = ScreenTool::ToRatio(delta) * rotationSensitivity;
            if (rotation) OnRotationTouch(d, TouchPhase::Moved);
            // The frame time has a floor, so a very short frame cannot inflate the speed. With a
            // floor of 0.05, a 0.016 s frame and an amount of 1, a d of 1 counts as 20, and
            // averaging with an old value of 0 stores 10.
            float frame = engine::Mathf::Max(engine::Time::deltaTime(), rotationMomentumLimitTime);
            _rotationDeltaAverage = (_rotationDeltaAverage + d / frame * rotationMomentumAmount) * 0.5f;
        } else {
            float dist = FingerDistance();
            if (zoom) OnZoomTouch((dist - _zoomDistance) * zoomSensitivity, TouchPhase::Moved);
            // Moving the baseline makes each zoom step incremental: 0.30 to 0.35 at sensitivity 2
            // sends 0.10.
            _zoomDistance = dist;
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!_on) return;
        // The lifted finger is already out of the count, so the gesture lasts until the last
        // finger leaves.
        if (count <= 0) {
            _on = false;
            if (rotation) OnRotationTouch(Vector2::zero(), phase);
        } else if (zoom) {
            OnZoomTouch(0, TouchPhase::Ended);
        }
        break;
    case TouchPhase::Stationary:
        break;
    }
}

// The average fades while a finger is down too, so holding still before lifting leaves little to
// pass on. A reduce of 5 over 0.02 s removes a tenth.
void TouchRotationZoom::TouchStep() {
    _touchController.Process();
    _rotationDeltaAverage =
        Vector2::Lerp(_rotationDeltaAverage, Vector2::zero(), rotationMomentumReduce * engine::Time::deltaTime());
    if (rotationMomentum && !_on && rotation && _rotationDeltaAverage.sqrMagnitude() >= 1e-10f)
        OnRotationTouch(_rotationDeltaAverage, TouchPhase::Moved);
}

// ---- the orbit ----------------------------------------------------------------------------------

bool OrbitTouchRotationZoom::IsPointerOverUI() const {
    return engine::UISystem::Raycast(_touchController.inputPosition[0]) != nullptr;
}

// Began saves the automatic turn and pauses it; the end restores it. A press over the UI returns
// before either that or canRotation is touched.
void OrbitTouchRotationZoom::OnRotationTouch(Vector2 delta, TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        if (IsPointerOverUI()) return;
        _beforeAutoRotation = autoRotation;
        autoRotation = false;
        canRotation = true;
        break;
    case TouchPhase::Moved:
        if (autoRotation || !canRotation) return;
        touchRotation.x = touchRotationXLimit.Clamp(touchRotation.x + delta.y);
        // The remainder keeps its sign: 350 + 20 becomes 10, and -350 - 20 becomes -10.
        touchRotation.y = std::fmod(touchRotation.y + delta.x, 360.0f);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        canRotation = false;
        autoRotation = _beforeAutoRotation;
        break;
    case TouchPhase::Stationary:
        break;
    }
}

// The phase is ignored because Began and Ended arrive with a delta of 0 and change nothing within
// the limits.
void OrbitTouchRotationZoom::OnZoomTouch(float delta, TouchPhase) {
    touchZoomRatio = touchZoomRatioLimit.Clamp(touchZoomRatio + delta);
}

// Starts from the base pose every time, so nothing accumulates. The offset comes after the touch
// rotation, so it swings with the drag, and baseRotation comes last so that it turns the view
// without moving the offset. With base z -5, zoom max 3, no z offset and ratio 0.5, z is -3.5.
void OrbitTouchRotationZoom::PlaceFromTouch() {
    TouchStep();
    engine::Transform* self = transform();
    self->SetLocalPosition(Vector3(0, basePosition.y, 0));
    self->SetLocalEulerAngles(touchRotation);
    float z = touchZoomRatio;
    self->Translate(basePosition.x + z * touchZoomPositionOffset.x, z * touchZoomPositionOffset.y,
                    basePosition.z + z * touchZoomMax + z * touchZoomPositionOffset.z);
    self->Rotate(baseRotation);
}

// Matches the AutoTouchRotationZoom pose with no drag, zoom or accumulated turn.
void OrbitTouchRotationZoom::PreviewInEditor() {
    engine::Transform* self = transform();
    self->SetLocalPosition(basePosition);
    self->SetLocalEulerAngles(baseRotation);
    self->RotateAround(autoRotationAxis, Vector3::up(), beginRotationAngle);
}

void AutoTouchRotationZoom::Update() {
    PlaceFromTouch();
    // The whole accumulated angle is applied below because PlaceFromTouch has just reset the pose.
    // Unscaled time keeps it turning when the time scale is 0.
    if (autoRotation) _autoRotationAngle += autoRotationSpeed * engine::Time::unscaledDeltaTime();
    transform()->RotateAround(autoRotationAxis, Vector3::up(), _autoRotationAngle + beginRotationAngle);
}

// Orbits the target's current position when there is one, and swings back and forth instead of
// circling.
void CameraPodium::Update() {
    PlaceFromTouch();
    if (autoRotation) _autoRotationAngle += autoRotationSpeed * CTime::deltaTime();
    Vector3 axis = activeTarget ? activeTarget->position() : autoRotationAxis;
    transform()->RotateAround(axis, Vector3::up(), _autoRotationAngle + beginRotationAngle);
    float yaw = transform()->localEulerAngles().y;
    // Assigning a fixed sign rather than negating the speed prevents flicker if the yaw stays past
    // a limit for several frames. The new speed takes effect on the next update.
    if (yaw > SWING_MAX_YAW) autoRotationSpeed = -SWING_SPEED;
    if (yaw < SWING_MIN_YAW) autoRotationSpeed = SWING_SPEED;
}
