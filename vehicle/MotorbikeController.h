#pragma once
// One bike: its tuning, its run-time records, its race state and the kinematic model that moves it.
// The physics engine does not move the bike. Each frame the bike runs its own model in four steps
// (move, ground, forward, post) and writes the pose of its race model's root itself; physics only
// answers ray casts and reports contacts. Units: km/h, km/h per second, metres, degrees, seconds.
#include "data/MotorbikeData.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "foundation/AudioController.h"
#include "foundation/RandomCheck.h"
#include "foundation/TimeCount.h"
#include "foundation/Vector3Raycast.h"
#include "foundation/floatMinMax.h"
#include "foundation/floatPingPong.h"
#include "race/ResultBoard.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
}

class GameEnvironment;
class LinkController;
class MotorbikeModel;
class ParticleController;
class RoadData;

class MotorbikeController : public engine::Behaviour {
public:
    enum class RoadType : int { None = 0, Normal = 1, NormalDirt = 2, Curb = 3, Dirt = 4, Grass = 5 };

    class Speed {
    public:
        float top = 0;
        float topOffset1 = 0, topOffset2 = 0, topSubOffset1 = 0;
        float before = 0, now = 0, uNow = 0;
        float now_ms = 0, uNow_ms = 0;
        float now_mms = 0, uNow_mms = 0;
        float reduce = 0;
        int int_before = 0, int_now = 0, int_uNow = 0;
        bool int_isDiff = false;
        float modifier = 1;
        float extraSpeed = 0;

        float totalTop() const { return (top + topOffset1 + topOffset2 + extraSpeed) * modifier; }
        // The speed cap of the move step.
        float totalTopSub() const { return (top + topOffset1 + topOffset2 + topSubOffset1 + extraSpeed) * modifier; }
        void Reset();
        // Takes the queued wall loss off the new value and derives the other units.
        void SetNow(float value, float deltaTime);
        void AddReduce(float r) { reduce += r; }
    };

    // A lagging copy of the speed: a growing magnitude is taken at once, a falling one drops by at
    // most `force` per second. `diff` is the speed's rate of change, read by the suspension.
    class FollowSpeed {
    public:
        float force = 500;
        float now = 0;
        float diff = 0;
        void Reset() { now = 0; diff = 0; }
        void SetNow(float speed, float deltaTime);
    };

    class Handle {
    public:
        float fade = 3;
        float target = 0;
        float now = 0, uNow = 0;
        float showNow = 0;
        float nowAngle = 0;
        float maxAngle = 45;
        float showMaxAngle = 22;
        float sign = 1;
        void Reset();
        void SetNow(float value);
        // Steps toward the target at (fade + fadeOffset) per second without passing it.
        void Update(float fadeOffset, float deltaTime);
    };

    class Curve {
    public:
        float nowAngle = 0, uNowAngle = 0;
        float losingAngle = 0, uLosingAngle = 0;
        void Reset() { nowAngle = uNowAngle = losingAngle = uLosingAngle = 0; }
        void SetNowAngle(float handleAngle, float curveAngle);
    };

    class Lean {
    public:
        float fade = 4;
        float targetAngle = 0;
        float nowAngle = 0, nowRatio = 0;
        float uNowAngle = 0, uNowRatio = 0;
        float maxAngle = 60;
        float limitAngleRatio = 0.015f;
        float tireHeightOffset = 0.045f;
        void Reset() { nowAngle = nowRatio = uNowAngle = uNowRatio = 0; }
        void SetNowAngle(float value);
    };

    // Wheelie record: no step drives a wheelie, so every reader sees zero.
    class Willy {
    public:
        float targetAngle = 0, nowAngle = 0, nowRatio = 0;
        float minAngle = 20, maxAngle = 30;
        float offReduceAngle = 0;
        void Reset() { targetAngle = nowAngle = nowRatio = offReduceAngle = 0; }
    };

    // A surface's base values and the offsets it adds to the bike's own (effect times base).
    class SurfaceResistance {
    public:
        float brakeResistance = 0.3f, brakeResistanceOffset = 0;
        float handleResistance = -0.3f, handleResistanceOffset = 0;
        float moveResistance = 0.01f, moveResistanceOffset = 0;
        float curveMoveResistance = 0.0026316f, curveMoveResistanceOffset = 0;
        float curveResistance = 150, curveResistanceOffset = 0;
        void ResetOffsets();
        // Each offset = effect x its base value.
        void SetOffsets(float effect);
        // Adds another surface's offsets to these.
        void AddOffsets(const SurfaceResistance& other);
    };

    // A surface whose effect (0..1) is on or off: the curb, and the per-frame sum of all surfaces.
    class FlagResistance : public SurfaceResistance {
    public:
        float resistance = 0;
        void Reset();
        // Stores the effect; at 0 or below clears the offsets (false), else sets each to the
        // effect (at most 1) times its base (true).
        bool Update(float resistance);
    };

    // A surface whose effect grows with the distance driven on it (normal dirt, dirt, grass).
    class RoadDistanceResistance : public SurfaceResistance {
    public:
        float resistance = 0;
        float distance = 0;
        float overflowDistance = 5;
        float limitDistance = 10;
        float reduce = 1;
        void Reset();
        // Grows the distance driven on the surface (or works it off at `reduce` times the rate)
        // and sets the effect from it.
        void Update(const Speed& speed, float distanceRatio, bool reduce);
    };

    // A sound of the bike, played through the audio manager by its ID.
    class Audio {
    public:
        std::string ID;
        AudioHandle obj;
        AudioController::Item* _baseItem = nullptr;
        void Play(engine::Transform* parent, float volume);
        void Stop();
        void SetVolume(float volume) const { obj.SetVolume(volume); }
        void SetPitch(float pitch) const { obj.SetPitch(pitch); }
    };

    // The rider's base bone angles on this bike (degrees), read by the rider every frame.
    class RiderPosition {
    public:
        engine::Vector3 BIP_SPINE1, BIP_SPINE2;
        engine::Vector3 BIP_L_UPPERARM, BIP_L_FOREARM, BIP_R_UPPERARM, BIP_R_FOREARM;
        engine::Vector3 BIP_L_THIGH, BIP_L_CALF, BIP_R_THIGH, BIP_R_CALF;
        engine::Vector3 BIP_STOP_R_THIGH, BIP_STOP_R_CALF;
    };

    // Working state of the steps. The prefix names the step that owns a field.
    class ProcessVariable {
    public:
        float deltaTime = 0;
        engine::Vector3 angle, forward_y_zero;
        int Count = 0;
        float f = 0, a = 0, a2 = 0;
        engine::Vector3 v;
        float m_topSpeed = 0, m_nowSpeed = 0;
        // Acceleration test marks: cleared at set-up, never set.
        bool m_0to100TimeMark = false, m_0toTopTimeMark = false;
        float m_0toNTime = 0, m_nto0StoppingDistance = 0;

        engine::Vector3 m_translateForwardTarget{0, 0, 1};
        engine::Vector3 m_translateUpTarget{0, 1, 0};
        float m_curveMaxAngle = 45;
        float m_curvePivotPointWidth = 0;
        engine::Vector3 m_curvePivotPoint;
        engine::Vector3 m_curvePivotAxis{0, 1, 0};
        float m_speedToCurvePivotPointAngle = 0;
        engine::Vector3 m_groud_right;
        float m_tireSlip = 0;

        bool m_clutch = false;
        int m_gearPosition = 1, m_newGearPosition = 1, m_DiffGearPosition = 0;
        bool m_changeGear = false;
        std::vector<float> m_changeGearSpeeds;
        int m_changeGearSpeedsLastIndex = 5;
        float m_beforeChangeGearSpeed = 0, m_checkChangeGearSpeed = 0;
        bool m_overRPM = false;
        RandomBoxCheck m_gearUpRandomCheck;

        float m_reverseSpeedRatio = 0;
        bool m_CVTSpinReady = true, m_CVTSpin = false;
        float m_CVTTopSpinTime = 0, m_CVTFadeSpinTime = 0;
        float m_CVTSpinTargetRatio = 0, m_CVTSpinRatio = 0, m_CVTSpinFuelInjectionRatio = 0;

        float m_tireLock = 0, m_tireLockElse = 1;
        float m_engineAudioRatio = 1, m_engineAudioPitch = 0;

        Vector3Raycast g_v3rFrontWheel, g_v3rRearWheel;
        int g_hitMask = 0, g_hitLayer = 0;
        engine::Vector3 g_forward, g_right, g_right_y_zero;
        float g_zAngle = 0;
        float g_frontWheelBottomToGroundDistance = 0, g_rearWheelBottomToGroundDistance = 0, g_gravityDistance = 0;
        float g_angle = 0;
        engine::Vector3 g_v;
        float g_shadowDepth = 0;
        engine::Vector3 g_shadowForward{0, 0, 1};
        float g_shadowZAngle = 0;
        // The last point a wheel ray found ground at, for putting back a bike that fell off.
        bool g_hasGround = false;
        engine::Vector3 g_lastGroundPoint;

        Vector3Raycast f_v3rForward;

        float r_volume = 0, r_particle = 0;
        TimeCount r_timeCount;
        float r_sign = 1;
        FlagResistance r_roadResistance;
        float r_roadResistanceSubRoadCurb = 0;
        std::shared_ptr<engine::Material> r_wheelMaterial;
        engine::Color r_wheelColor{0, 0, 0, 0}, r_wheelColorTarget{0, 0, 0, 0};
        float r_wheelPosition = 0;

        float rl_frontHitAngleRatio = 0, rl_reduceSpeed = 0;
        engine::Vector3 rl_right_y_zero;
        float rl_jackknifeRatio = 0, rl_audioVolume = 0, rl_realtimeSinceStartup = 0;

        float pt_zLimitAngleOnEnv = 0, pt_forkAngle = 0, pt_handleShowAngle = 0;
        engine::Vector3 pt_baseShadowScale{1, 1, 1};
        engine::Ref<engine::GameObject> pt_shadow, pt_leftHalfShadow, pt_rightHalfShadow;
        engine::Quaternion pt_renderRotation;

        float nrpmto_beginRPMRatio = 0;
        TimeCount nrpmto_timeCount;

        float sh_frontWheelBottomToGroundDistance = 0, sh_rearWheelBottomToGroundDistance = 0;
        float sh_positionTarget = 0, sh_position = 0, sr_angleTarget = 0;

        float mf_pingPongRange = 0, mf_pingPongFrequency = 0;
        floatPingPong mf_xPingPong, mf_yPingPong;
        engine::Vector3 mf_v;

        RandomBoxCheck bf_activateRandomCheck;

        float w_torque = 0, w_maxNowRatio = 0;
        float ts_brake = 0;

        // Creates the two chance checks; runs when the bike is created.
        void InitializeAwake();
        // Clears the working record for a race; the gear thresholds follow the bike's top speed
        // with its offsets as they stand now.
        void Reset(MotorbikeController& motorbike);
    };

    // Gearbox, transmission and sound constants.
    static constexpr float CHANGE_GEAR_CLUTCH_TIME = 0.3f;
    static constexpr float CHANGE_GEAR_CLUTCH_RATIO = 0.45f;
    static constexpr float CVT_TOP_SPIN_TIME = 2.5f;
    static constexpr float CVT_FADE_SPIN_TIME = 3;
    static constexpr float CVT_SPIN_RATIO = 1.75f;
    static constexpr float OVER_RPM_RATIO = 1.04f;
    static constexpr float NEUTRAL_RPM_TURN_OFF_TIRE_SLIP_MAX_TIME = 1;
    static constexpr float ENGINE_AUDIO_RATIO_FADE_TIME = 0.1f;
    static constexpr float ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_GROUND = 0.9f;
    static constexpr float ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_GROUND = 0.1f;
    static constexpr float ENGINE_AUDIO_PITCH_RATIO_BY_FUEL_INJECTION_ON_FLY = 0.77f;
    static constexpr float ENGINE_AUDIO_PITCH_RATIO_BY_RPM_ON_FLY = 0.23f;
    static constexpr int GEAR_UP_AUDIO_RANDOM_COUNT = 3;
    static constexpr float GEAR_UP_AUDIO_RANDOM_PERCENT = 0.5f;
    static constexpr int BACKFIRE_RANDOM_COUNT = 4;
    static constexpr float BACKFIRE_RANDOM_PERCENT = 0.3f;
    static constexpr const char* BACKFIRE_AUDIO_ID = "Backfire";
    static constexpr const char* WIND_AUDIO_ID = "Wind";
    static constexpr float WIND_AUDIO_VOLUME_VALUE = 200;
    static constexpr float WIND_AUDIO_PITCH_VALUE = 300;
    // Set-up constants.
    static constexpr float INIT_HEIGHT_POSITION = 2000;
    static constexpr engine::Vector3 SEAT_SUSPENSION_POSITION_OFFSET{0, -0.055f, 0};
    static constexpr engine::Vector3 SEAT_SUSPENSION_ROTATION_OFFSET{0, 0, 0};
    static constexpr float WILLY_ACTION_TORQUE_RATIO = 0.05f;
    static constexpr float CURVE_PIVOT_POINT_MAX_WIDTH = 5000;
    static constexpr float MILEAGE_MAX = 9000000;
    // Surfaces: wheel bounce, how the effect grows and decays with distance, wheel dirt colour,
    // the base values of the resistance record, and the sound.
    static constexpr float ROAD_NORMAL_DIRT_WHEEL_BOUNCE = 10000;
    static constexpr float ROAD_NORMAL_DIRT_WHEEL_BOUNCE_SPEED = 2.5f;
    static constexpr float ROAD_NORMAL_DIRT_WHEEL_BOUNCE_POSITION_LIMIT = 0.01f;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_OVERFLOW_DISTANCE = 20;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_LIMIT_DISTANCE = 30;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_REDUCE = 2;
    static constexpr engine::Color ROAD_NORMAL_DIRT_RESISTANCE_WHEEL_COLOR{167 / 255.0f, 167 / 255.0f, 167 / 255.0f,
                                                                          100 / 255.0f};
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_BRAKE_RESISTANCE = 0.05f;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_HANDLE_RESISTANCE = -0.5f;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_MOVE_RESISTANCE = 0.2f;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_CURVE_MOVE_RESISTANCE = 0.0026316f;
    static constexpr float ROAD_NORMAL_DIRT_RESISTANCE_CURVE_RESISTANCE = -100;
    static constexpr const char* ROAD_NORMAL_DIRT_AUDIO_ID = "Road Normal Dirt";
    static constexpr float ROAD_CURB_WHEEL_BOUNCE = 15000;
    static constexpr float ROAD_CURB_WHEEL_BOUNCE_SPEED = 2.5f;
    static constexpr float ROAD_CURB_WHEEL_BOUNCE_POSITION_LIMIT = 0.01f;
    static constexpr float ROAD_CURB_RESISTANCE_BRAKE_RESISTANCE = 0.1f;
    static constexpr float ROAD_CURB_RESISTANCE_HANDLE_RESISTANCE = 0;
    static constexpr float ROAD_CURB_RESISTANCE_MOVE_RESISTANCE = 0.03f;
    static constexpr float ROAD_CURB_RESISTANCE_CURVE_MOVE_RESISTANCE = 0.0026316f;
    static constexpr float ROAD_CURB_RESISTANCE_CURVE_RESISTANCE = -50;
    static constexpr const char* ROAD_CURB_AUDIO_ID = "Road Curb";
    static constexpr float ROAD_DIRT_WHEEL_BOUNCE = 10000;
    static constexpr float ROAD_DIRT_WHEEL_BOUNCE_SPEED = 2.5f;
    static constexpr float ROAD_DIRT_WHEEL_BOUNCE_POSITION_LIMIT = 0.01f;
    static constexpr float ROAD_DIRT_RESISTANCE_OVERFLOW_DISTANCE = 30;
    static constexpr float ROAD_DIRT_RESISTANCE_LIMIT_DISTANCE = 100;
    static constexpr float ROAD_DIRT_RESISTANCE_REDUCE = 2;
    static constexpr engine::Color ROAD_DIRT_RESISTANCE_WHEEL_COLOR{1, 1, 1, 178 / 255.0f};
    static constexpr float ROAD_DIRT_RESISTANCE_BRAKE_RESISTANCE = 0.8f;
    static constexpr float ROAD_DIRT_RESISTANCE_HANDLE_RESISTANCE = -0.5f;
    static constexpr float ROAD_DIRT_RESISTANCE_MOVE_RESISTANCE = 0.2f;
    static constexpr float ROAD_DIRT_RESISTANCE_CURVE_MOVE_RESISTANCE = 0.0026316f;
    static constexpr float ROAD_DIRT_RESISTANCE_CURVE_RESISTANCE = -100;
    static constexpr const char* ROAD_DIRT_AUDIO_ID = "Road Dirt";
    static constexpr float ROAD_GRASS_WHEEL_BOUNCE = 10000;
    static constexpr float ROAD_GRASS_WHEEL_BOUNCE_SPEED = 2.5f;
    static constexpr float ROAD_GRASS_WHEEL_BOUNCE_POSITION_LIMIT = 0.01f;
    static constexpr float ROAD_GRASS_RESISTANCE_OVERFLOW_DISTANCE = 30;
    static constexpr float ROAD_GRASS_RESISTANCE_LIMIT_DISTANCE = 100;
    static constexpr float ROAD_GRASS_RESISTANCE_REDUCE = 2;
    static constexpr engine::Color ROAD_GRASS_RESISTANCE_WHEEL_COLOR{152 / 255.0f, 131 / 255.0f, 117 / 255.0f,
                                                                    178 / 255.0f};
    static constexpr float ROAD_GRASS_RESISTANCE_BRAKE_RESISTANCE = 0.8f;
    static constexpr float ROAD_GRASS_RESISTANCE_HANDLE_RESISTANCE = -0.5f;
    static constexpr float ROAD_GRASS_RESISTANCE_MOVE_RESISTANCE = 0.1f;
    static constexpr float ROAD_GRASS_RESISTANCE_CURVE_MOVE_RESISTANCE = 0.0026316f;
    static constexpr float ROAD_GRASS_RESISTANCE_CURVE_RESISTANCE = -100;
    static constexpr const char* ROAD_GRASS_AUDIO_ID = "Road Grass";
    static constexpr engine::Color WHEEL_DEFAULT_COLOR{0, 0, 0, 0};
    static constexpr float ROAD_AUDIO_FADE_OUT_SPEED = 10;
    static constexpr float ROAD_EFFECT_FADE_OUT_SPEED = 50;
    static constexpr float SUSPENSION_ROLL_FADE = 20;
    static constexpr const char* ROAD_LIMIT_CRASH_AUDIO_ID = "Crash";
    static constexpr float ROAD_LIMIT_JACKKNIFE_SPEED = 100;
    static constexpr float ROAD_LIMIT_JACKKNIFE_ANGLE = 45;
    static constexpr float ROAD_LIMIT_REDUCE_GRAVITY_DIV = 2;
    static constexpr float ROAD_LIMIT_CRASH_AUDIO_DELAY = 0.5f;
    // Visual parts.
    static constexpr float MUFFLER_WAVE_BASE_AMPLITUDE = 0.1f;
    static constexpr float MUFFLER_WAVE_AMPLITUDE_BY_RPM = 0.12f;
    static constexpr float MUFFLER_WAVE_AMPLITUDE_X_TO_Y_RATIO = 0.8f;
    static constexpr float MUFFLER_WAVE_BASE_FREQUENCY = 9;
    static constexpr float MUFFLER_WAVE_FREQUENCY = 20;
    static constexpr float TIRE_BRAKE_SKID_RIGHT_OFFSET = 0.1f;
    static constexpr float TIRE_BRAKE_SKID_WIDTH = 0.03f;
    // Name of the ordinary road surface's layer in the layer table; the start marker lies on it.
    static constexpr const char* ROAD_LAYER_NAME = "Normal";
    static constexpr const char* RACER_START_PATH = "Prefabs/racer start";
    // A computer bike's base statistics and the upgrade steps of its record.
    static constexpr float AI_SPEED = 181, AI_TORQUE = 40, AI_BRAKE = 31.7f, AI_CURVE = 416;
    static constexpr float AI_UPGRADE_SPEED = 80, AI_UPGRADE_TORQUE = 20.8f, AI_UPGRADE_CURVE = 257,
                           AI_UPGRADE_BRAKE = 20.8f;

    MotorbikeController();
    ~MotorbikeController() override;

    // ---- tuning and state (the template sets the tuning) ----
    bool viewDefaultInspector = false;
    MotorbikeData* data = nullptr;  // the catalogue record; a computer bike's own copy once it races
    bool informationView = true;
    engine::Ref<MotorbikeModel> modelOriginal;
    engine::Ref<MotorbikeModel> model;
    bool showGizmos = false;
    float bodyHeight = 0;
    engine::Vector3 frontWheelPosition, rearWheelPosition;
    float wheelBase = 0;
    engine::Vector3 leftBankSensorPosition, rightBankSensorPosition;
    int wheelOnGround = 0;  // bit 1 front wheel down, bit 2 rear wheel down
    float speedToFrontWheelRotateAngle = 0, speedToFrontWheelRotateAngleOffset = 0;
    float speedToRearWheelRotateAngle = 0, speedToRearWheelRotateAngleOffset = 0;
    RiderPosition riderPosition;
    bool user = false;
    bool play = false;
    float mileage = 0;
    int otherMotorbikeHitCount = 0;
    int roadLineIndex = 0;
    engine::Vector3 roadLineForwardDirection;
    float roadDistanceFromLine = 0;
    float positionValue = 0;
    float positionPercentage = 0;
    std::array<bool, 3> progressTracking{};
    RoadType road = RoadType::None;
    int roadDirtEnterCount = 0;
    engine::LayerMask checkLayerMask, limitLayerMask;
    engine::LayerMask forwardLayerMask;
    engine::LayerMask groundLayerMask;
    float gravityToAngle = 0;
    float gravity = 0;
    floatMinMax xLimitAngleOnEnv{-80, 80};
    floatMinMax zLimitAngleOnEnv{-60, 60};
    bool _turnOn = false;
    Speed speed;
    bool accelerationBrakeHandleEnable = false;
    float torque = 0;
    float torqueResistance = 0;
    float torqueCache = 0;
    float torqueOffset1 = 0, torqueOffset2 = 0, torqueOffset3 = 0;
    float _accelerator = 0;
    float fuelInjection = 0;
    float clutch = 1;
    float accelerationForce = 0;
    FollowSpeed followSpeed;
    float reverseTorque = 5;
    float reverseTopSpeed = -1.2f;
    bool _reverse = false;
    float reverseForce = 0;
    float brakeTorque = 0, brakeCache = 0, brakeTorqueResistance = 0, brakeTorqueOffset1 = 0, brakeTorqueOffset2 = 0;
    float _brake = 0;
    float brakeOilPressure = 0;
    float brakeForce = 0;
    float frontBrakePerformanceRatio = 0.9f, rearBrakePerformanceRatio = 0.1f;
    float tireSlip = 0;
    float tireLockBrakeOilPressure = 0.7f, tireLockBrakeOilPressureElse = 0.3f;
    float tireLock = 0;
    Handle handle;
    engine::Vector3 translateForward{0, 0, 1};
    Curve curve;
    bool CVT = false;
    std::array<float, 6> changeGearSpeedRatios{0, 0.17f, 0.33f, 0.5f, 0.67f, 0.83f};
    float downGearSpeedGap = 10;
    int gearPosition = 1;
    bool _neutralRPMEnable = false;
    float nowRPMRatio = 0;
    float idleRPMRatio = 0.1f, idleRPMRatioElse = 0, begin2ToNGearRPMRatio = 0.75f, begin2ToNGearRPMRatioElse = 0;
    Lean lean;
    float suspensionHeightForce = 0, suspensionHeightCompressSpring = 0;
    float suspensionHeightDamping = 1000, suspensionHeightSpringLength = 0.4f, suspensionHeightSpringReturn = 2.5f,
          suspensionHeightDownLimit = -0.15f;
    float frontSuspensionDamping = 60, frontSuspensionMaxAngle = 4, frontSuspensionMaxLength = 0.04f;
    float rearSuspensionDamping = 80, rearSuspensionMaxAngle = 4, rearSuspensionMaxLength = 0.04f;
    float suspensionAngle = 0;
    Willy willy;
    float shortShadowAddLength = -0.6f, longShadowAddLength = 2.5f;
    float totalMoveResistanceForce = 0, moveResistanceForce = 0, angleMoveResistanceForce = 0;
    float curveMoveResistance = 0.026316f;
    float curveMoveResistanceForce = 0;
    float curveAccelerationResistance = 50;
    float curveResistance = 600, curveResistanceOffset1 = 0, curveResistanceOffset2 = 0;
    float curveResistanceForce = 0;
    RoadDistanceResistance roadNormalDirtResistance;
    FlagResistance roadCurbResistance;
    RoadDistanceResistance roadDirtResistance, roadGrassResistance;
    float engineAudioMasterVolume = 1;
    Audio engineAudio1, engineAudio2;
    engine::AnimationCurve engineCrossAudioVolumeGraph, enginePitchGraph;
    Audio gearUpAudio, gearDownAudio, tireBrakeSkidAudio, tireCurveSkidAudio;
    Audio roadNormalDirtAudio, roadCurbAudio, roadDirtAudio, roadGrassAudio, roadLimitCrashAudio, windAudio, backfireAudio;
    ResultBoard resultBoard;
    std::unique_ptr<ProcessVariable> v;
    float statsModifier = 1;
    float accelExtra = 0;
    float currentSpeed = 0;
    bool isAutoDriving = false;

    // ---- accessors through which the rider drives the bike ----
    bool turnOn() const { return _turnOn; }
    // On starts the engine; off (when it ran) also silences both engine loops.
    void SetTurnOn(bool value);
    float accelerator() const { return _accelerator; }
    // Throttle: releases brake and reverse.
    void SetAccelerator(float value);
    float brake() const { return _brake; }
    // Brake: releases throttle and reverse.
    void SetBrake(float value);
    bool reverse() const { return _reverse; }
    // Reverse: releases throttle and brake.
    void SetReverse(bool value);
    bool neutralRPMEnable() const { return _neutralRPMEnable; }
    // True puts the engine in neutral at once; false (re)starts the launch wheel-spin, which leaves
    // neutral when it ends.
    void SetNeutralRPMEnable(bool value);
    // The scene object of the bike's shadow.
    engine::GameObject* ShadowRender() const;

    // ---- stat totals and balance ----
    float totalCurveResistance() const;
    float maxCurveResistance() const;
    void SetModifier(float value, bool force);
    void SetExtraValue(float value, bool force);
    // Forward force at a (signed) speed, km/h per second.
    float TotalTorque(float speed);
    // Brake force at a (absolute) speed, km/h per second.
    float TotalBrakeTorque(float speed);
    float TotalLocalTorque(float speed) const;
    float TotalLocalBrakeTorque(float speed) const;
    // Degrees between the flattened forward of the bike and the direction of its track line.
    float forwardDriveAngle() const;
    // Race order: by positionValue, then by scene-object name.
    int CompareTo(const MotorbikeController& other) const;

    // ---- set-up and show ----
    void InitializePlay(engine::Vector3 position, engine::Vector3 forward, bool user);
    void InitializeShow(engine::Vector3 position, engine::Vector3 eulerAngles, bool user);
    // Editor aid: the garage model's body gets mass 300 and no drag.
    static void ModifyMotorbikeVariable(MotorbikeController& motorbike);

    // ---- drivers ----
    // Hands the player's bike to a computer driver and back (the race manager's player link).
    static void SupportAutoDriving(bool enable);
    // The same on a given link (the race manager passes its player link).
    static void SupportAutoDriving(LinkController* link, bool enable);
    void AddListenners();
    void DropListenners();
    void OnRequestAutoDrivingOn();
    void OnRequestAutoDrivingOff();

    // ---- the per-frame model ----
    void Process();
    void MoveProcess();
    void GroundProcess();
    void ForwardProcess();
    void PostProcess();
    void BackfireProcess();
    // The race state from the track: line passed, order key, share of the final lap.
    void RaceStateProcess(RoadData& roadData);
    engine::Routine NeutralRPMTurnOffProcess();
    engine::Routine RoadProcess();
    // One surface's sound, dust, wheel bounce and resistance (a flag record for the curb, a
    // distance record for the others).
    engine::Routine RoadDirtProcess(RoadType surface, Audio& audio, engine::Ref<ParticleController> particle, float wheelBounce,
                                    float wheelBouncePositionLimit, float wheelBounceSpeed, FlagResistance* flagResistance,
                                    RoadDistanceResistance* roadDistanceResistance);

    // ---- walls ----
    // The wall response: slows, pushes out by pushDistance and kicks the tail up; hitPoint is not used.
    void RoadLimitProcess(engine::Vector3 hitNormal, engine::Vector3 hitPoint, float pushDistance, bool raycast);
    // The speed times the ratio of the latest wall hit.
    float GetHitImpluse(engine::Vector3 hitNormal, engine::Vector3 hitPoint) const;
    // 1 head-on, 0 grazing; a contact while moving away from it counts as grazing. `level` judges
    // the heading flattened to the horizontal (a pitched bike touching the ground is not head-on).
    float HitAngleRatio(engine::Vector3 hitNormal, bool level = false) const;
    // The model was put back on the track: the probes start from where it is now.
    void OnRespawned();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The environment asset, looked up once and again only after it was replaced.
    static const GameEnvironment& Environment();
    void SetControls(float accelerator, float brake, bool reverse);
    bool CanRace() const;
    void ResetForRace();
    void BuildRaceModel();
    void PlaceOnGround();
    void BuildShadow();
    void PlaceStartMarker(engine::Vector3 position);

    // Move step, in order.
    void ForceProcess();
    void BrakeLightProcess();
    void BrakeProcess();
    void HandleProcess();
    void ResistanceProcess();
    void CurveLimitProcess();
    void LeanProcess();
    void CurveProcess();
    void SpeedProcess();
    void GearProcess();
    void CVTProcess();
    void EngineProcess();
    void EngineAudioProcess();
    void WindAudioProcess();
    void TranslateForwardProcess();
    void TranslateProcess();
    float GearboxRPMRatio() const;
    // Ground step parts.
    void GroundRayProcess();
    void GravityProcess();
    void FallCheckProcess();
    void GroundFrameProcess();
    void GroundPlacementProcess();
    // Post step, in order.
    void RootPoseProcess();
    void WheelProcess();
    void ForkProcess();
    void ShadowProcess();
    void SuspensionHeightProcess();
    void SuspensionRollProcess();
    void MufflerProcess();
    void TireSkidProcess();
    void RenderProcess();

    engine::RoutineHandle _neutralRPMTurnOffRoutine;
    bool _listening = false;
    // A computer bike's record, copied from the catalogue so that its upgrade steps stay its own.
    std::unique_ptr<MotorbikeData> _ownData;
};
