#pragma once
// Physical and unit constants and the tuning that the bike and rider models read every frame
// ("Prefab/Manager/GameEnvironment"), with unit conversions and localised speed and distance texts.
#include "data/GameSetting.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/DataAsset.h"

#include <string>
#include <vector>

namespace engine {
class Light;
}

class GameEnvironment : public DataAsset<GameEnvironment> {
public:
    static constexpr const char* ASSET_PATH = "Prefab/Manager/GameEnvironment";
    static constexpr int TARGET_RESOLUTION_WIDTH = 1280;
    static constexpr int TARGET_RESOLUTION_HEIGHT = 720;
    static constexpr float KM_TO_MILE = 0.621371f;

    class Motorbike {
    public:
        Motorbike();
        float physicsRaycastGroundCheckGap = 0.01f;
        engine::AnimationCurve neutralRPMTurnOffFadeGraph;     // over 0..1 of the neutral check
        engine::AnimationCurve beginLeanAngleRatioGraph;       // lean share by speed in km/h
        float xAngleOnFly = 20;
        float xAngleOnFlyFade = 2;
        float moveResistance = 0.1f;
        float moveResistanceMinForce = 5;
        float angleMoveResistance = 0.01f;
        float torqueResistance = 9.943182f;
        float brakeTorqueResistance = 1.088701f;
        float translateVectorFadeTime = 0.1f;
        float gravityToSuspensionHeightForce = 0.05f;
        float rednerPositionFadeTime = 0.01f;
        float renderRotationFadeTime = 0.01f;
        engine::AnimationCurve roadLimitCrashAudioVolumeGraph;  // volume by speed lost in km/h
        // Templates by resource path.
        std::string AIController;
        std::string userInputControllerPath;
        std::string halfShadowLeft, halfShadowRight;
        std::vector<std::string> effects;
    };

    class Rider {
    public:
        Rider();
        float motionFade = 14;
        engine::AnimationCurve breathGraph;  // breathing over a phase of 0..3
    };

    // Declared for the shader swaps of the render code; no field holds one yet.
    class ChangeShader {
    public:
        std::string name;
        bool use = true;
        std::string targetMaterial, defaultShader, buildShader;
    };

    static GameEnvironment* instance();

    float gravityAcceleration = 9.81f;
    float KPH_To_msec = 3.6f;
    float physicsRaycastGap = 0.001f;
    float shadowDepth = 10;
    float shadowHeight = 0.02f;
    Motorbike motorbike;
    Rider rider;

    // "MPH" when the speed-unit option is MPH, else "KPH".
    static std::string localizeSpeedUnit();
    float KPH_to_msec(float kph) const { return kph / KPH_To_msec; }
    static float fkm_to_mile(float km) { return km * KM_TO_MILE; }
    static double km_to_mile(double km) { return km * static_cast<double>(KM_TO_MILE); }
    // The distance needed to slow from now_kmh to target_kmh with a brake torque.
    float GetBrakingDistance(float now_kmh, float target_kmh, float brakeTorque) const;
    // The speed in the option's unit, "1,234.5" style, followed by the unit when `unit`.
    static std::string ToLocalizeSpeedString(float kph, bool unit);
    static std::string ToLocalizeDistanceString(float meter, float divUnit, bool unit);
    // Gravity damped by speed for the suspension pull.
    float GravityToMotorbikeSuspensionHeightForce(float gravity, float speed) const;

    // The light of the scene object named "Directional light"; null when there is none.
    static engine::Light* SetLightOfScene();
    // Takes the scene's light from the lobby and the race manager and keeps nothing: no model reads it.
    struct SceneLight {
        SceneLight& operator=(engine::Light*) { return *this; }
    } light;

    void Deserialize(const engine::Json& json) override;
};
