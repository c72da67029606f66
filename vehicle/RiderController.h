#pragma once
// The rider on one bike: in a race the middle link between the driver and the bike. The input
// half binds the bike for a race, switches its engine on, takes the steering and the
// throttle-and-brake code the racer link hands over and turns that code into the bike's throttle,
// brake or reverse. The rider half copies the rider model onto the bike, poses its 31 bones from
// the bike's state after all per-frame work (RiderControllerPose.cpp), drives the riding motions
// (RiderControllerMotions.cpp), the respawn flicker, and the lobby's show mode
// (RiderControllerShow.cpp).
#include "data/CatalogItemData.h"
#include "data/MotorbikeData.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "foundation/RandomCheck.h"
#include "foundation/floatBeforeNow.h"
#include "vehicle/BipManager.h"

#include <array>
#include <memory>

namespace engine {
class Animation;
class GameObject;
class Material;
class Transform;
}  // namespace engine
class BipController;
class MotorbikeController;
class RiderModel;

class RiderController : public engine::Behaviour {
public:
    enum class ShowType : int { None = 0, IdleOnly = 1, All = 2, NewPose = 3, Ride = 4 };
    using BipData = BipManager::BipData;
    using BipMotion = BipManager::BipMotion;
    // Two angles whose sum is applied: element 0 the base, element 1 an extra motion.
    using EulerPair = std::array<engine::Vector3, 2>;

    static constexpr const char* IDLE_BASE_ANIMATION = "Idle Base";
    static constexpr int IDLE_BASE_ANIMATION_SIZE = 5;
    static constexpr const char* IDLE_ANIMATION = "Idle";
    static constexpr int IDLE_ANIMATION_SIZE = 6;
    static constexpr int IDLE_ANIMATION_PLAY_MIX_COUNT = 3;
    // Shared by every rider: passes on every 2nd call with a 50 % chance.
    static inline RandomCheck IDLE_ANIMATION_RANDOM_CHECK{2, 0.5f};
    static constexpr float IDLE_ANIMATION_PLAY_MIN_TIME = 1, IDLE_ANIMATION_PLAY_MAX_TIME = 3;
    static constexpr const char* START_ANIMATION = "Start";
    static constexpr float START_AUDIO_PRE_DELAY = 0.3f;
    static constexpr const char* START_AUDIO_ID = "Engine Start";
    static constexpr engine::Vector3 RIGHT_HAND_ACCELERATOR_POSITION{0.03f, 0.03f, 0};
    static constexpr engine::Vector3 LEAN_HEAD_ROTATION{-12.29f, 16.5f, 10};
    static constexpr float LEG_DOWN_SPEED = 10;
    static constexpr float QUARN_HANG_OFF_MIN_SPEED = 10;
    static constexpr float QUARN_HANG_OFF_LEAN_MIN_RATIO = 0.1f, QUARN_HANG_OFF_LEAN_MAX_RATIO = 0.65f;
    static constexpr float QUARN_HANG_OFF_LEAN_RANGE_RATIO = QUARN_HANG_OFF_LEAN_MAX_RATIO - QUARN_HANG_OFF_LEAN_MIN_RATIO;
    static constexpr float QUARN_HANG_OFF_IGNORE_LEAN_RATIO = 0.6f;
    static constexpr float QUARN_HANG_OFF_BREAK_LEAN_RANGE_RATIO = 0.1f;
    // Index 0 the left leg, 1 the right leg.
    static constexpr std::array<engine::Vector3, 2> QUARN_HANG_OFF_THIGH{engine::Vector3{11.8f, -16.9f, 30.8f},
                                                                        engine::Vector3{-11.8f, 16.9f, 30.8f}};
    static constexpr std::array<engine::Vector3, 2> QUARN_HANG_OFF_CALF{engine::Vector3{-7.6f, -6.8f, -59.18f},
                                                                       engine::Vector3{7.6f, 6.8f, -59.18f}};
    static constexpr float QUARN_HANG_OFF_MOTION_RETURN_TIME = 0.3f;
    static constexpr const char* REVERSE_ANIMATION = "Reverse";
    static constexpr float REVERSE_ANIMATION_CROSS_FADE_TIME = 0.3f;
    // Names of the five shared motions in the motion asset.
    static constexpr const char* HANG_OFF_LEFT_LEG_DOWN_MOTION = "Hang Off Left Leg Down";
    static constexpr const char* HANG_OFF_RIGHT_LEG_DOWN_MOTION = "Hang Off Right Leg Down";
    static constexpr const char* HANG_OFF_LEFT_MOTION = "Hang Off Left";
    static constexpr const char* HANG_OFF_RIGHT_MOTION = "Hang Off Right";
    static constexpr const char* REVERSE_MOTION = "Reverse";

    RiderData* data = nullptr;
    engine::Ref<RiderModel> modelOriginal;  // kept inside this object; shown in the lobby
    engine::Ref<RiderModel> model;          // the copy that rides in a race
    bool play = false;
    engine::Ref<engine::GameObject> shawdow;  // shown only while standing beside the bike
    engine::Ref<MotorbikeController> _motorbike;
    engine::Ref<engine::Animation> _animation;
    BipController* _bip = nullptr;  // the race model's blender; read only while `model` lives
    float _deltaTime = 0;
    engine::Vector3 _motorbikeSeatSuspensionPositionOffset{0, -0.055f, 0};
    engine::Vector3 _motorbikeSeatSuspensionRotationOffset{0, 0, 0};
    bool _animationPlaying = false;  // a clip ("Start" or "Reverse") drives the body
    bool _customBipMix = false;      // a motion routine blends the pose itself
    // The rider acts on the throttle and brake code (set when the start signal begins).
    bool accelerationBrakeHandleEnable = false;
    floatBeforeNow _acceleratorBrake;
    bool _canReverse = false;
    bool _reverse = false;
    intBeforeNow _gearPosition;

    // Shared by every rider, read from the motion asset when the first rider is made.
    static inline std::shared_ptr<const BipMotion> _hangOffLeftLegDownMotion, _hangOffRightLegDownMotion,
        _hangOffLeftMotion, _hangOffRightMotion, _reverseMotion;

    engine::Ref<engine::Transform> _BIP_L_HAND, _BIP_R_HAND;
    // Entries of the blender's offset pose; valid while `model` lives.
    BipData *_offset_BIP_L_THIGH = nullptr, *_offset_BIP_L_CALF = nullptr, *_offset_BIP_L_FOOT = nullptr;
    BipData *_offset_BIP_R_THIGH = nullptr, *_offset_BIP_R_CALF = nullptr, *_offset_BIP_R_FOOT = nullptr;
    BipData *_offset_BIP_SPINE1 = nullptr, *_offset_BIP_SPINE2 = nullptr, *_offset_BIP_HEAD = nullptr;
    BipData *_offset_BIP_L_UPPERARM = nullptr, *_offset_BIP_L_FOREARM = nullptr;
    BipData *_offset_BIP_L_FINGER1 = nullptr, *_offset_BIP_L_FINGER11 = nullptr;
    BipData *_offset_BIP_R_UPPERARM = nullptr, *_offset_BIP_R_FOREARM = nullptr;
    BipData *_offset_BIP_R_FINGER1 = nullptr, *_offset_BIP_R_FINGER11 = nullptr;
    // The wanted offset angles, degrees.
    engine::Vector3 _offset_BIP_L_THIGH_eulerAngles, _offset_BIP_L_CALF_eulerAngles, _offset_BIP_L_FOOT_eulerAngles;
    EulerPair _offset_BIP_R_THIGH_eulerAngles{}, _offset_BIP_R_CALF_eulerAngles{};
    engine::Vector3 _offset_BIP_R_FOOT_eulerAngles;
    engine::Vector3 _offset_BIP_SPINE1_eulerAngles, _offset_BIP_SPINE2_eulerAngles;
    EulerPair _offset_BIP_HEAD_eulerAngles{};
    engine::Vector3 _offset_BIP_L_UPPERARM_eulerAngles, _offset_BIP_L_FOREARM_eulerAngles;
    engine::Vector3 _offset_BIP_L_FINGER1_eulerAngles, _offset_BIP_L_FINGER11_eulerAngles;
    engine::Vector3 _offset_BIP_R_UPPERARM_eulerAngles, _offset_BIP_R_FOREARM_eulerAngles;
    engine::Vector3 _offset_BIP_R_FINGER1_eulerAngles, _offset_BIP_R_FINGER11_eulerAngles;
    engine::Vector3 _offset_BIP_R_HAND_position, _offset_BIP_R_HAND_eulerAngles;  // the throttle hand

    bool stopIK = false;  // the ragdoll has the body
    engine::AnimationCurve flickeringCurve;  // alpha over time since respawn
    std::shared_ptr<engine::Material> suitMaterial, helmetMaterial;

    // Binds the rider to a bike for a race and switches the engine on.
    void InitializePlay(MotorbikeController* motorbike);

    float acceleratorBrake() const { return _acceleratorBrake.now(); }
    void SetAcceleratorBrake(float value) { _acceleratorBrake.SetNow(value); }
    // Steering goes straight to the bike's handle target.
    float handleTarget() const;
    void SetHandleTarget(float value);
    // The bike's current steering.
    float handle() const;

    // Throttle and brake, acted on only when the code changed since the last run.
    void AcceleratorBrakeProcess();

    // ---- the rider half ----
    // The player's rider only: its suit and helmet get their own materials for the flicker.
    void InitPlayerView();
    void UpdateFlickering(float time);
    void TurnOffFlickering();
    engine::Routine TurnOffFlickeringSlowly();
    // Show mode (lobby and garage).
    void InitializeShow(MotorbikeController* motorbike, ShowType showType);
    void InitializeMotorbikeShow(MotorbikeController* motorbike);
    void ReadyPlayMotion();
    void PlayStartAnim();
    // The pose step, after all per-frame work.
    void PoseProcess();
    // The riding motions, started in this order once the start clip has played.
    engine::Routine PlayProcess();
    engine::Routine CommonMotionProcess();
    engine::Routine ForwardMotionProcess();
    engine::Routine BackwardMotionProcess();
    engine::Routine BreathMotionProcess();
    engine::Routine LookMotionProcess();
    engine::Routine GearChangeMotionProcess();
    engine::Routine QuarnHangOffMotionProcess();
    // Show mode's idle choices: the base idle for a bike type, and a variation other than the one
    // chosen just before (-1 for none).
    static int IdleBaseNumber(MotorbikeData::MotorbikeType type);
    static int IdleVariationNumber(MotorbikeData::MotorbikeType type, int previous);
    // Show mode's routines.
    engine::Routine IdleProcess(ShowType showType);
    engine::Routine MotorbikeBodyProcess(ShowType showType);

    void Awake() override;
    void LateUpdate() override;

private:
    // The race copy of the model on the bike, its bones and base offsets (race set-up, after the
    // bike is bound).
    void InitializePlayModel(MotorbikeController* motorbike);
    // The blender while the race model lives.
    BipController* LiveBip() const;
    static void LoadSharedMotions();
    void DestroyRaceModel();
    // The rider's root on the bike's rider mount (show model or race model).
    void ApplySeatOffsets();
    void SetFlickerAlpha(float alpha);
    // The engine-start sound, a moment into the start clip.
    engine::Routine StartAudioProcess();
    void ForwardMotionStep();
    void HeadLeanStep();
    bool _warnedBones = false;
};
