#pragma once
// The touch schemes: two finger slots over two screen areas (left and right of `leftAreaRatio`).
// A slot holds its finger from Began to Ended; a drag moves the area's value (each axis -1..1) and,
// once the finger is lifted, the value may spring back towards 0. Positions are fractions of the
// screen with y counting from the bottom.
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

class InGamePointController {
public:
    class PointData {
    public:
        bool leftArea = false;
        int id = -1;
        engine::TouchPhase phase = engine::TouchPhase::Ended;  // Ended marks a free slot
        engine::Vector2 basePositionRatio;
        engine::Vector2 positionRatio;  // the area's value

        bool free() const { return phase == engine::TouchPhase::Ended; }
        void Reset();
    };

    // The top band of the race view belongs to the other race-screen controls.
    static constexpr float SKIP_TOP_POSITION_RATIO = 0.87f;

    float leftAreaRatio = 0.7f;
    bool leftAreaReturn = true, rightAreaReturn = true;
    float x_Sensitivity = 1, y_Sensitivity = 1;
    // Spring-back rates in units per second; 0 means the value stays.
    float x_PlusReturn = 0, x_MinusReturn = 0, y_PlusReturn = 0, y_MinusReturn = 0;

    engine::Rect _cameraRect{0, 0, 1, 1};
    PointData _leftArea, _rightArea;
    engine::Vector2 _positionRatio, _diffPositionRatio;
    PointData* _pointData = nullptr;
    float _deltaTime = 0;
    std::function<void(PointData&)> onInput;

    InGamePointController() = default;
    // A copy keeps the tuning and the slots but neither the binding nor the last slot handled.
    InGamePointController(const InGamePointController& other);
    InGamePointController& operator=(const InGamePointController& other);
    virtual ~InGamePointController() = default;

    // Takes the race view's viewport (normalised); one without height is taken as the whole screen.
    void SetCameraRect(engine::Rect rect);
    // Frees both slots; nothing is sent.
    void ResetAreas();

    // One touch, at a position in screen fractions.
    void Began(int id, engine::Vector2 positionRatio);
    void Moved(int id, engine::Vector2 positionRatio);
    void Ended(int id, engine::Vector2 positionRatio);
    // After the frame's touches: lifted areas spring back.
    void ReturnProcess(float deltaTime);

private:
    PointData* FindHeld(int id);
    void Send(PointData& slot);
    bool Return(PointData& slot);
};

// The device touches as the touch scheme reads them.
class InGameTouchController : public InGamePointController {
public:
    // Every device touch of this frame in the device's order (Stationary ones skipped), then the
    // spring-back.
    void Process();
};

// Static access to the device touches.
class TouchController {
public:
    static int touchCount();
    static const std::vector<engine::Touch>& touches();
    static bool checkTouch() { return touchCount() > 0; }
    // Logs "[TouchController] (count) " and "[index:phase] " for each touch.
    static void ShowTouchStatus();
};
