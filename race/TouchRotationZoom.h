#pragma once
// Turns touches that start on a target object into orbit rotation and pinch zoom. The lobby camera
// (AutoTouchRotationZoom) and the podium camera (CameraPodium) place their camera from the result.
// With the mouse standing in for touch, a left drag turns the view.
#include "foundation/floatMinMax.h"

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <array>
#include <functional>
#include <vector>

class TouchRotationZoom : public engine::Behaviour {
public:
    using TouchPhase = engine::TouchPhase;

    // Tracks fingers 0 and 1 from the device touches and reports their changes.
    class CustomTouchController {
    public:
        static constexpr int CHECK_MOUSE_BUTTON_COUNT = 2;
        int inputCount = 0;
        std::array<bool, CHECK_MOUSE_BUTTON_COUNT> inputBegan{};
        std::array<engine::Vector2, CHECK_MOUSE_BUTTON_COUNT> inputPosition{};
        // (finger id, position, delta, phase, fingers down)
        std::function<void(int, engine::Vector2, engine::Vector2, TouchPhase, int)> onTouch;

        void Process();
        void Process(const std::vector<engine::Touch>& touches);
    };

    engine::Ref<engine::Transform> activeTarget;
    bool rotation = true;
    float rotationSensitivity = 500;
    bool rotationMomentum = true;
    float rotationMomentumLimitTime = 0.05f;
    float rotationMomentumAmount = 0.08f;
    float rotationMomentumReduce = 12;
    bool zoom = true;
    float zoomSensitivity = 10;

    bool _on = false;
    int _raycastLayerMask = 0;
    engine::RaycastHit _raycastHit;
    engine::Vector2 _rotationDeltaAverage;
    float _zoomDistance = 0;
    CustomTouchController _touchController;

    virtual void OnRotationTouch(engine::Vector2 delta, TouchPhase phase) {}
    virtual void OnZoomTouch(float delta, TouchPhase phase) {}
    void CallRotationTouch(engine::Vector2 delta, TouchPhase phase);
    void CallZoomTouch(float delta, TouchPhase phase);

    void Awake() override;

protected:
    // Touch tracking, gestures and momentum: the first thing of a derived camera's frame.
    void TouchStep();
    // The gesture handling of one report.
    void OnTouch(int id, engine::Vector2 position, engine::Vector2 delta, TouchPhase phase, int count);
    float FingerDistance() const;
};

// The orbit shared by the lobby and podium cameras.
class OrbitTouchRotationZoom : public TouchRotationZoom {
public:
    engine::Vector3 basePosition;
    engine::Vector3 baseRotation;
    float beginRotationAngle = 0;
    bool autoRotation = true;
    bool canRotation = true;
    engine::Vector3 autoRotationAxis;
    float autoRotationSpeed = -1.5f;
    engine::Vector3 touchRotation;
    floatMinMax touchRotationXLimit{-90, 8};
    float touchZoomMax = 1;
    float touchZoomRatio = 0;
    floatMinMax touchZoomRatioLimit{-1, 1};
    engine::Vector3 touchZoomPositionOffset;
    float _autoRotationAngle = 0;
    bool _beforeAutoRotation = true;

    void SetAutoRotation(bool value) {
        autoRotation = value;
        _beforeAutoRotation = value;
    }
    void OnRotationTouch(engine::Vector2 delta, TouchPhase phase) override;
    void OnZoomTouch(float delta, TouchPhase phase) override;
    // The editor preview: the camera at its base pose, turned about the axis by the start angle.
    void PreviewInEditor();

protected:
    // Steps 1 to 4 of the frame: touches, then the local pose from the base values and the touch.
    void PlaceFromTouch();
    // Whether the pointer is over an interface element.
    virtual bool IsPointerOverUI() const;
};

class AutoTouchRotationZoom : public OrbitTouchRotationZoom {
public:
    void Update() override;
};

class CameraPodium : public OrbitTouchRotationZoom {
public:
    static constexpr float SWING_MIN_YAW = 170;
    static constexpr float SWING_MAX_YAW = 230;
    static constexpr float SWING_SPEED = 2;
    std::vector<engine::GameObject*> _uiHits;  // reused by the interface test

    CameraPodium() { _uiHits.reserve(5); }
    void Update() override;
};
