#pragma once
// The race chase camera: five camera modes ("slots") the player steps through, a pivot moved after
// the bike each late step, a field of view that widens and narrows with speed, steering, throttle
// and brake, shakes at high speed and on a crash, and the ragdoll followed while the bike is
// crashed. The camera object is a child of the pivot; the modes move the pivot.
#include "foundation/TimeCount.h"
#include "foundation/TuneUpBehaviour.h"
#include "foundation/floatRandomBox.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>

namespace engine {
class CameraShaker;
struct CameraShakePreset;
}  // namespace engine
class LensFlareHelper;
class MotorbikeController;
class RiderController;

class MotorbikeCamera : public TuneUpBehaviour {
public:
    // A sideways sway in degrees of yaw, stronger with speed, whose strength renews at random times.
    class CameraWave {
    public:
        static constexpr float AMPLITUDE_MAX_SPEED = 300;
        engine::AnimationCurve baseWaveGraph;
        float frequency = 20;
        engine::AnimationCurve amplitudeGraph;
        float amplitude = 1;
        TimeCount _amplitudeRatioUpdateTimeCount{3, true};
        floatRandomBox _amplitudeRatioUpdateTimeRandomBox{0.1f, 1.0f, 1};
        float _amplitudeRatio = 1;
        TimeLoop _timeLoop{3};

        void Initialize();
        float Get(float deltaTime, float speed);
    };

    class DefaultCamera {
    public:
        virtual ~DefaultCamera() = default;
        bool system = false;
        float fieldOfView = 65;
        CameraWave cameraWave;

        virtual void Initialize();
        virtual void Changed();
        virtual void Update() {}
        virtual void Close() {}

    protected:
        // Base Changed, then the target re-seated on the bike's render with the mode's offset.
        void ChangedWithTarget(engine::Vector3 basePositionOffset);
    };

    // Slots 1 and 2: looks back at the bike from a height and depth that grow with speed.
    class ThirdPersonCamera1 : public DefaultCamera {
    public:
        float rotationFadeTime = 0.07f;
        float rotationFadeTimeReductionBySpeedRatio = 0.002f;
        float speedFollow = 45;
        float leanFollow = 2;
        engine::Vector3 basePositionOffset;
        float baseXAngleFadeTime = 0.25f;
        float actionAngle = -18;
        engine::AnimationCurve depthGraph;
        float depth = 0;
        float depthRatio = 0;
        float height = 0;
        float heightRatio = 0;
        float willyHeight = 1;
        float leanYAngle = 30;
        engine::Vector3 positionOffset;
        // Declared by the authored data; no step reads them.
        float positionFadeTime = 0.03f;
        engine::Vector3 UIActionPosition;
        float UIActionRotationRange = -10;
        float UIActionScaleRatio = 1;

        engine::Vector3 _position;
        engine::Quaternion _rotation = engine::Quaternion::identity();
        float _topSpeed = 0, _speed = 0, _speedRatio = 0, _leanRatio = 0, _actionAngle = 0, _xAngle = 0, _depth = 0;
        float _cameraWave = 0;

        void Changed() override;
        void Update() override;
    };

    // Slot 0: sits at a depth the speed curve gives, tilted by its own pitch; it never looks at the bike.
    class ThirdPersonCamera2 : public DefaultCamera {
    public:
        float rotationFadeTime = 0.07f;
        float speedFollow = 45;
        float leanFollow = 2;
        engine::Vector3 basePositionOffset;
        float baseXAngleFadeTime = 0.25f;
        engine::Vector3 actionAngle;
        engine::AnimationCurve depthGraph;
        float actionHeight = -0.25f;
        float heightOffset = 0;
        float xAngle = 0;
        float leanYAngle = 30;
        float positionFadeTime = 0.03f;
        float UIActionPositionRange = 10;
        float UIActionRotationRange = -5;
        float UIActionWidthSpace = 0;

        engine::Quaternion _rotation = engine::Quaternion::identity();
        float _topSpeed = 0, _speed = 0, _speedRatio = 0, _leanRatio = 0, _uLeanRatio = 0, _xAngle = 0;
        engine::Vector3 _actionAngle;
        float _cameraWave = 0;

        void Changed() override;
        void Update() override;
    };

    // Slot 3: from a world offset above the bike, looking at it.
    class ThirdPersonFixCamera1 : public DefaultCamera {
    public:
        engine::Vector3 basePositionOffset, positionOffset, translatePositionOffset;
        float UIActionScaleRatio = 1;
        void Changed() override;
        void Update() override;
    };

    // Slot 4: from an offset in the bike's axes, looking at it.
    class ThirdPersonFixCamera2 : public DefaultCamera {
    public:
        engine::Vector3 basePositionOffset, translatePositionOffset1, translatePositionOffset2;
        float UIActionScaleRatio = 1;
        void Changed() override;
        void Update() override;
    };

    static constexpr float INITIALIZE_X_ANGLE = 4;
    static constexpr int CAMERA_COUNT = 5;
    static constexpr int DEFAULT_CAMERA_INDEX = 1;

    // Per instance.
    ThirdPersonCamera2 thirdPersonCamera1;
    ThirdPersonCamera1 thirdPersonCamera2;
    ThirdPersonCamera1 thirdPersonCamera3;
    ThirdPersonFixCamera1 thirdPersonFixCamera1;
    ThirdPersonFixCamera2 thirdPersonFixCamera2;
    std::array<DefaultCamera*, CAMERA_COUNT> _cameras{};
    int selectCameraIndex = DEFAULT_CAMERA_INDEX;
    DefaultCamera* _selectCamera = nullptr;
    engine::Ref<LensFlareHelper> _lensFlare;
    engine::Ref<engine::CameraShaker> _cameraShaker;
    bool isFinished = false;
    float gasPressedTime = 0;
    float brakePressedTime = 0;

    // Class-wide: what the modes read.
    static inline engine::Ref<engine::Transform> _transform;
    static inline engine::Ref<MotorbikeController> _motorbike;
    static inline engine::Ref<RiderController> _rider;
    static inline engine::Ref<engine::Camera> _camera;
    static inline float _baseCameraFOV = 60;
    static inline engine::Ref<engine::Transform> _target;
    static inline float _initializeXAngle = INITIALIZE_X_ANGLE;
    static inline float _deltaTime = 0;

    // The race HUD's call when it starts, with the player's bike and rider and the saved option.
    void Initialize(MotorbikeController* motorbike, RiderController* rider, int selectCameraIndex);
    // Starts slot `index` (0..4); selectCameraIndex is left as it is.
    void ChangeCamera(int index);
    // Steps to the next slot of the ring, skipping system slots unless `system`.
    void ChangeCamera(bool system);
    void OnCrashed();

    // The point every mode centres on: the rider's ragdoll while the bike is crashed, else the target.
    static engine::Transform* FocusPoint();

    // The shakes this camera starts.
    static engine::CameraShakePreset FastDrivingShake();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DynamicCamera();
    void StartCamera(int index);
    void Unsubscribe();
    engine::Ref<MotorbikeController> _subscribed;
    bool _started = false;
};
