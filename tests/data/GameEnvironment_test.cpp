// Environment constants, unit conversions and the localised speed and distance texts.
#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "engine/render/Light.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A local object is used rather than instance(), so these are the starting values of the class and
// not those of the shared, authored environment.
TEST(GameEnvironment, DefaultsOfTheConstants) {
    const GameEnvironment env;
    EXPECT_FLOAT_EQ(env.gravityAcceleration, 9.81f);
    EXPECT_FLOAT_EQ(env.KPH_To_msec, 3.6f);
    EXPECT_FLOAT_EQ(env.physicsRaycastGap, 0.001f);
    EXPECT_FLOAT_EQ(env.shadowDepth, 10);
    EXPECT_FLOAT_EQ(env.shadowHeight, 0.02f);
    EXPECT_FLOAT_EQ(env.motorbike.physicsRaycastGroundCheckGap, 0.01f);
    EXPECT_FLOAT_EQ(env.motorbike.xAngleOnFly, 20);
    EXPECT_FLOAT_EQ(env.motorbike.torqueResistance, 9.943182f);
    EXPECT_FLOAT_EQ(env.motorbike.brakeTorqueResistance, 1.088701f);
    EXPECT_FLOAT_EQ(env.motorbike.gravityToSuspensionHeightForce, 0.05f);
    EXPECT_FLOAT_EQ(env.rider.motionFade, 14);
    const GameEnvironment::ChangeShader shader;
    EXPECT_TRUE(shader.use);
}

TEST(GameEnvironment, ConversionsAndBrakingDistance) {
    const GameEnvironment env;
    EXPECT_FLOAT_EQ(env.KPH_to_msec(36), 10);
    // 60 km/h to lose at 20 km/h per second takes 3 s; half of 60 km/h is 8.33 m/s, and 3 s of
    // that make 25 m. When the speed is already at or below the target, as in the next two lines,
    // the distance is 0 and not negative.
    EXPECT_FLOAT_EQ(env.GetBrakingDistance(100, 40, 20), 25);
    EXPECT_EQ(env.GetBrakingDistance(40, 40, 20), 0);
    EXPECT_EQ(env.GetBrakingDistance(30, 40, 20), 0);
    // At 10 gravity comes back whole, while at 40 it is halved to 4.905, so the result does not
    // simply scale with the second argument.
    EXPECT_FLOAT_EQ(env.GravityToMotorbikeSuspensionHeightForce(9.81f, 10), 9.81f);
    EXPECT_FLOAT_EQ(env.GravityToMotorbikeSuspensionHeightForce(9.81f, 40), 4.905f);
    EXPECT_FLOAT_EQ(GameEnvironment::fkm_to_mile(100), 62.1371f);
    // The function returns a double, but its factor has float precision. The expected value goes
    // through the same float, since the double 0.621371 would differ by more than this comparison
    // allows.
    EXPECT_DOUBLE_EQ(GameEnvironment::km_to_mile(1.0), static_cast<double>(0.621371f));
}

TEST(GameEnvironment, BrakingWithoutBrakeTorqueStaysFiniteAndIsReportedOnce) {
    const GameEnvironment env;
    engine::testing::LogCapture log;
    // 60 km/h to lose at 1 km/h per second: 60 s at an average of 30 km/h.
    const float expected = 60.0f * (60.0f / 3.6f) * 0.5f;
    // A torque of zero would divide by zero and a negative one would give a negative distance.
    // Both are treated as 1 km/h per second, which makes 500 m here; negative zero has to take the
    // same path.
    for (float torque : {0.0f, -5.0f, -0.0f}) {
        const float d = env.GetBrakingDistance(100, 40, torque);
        EXPECT_TRUE(std::isfinite(d)) << torque;
        EXPECT_FLOAT_EQ(d, expected) << torque;
    }
    EXPECT_EQ(env.GetBrakingDistance(30, 40, 0), 0);
    // The limit is "at most one" and not "exactly one", because a warning given once per run may
    // already have been used up by an earlier call.
    EXPECT_LE(log.Count(engine::LogType::Warning), 1);
    EXPECT_GT(env.GetBrakingDistance(100, 40, 20), 0);
    EXPECT_LT(env.GetBrakingDistance(100, 40, 20), expected);
}

// The light is found by the name of its object. A scene without lights gives null, and so does one
// that has only a "Lamp"; a light under another name does not stand in for the sun.
TEST(GameEnvironment, TheSceneLightIsTheDirectionalLightObject) {
    engine::testing::TestWorld world;
    EXPECT_EQ(GameEnvironment::SetLightOfScene(), nullptr);
    auto* other = engine::GameObject::Create("Lamp")->AddComponent<engine::Light>();
    EXPECT_EQ(GameEnvironment::SetLightOfScene(), nullptr);
    auto* sun = engine::GameObject::Create("Directional light")->AddComponent<engine::Light>();
    EXPECT_EQ(GameEnvironment::SetLightOfScene(), sun);
    EXPECT_NE(GameEnvironment::SetLightOfScene(), other);
    GameEnvironment env;
    env.light = GameEnvironment::SetLightOfScene();  // kept nowhere; the race manager and lobby set it
}

TEST(GameEnvironment, SpeedAndDistanceTextsFollowTheUnitOption) {
    // The unit lives in the shared GameSetting, so each half of this test sets it before reading
    // any text.
    GameSetting::instance()->speedUnit = GameSetting::SpeedUnit::KPH;
    EXPECT_EQ(GameEnvironment::localizeSpeedUnit(), "KPH");
    EXPECT_EQ(GameEnvironment::ToLocalizeSpeedString(181, true), "181KPH");
    // Numbers are rounded to one decimal, which is dropped when the value is whole: 181 stays
    // "181", 181.26 becomes "181.3". The last argument decides whether the unit follows.
    EXPECT_EQ(GameEnvironment::ToLocalizeSpeedString(181.26f, false), "181.3");
    EXPECT_EQ(GameEnvironment::ToLocalizeDistanceString(12345, 1000, true), "12.3km");
    EXPECT_EQ(GameEnvironment::ToLocalizeDistanceString(1234567, 1, false), "1,234,567");

    GameSetting::instance()->speedUnit = GameSetting::SpeedUnit::MPH;
    EXPECT_EQ(GameEnvironment::localizeSpeedUnit(), "MPH");
    EXPECT_EQ(GameEnvironment::ToLocalizeSpeedString(100, true), "62.1MPH");
    // The distance is divided first and converted afterwards: 10000 / 1000 = 10 km, which is 6.21
    // miles and is shown as 6.2.
    EXPECT_EQ(GameEnvironment::ToLocalizeDistanceString(10000, 1000, true), "6.2mi");
}

TEST(GameEnvironment, AuthoredCurvesStayInTheirRanges) {
    const GameEnvironment* env = GameEnvironment::instance();
    ASSERT_NE(env, nullptr);
    EXPECT_GT(env->motorbike.neutralRPMTurnOffFadeGraph.length(), 1);
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        // The margin of 0.01 on both sides leaves room for a smooth curve to swing slightly past 0
        // or 1 between its keys.
        const float v = env->motorbike.neutralRPMTurnOffFadeGraph.Evaluate(t);
        EXPECT_GE(v, -0.01f);
        EXPECT_LE(v, 1.01f);
    }
    EXPECT_NEAR(env->motorbike.beginLeanAngleRatioGraph.Evaluate(0), 0, 1e-5f);
    EXPECT_NEAR(env->motorbike.beginLeanAngleRatioGraph.Evaluate(200), 1, 1e-5f);
    EXPECT_NEAR(env->motorbike.roadLimitCrashAudioVolumeGraph.Evaluate(0), 0, 1e-5f);
    EXPECT_NEAR(env->motorbike.roadLimitCrashAudioVolumeGraph.Evaluate(150), 1, 1e-5f);
    // Start and end of the breathing curve have to agree, or the rider would jump each time the
    // loop begins again.
    EXPECT_NEAR(env->rider.breathGraph.Evaluate(0), env->rider.breathGraph.Evaluate(3), 1e-5f);  // one loop
    EXPECT_FALSE(env->motorbike.AIController.empty());
    EXPECT_FALSE(env->motorbike.userInputControllerPath.empty());
}

}  // namespace
