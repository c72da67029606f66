/*
 * Turns screen touches into two accumulated drag values, one per slot.
 * InGameTouchController::Process converts each touch to screen fractions and hands it to Began,
 * Moved or Ended, which pick the finger's slot, change it and report it through Send.
 * ReturnProcess runs last and eases the values of free slots back towards 0. A slot's phase
 * doubles as its ownership mark, so FindHeld and the spring-back both depend on it.
 * TouchController stands apart and only exposes or logs the device touches.
 */
#include "vehicle/InGamePointController.h"

#include "engine/core/Debug.h"
#include "foundation/CTime.h"
#include "foundation/ScreenTool.h"

#include <algorithm>
#include <string>

using engine::TouchPhase;
using engine::Vector2;

// Besides freeing the slot this drops the area's value to 0, which lifting a finger does not do.
void InGamePointController::PointData::Reset() {
    leftArea = false;
    id = -1;
    phase = TouchPhase::Ended;
    basePositionRatio = Vector2();
    positionRatio = Vector2();
}

InGamePointController::InGamePointController(const InGamePointController& other) { *this = other; }

InGamePointController& InGamePointController::operator=(const InGamePointController& other) {
    if (this == &other) return *this;
    leftAreaRatio = other.leftAreaRatio;
    leftAreaReturn = other.leftAreaReturn;
    rightAreaReturn = other.rightAreaReturn;
    x_Sensitivity = other.x_Sensitivity;
    y_Sensitivity = other.y_Sensitivity;
    x_PlusReturn = other.x_PlusReturn;
    x_MinusReturn = other.x_MinusReturn;
    y_PlusReturn = other.y_PlusReturn;
    y_MinusReturn = other.y_MinusReturn;
    _cameraRect = other._cameraRect;
    _leftArea = other._leftArea;
    _rightArea = other._rightArea;
    _positionRatio = other._positionRatio;
    _diffPositionRatio = other._diffPositionRatio;
    // The source's pointer refers to one of its own slots, so copying it would tie this object to
    // another object's data.
    _pointData = nullptr;
    _deltaTime = other._deltaTime;
    onInput = nullptr;
    return *this;
}

void InGamePointController::SetCameraRect(engine::Rect rect) {
    // Began divides by the height, so a zero or negative one must not be stored.
    if (rect.height <= 0) {
        engine::Debug::LogWarning("[InGamePointController] the race view has no height; the whole screen is used.");
        rect = engine::Rect(0, 0, 1, 1);
    }
    _cameraRect = rect;
}

void InGamePointController::ResetAreas() {
    _leftArea.Reset();
    _rightArea.Reset();
}

void InGamePointController::Send(PointData& slot) {
    _pointData = &slot;
    if (onInput) onInput(slot);
}

void InGamePointController::Began(int id, Vector2 position) {
    _positionRatio = position;
    // Height within the race view, not the screen: with a view at y 0.25 and height 0.5, a touch
    // at 0.7 gives 0.9 and is ignored.
    const float r = (position.y - _cameraRect.y) / _cameraRect.height;
    if (r >= SKIP_TOP_POSITION_RATIO) return;
    // An x equal to leftAreaRatio counts as left. If that area is already held the finger takes
    // the other one, and with both held it is ignored.
    PointData* first = position.x <= leftAreaRatio ? &_leftArea : &_rightArea;
    PointData* second = first == &_leftArea ? &_rightArea : &_leftArea;
    PointData* slot = first->free() ? first : (second->free() ? second : nullptr);
    if (!slot) return;
    slot->leftArea = slot == &_leftArea;
    slot->id = id;
    slot->phase = TouchPhase::Began;
    // positionRatio is left alone, so a new drag goes on from whatever value the spring-back has
    // not yet removed.
    slot->basePositionRatio = position;
    Send(*slot);
}

InGamePointController::PointData* InGamePointController::FindHeld(int id) {
    if (!_leftArea.free() && _leftArea.id == id) return &_leftArea;
    if (!_rightArea.free() && _rightArea.id == id) return &_rightArea;
    return nullptr;
}

void InGamePointController::Moved(int id, Vector2 position) {
    _positionRatio = position;
    PointData* slot = FindHeld(id);
    if (!slot) return;
    // The base follows the finger, so this is the step since the last move: 0.1 at sensitivity 2
    // adds 0.2. Clamping the running sum lets a finger that went past the end take effect as soon
    // as it turns back.
    _diffPositionRatio = position - slot->basePositionRatio;
    slot->positionRatio += Vector2(_diffPositionRatio.x * x_Sensitivity, _diffPositionRatio.y * y_Sensitivity);
    slot->phase = TouchPhase::Moved;
    slot->basePositionRatio = position;
    slot->positionRatio.x = std::clamp(slot->positionRatio.x, -1.0f, 1.0f);
    slot->positionRatio.y = std::clamp(slot->positionRatio.y, -1.0f, 1.0f);
    Send(*slot);
}

void InGamePointController::Ended(int id, Vector2 position) {
    _positionRatio = position;
    PointData* slot = FindHeld(id);
    if (!slot) return;
    // The slot is freed before sending, so the receiver sees the lift in the phase while the value
    // still stands.
    slot->phase = TouchPhase::Ended;
    Send(*slot);
}

namespace {
// Steps a value towards 0 at the rate for its sign; 0 rates leave it.
float SpringBack(float value, float plusRate, float minusRate, float dt) {
    // At rate 2 and 0.1 s, 0.5 becomes 0.3; the max stops it at 0 instead of crossing over.
    if (value > 0 && plusRate > 0) return std::max(value - plusRate * dt, 0.0f);
    if (value < 0 && minusRate > 0) return std::min(value + minusRate * dt, 0.0f);
    return value;
}
}  // namespace

bool InGamePointController::Return(PointData& slot) {
    const Vector2 before = slot.positionRatio;
    slot.positionRatio.x = SpringBack(before.x, x_PlusReturn, x_MinusReturn, _deltaTime);
    slot.positionRatio.y = SpringBack(before.y, y_PlusReturn, y_MinusReturn, _deltaTime);
    // False once the value rests, so ReturnProcess stops sending for an idle area.
    return slot.positionRatio.x != before.x || slot.positionRatio.y != before.y;
}

void InGamePointController::ReturnProcess(float deltaTime) {
    _deltaTime = deltaTime;
    if (leftAreaReturn && _leftArea.free() && Return(_leftArea)) Send(_leftArea);
    if (rightAreaReturn && _rightArea.free() && Return(_rightArea)) Send(_rightArea);
}

void InGameTouchController::Process() {
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == TouchPhase::Stationary) continue;
        const Vector2 position = ScreenTool::ToRatio(touch.position);
        switch (touch.phase) {
            case TouchPhase::Began: Began(touch.fingerId, position); break;
            case TouchPhase::Moved: Moved(touch.fingerId, position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: Ended(touch.fingerId, position); break;
            case TouchPhase::Stationary: break;
        }
    }
    // After the loop, so a finger lifted in this frame already starts springing back.
    ReturnProcess(CTime::deltaTime());
}

namespace {
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "";
}
}  // namespace

int TouchController::touchCount() { return engine::Input::touchCount(); }
const std::vector<engine::Touch>& TouchController::touches() { return engine::Input::touches(); }

void TouchController::ShowTouchStatus() {
    const auto& list = touches();
    std::string line = "[TouchController] (" + std::to_string(list.size()) + ") ";
    for (std::size_t i = 0; i < list.size(); ++i)
        line += "[" + std::to_string(i) + ":" + PhaseName(list[i].phase) + "] ";
    engine::Debug::Log(line);
}
