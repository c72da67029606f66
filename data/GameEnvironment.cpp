/*
 * Supplies the physics tuning and turns speeds and distances into text in the player's unit.
 * instance() returns the loaded asset or registers one built from the defaults, and Deserialize
 * fills the fields from JSON, ending with a check on the km/h divisor that the conversions rely
 * on. The text helpers are static and ask GameSetting for the unit on each call, so a changed
 * option shows in the next text that is built.
 */
#include "data/GameEnvironment.h"

#include "data/DataJsonTool.h"
#include "engine/core/Debug.h"
#include "engine/render/Light.h"
#include "foundation/DoubleTool.h"
#include "foundation/SceneObjectTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

GameEnvironment::Motorbike::Motorbike()
    // Until the asset says otherwise: the neutral fade and the lean share rise over their spans,
    // and a crash is silent without speed lost and full at 100 km/h lost.
    : neutralRPMTurnOffFadeGraph(engine::AnimationCurve::Linear(0, 0, 1, 1)),
      beginLeanAngleRatioGraph(engine::AnimationCurve::Linear(0, 0, 60, 1)),
      roadLimitCrashAudioVolumeGraph(engine::AnimationCurve::Linear(0, 0, 100, 1)) {}

// The curve starts and ends at 0, so a phase that wraps from 3 back to 0 causes no jump in the
// pose.
GameEnvironment::Rider::Rider()
    : breathGraph(engine::AnimationCurve({{0, 0}, {0.75f, 0.6f}, {1.5f, 0}, {2.25f, -0.6f}, {3, 0}})) {}

GameEnvironment* GameEnvironment::instance() {
    if (auto* e = LoadAsset(ASSET_PATH)) return e;
    engine::Debug::LogErrorFormat("[GameEnvironment] error: no asset at \"{}\"; the built-in constants are used.",
                                  ASSET_PATH);
    // Registering the default object under the same path lets the LoadAsset below find it, so
    // later callers share one instance and the error is not logged on each call.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameEnvironment>());
    return LoadAsset(ASSET_PATH);
}

std::string GameEnvironment::localizeSpeedUnit() {
    return GameSetting::instance()->speedUnit == GameSetting::SpeedUnit::MPH ? "MPH" : "KPH";
}

float GameEnvironment::GetBrakingDistance(float now_kmh, float target_kmh, float brakeTorque) const {
    if (now_kmh <= target_kmh) return 0;
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through to the division below.
    if (!(brakeTorque > 0)) {
        // A bike without brakes would need an endless distance; a weak 1 km/h per second keeps the
        // computer rider's margins finite.
        static bool reported = false;
        if (!reported)
            engine::Debug::LogWarningFormat("[GameEnvironment] brake torque {} is not positive; 1 km/h per second is used.",
                                            brakeTorque);
        reported = true;
        brakeTorque = 1;
    }
    const float diff = now_kmh - target_kmh;
    // The torque counts as km/h lost per second, so the first factor is the braking time in
    // seconds and the second is the speed lost in m/s. From 72 to 0 km/h with a torque of 20 that
    // is 3.6 s * 20 m/s * 0.5 = 36 m.
    return (diff / brakeTorque) * (diff / KPH_To_msec) * 0.5f;
}

float GameEnvironment::GravityToMotorbikeSuspensionHeightForce(float gravity, float speed) const {
    // The floor of 1 keeps slow or standing bikes at full gravity and avoids a division by zero.
    // With the default factor 0.05 the damping starts above a speed of 20; at 100 the divisor is
    // 5, so 9.81 becomes 1.962.
    return gravity / std::max(1.0f, motorbike.gravityToSuspensionHeightForce * speed);
}

// Only looks the light up by its object name; renaming that object in a scene makes the result
// null.
engine::Light* GameEnvironment::SetLightOfScene() { return SceneObjectTool::Find<engine::Light>("Directional light"); }

namespace {
bool mph() { return GameSetting::instance()->speedUnit == GameSetting::SpeedUnit::MPH; }
}  // namespace

std::string GameEnvironment::ToLocalizeSpeedString(float kph, bool unit) {
    // The unit is read once, so the number and its suffix cannot disagree.
    const bool m = mph();
    const float value = m ? kph * KM_TO_MILE : kph;
    return DoubleTool::ToStringN_(value) + (unit ? (m ? "MPH" : "KPH") : "");
}

std::string GameEnvironment::ToLocalizeDistanceString(float meter, float divUnit, bool unit) {
    const bool m = mph();
    // divUnit is the number of metres in one displayed kilometre. With 1000, a length of 5000 m
    // becomes 5 for km, or 5 * 0.621371 = 3.106855 for miles, before formatting.
    const float value = m ? meter * KM_TO_MILE / divUnit : meter / divUnit;
    return DoubleTool::ToStringN_(value) + (unit ? (m ? "mi" : "km") : "");
}

void GameEnvironment::Deserialize(const engine::Json& j) {
    using T = DataJsonTool;
    const std::string where = "GameEnvironment";
    T::Read(j, "gravityAcceleration", gravityAcceleration, where);
    T::Read(j, "KPH_To_msec", KPH_To_msec, where);
    T::Read(j, "physicsRaycastGap", physicsRaycastGap, where);
    T::Read(j, "shadowDepth", shadowDepth, where);
    T::Read(j, "shadowHeight", shadowHeight, where);
    T::ReadObject(j, "motorbike", where, [this](const engine::Json& o, const std::string& at) {
        auto& m = motorbike;
        T::Read(o, "physicsRaycastGroundCheckGap", m.physicsRaycastGroundCheckGap, at);
        T::Read(o, "neutralRPMTurnOffFadeGraph", m.neutralRPMTurnOffFadeGraph, at);
        T::Read(o, "beginLeanAngleRatioGraph", m.beginLeanAngleRatioGraph, at);
        T::Read(o, "xAngleOnFly", m.xAngleOnFly, at);
        T::Read(o, "xAngleOnFlyFade", m.xAngleOnFlyFade, at);
        T::Read(o, "moveResistance", m.moveResistance, at);
        T::Read(o, "moveResistanceMinForce", m.moveResistanceMinForce, at);
        T::Read(o, "angleMoveResistance", m.angleMoveResistance, at);
        T::Read(o, "torqueResistance", m.torqueResistance, at);
        T::Read(o, "brakeTorqueResistance", m.brakeTorqueResistance, at);
        T::Read(o, "translateVectorFadeTime", m.translateVectorFadeTime, at);
        T::Read(o, "gravityToSuspensionHeightForce", m.gravityToSuspensionHeightForce, at);
        // The key has to match the asset's spelling, so correcting it here alone would lose the
        // authored value.
        T::Read(o, "rednerPositionFadeTime", m.rednerPositionFadeTime, at);
        T::Read(o, "renderRotationFadeTime", m.renderRotationFadeTime, at);
        T::Read(o, "roadLimitCrashAudioVolumeGraph", m.roadLimitCrashAudioVolumeGraph, at);
        T::Read(o, "AIController", m.AIController, at);
        T::Read(o, "userInputControllerPath", m.userInputControllerPath, at);
        T::Read(o, "halfShadowLeft", m.halfShadowLeft, at);
        T::Read(o, "halfShadowRight", m.halfShadowRight, at);
        T::Read(o, "effects", m.effects, at);
    });
    T::ReadObject(j, "rider", where, [this](const engine::Json& o, const std::string& at) {
        T::Read(o, "motionFade", rider.motionFade, at);
        T::Read(o, "breathGraph", rider.breathGraph, at);
    });
    // Checked after the reads because the asset may have replaced the default. KPH_to_msec and
    // GetBrakingDistance both divide by this value, and the negated test rejects NaN along with
    // zero and negatives.
    if (!(KPH_To_msec > 0)) {
        engine::Debug::LogErrorFormat("[GameEnvironment] error: KPH_To_msec {} is not positive; 3.6 is used.", KPH_To_msec);
        KPH_To_msec = 3.6f;
    }
}
