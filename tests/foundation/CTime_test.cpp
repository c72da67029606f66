/*
 * Checks the game clock, which turns the engine's frame step into a scaled and limited game step
 * and adds those steps up as game time. The fixture loads a scene and advances a test world by
 * hand; the tests then read the clock through its static methods. Scale and step limit are kept
 * between calls, so a test that depends on them sets them first. The cases also cover how the
 * clock object is found or created, when its time restarts and what it answers after shutdown.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

class GameClock : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::RegisterScene("B", [](Scene) {});
        SceneManager::LoadScene("A");
    }
    // Each step is 0.01 s unless a test sets another, which lies under the default limit of 0.017
    // s and so passes unclamped.
    engine::testing::TestWorld tw{0.01f};
};

struct StepCase {
    const char* name;
    float frame;      // engine frame step
    float scale;      // game time scale
    bool optionsSet;  // frame rate limit 15 applied
    float expected;
};

// The engine's own step is capped at 1/3 s, so a 0.5 s frame reaches the clock as 1/3 s.
const StepCase kSteps[] = {
    {"ordinary frame passes", 0.01f, 1.0f, false, 0.01f},
    {"half speed", 0.01f, 0.5f, false, 0.005f},
    {"long frame clamped before options", 0.5f, 1.0f, false, 0.017f},
    {"long frame clamped after options", 0.5f, 1.0f, true, 1.0f / 15.0f},
    {"fast scale clamped", 0.01f, 3.0f, false, 0.017f},
    {"frame under the option limit passes", 0.05f, 1.0f, true, 0.05f},
    {"scale 0 freezes", 0.5f, 0.0f, true, 0.0f},
};

// The scale is applied before the limit: 0.01 s at scale 3 gives 0.03 s, which is cut to 0.017 s.
// The other order would let 0.03 s through.
TEST_F(GameClock, StepIsScaledAndClamped) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        // Puts back the default limit, since a limit of 15 set by an earlier case would otherwise
        // carry over into this one.
        CTime::SetMaximumAllowedTimestep(CTime::kDefaultMaximumAllowedTimestep);
        if (c.optionsSet) CTime::SetFrameRateLimit(15);
        CTime::SetTimeScale(c.scale);
        tw.SetFrameTime(c.frame);
        tw.Step();
        // Read after a step that already ran with this case's settings, so the difference below
        // covers exactly one frame.
        float before = CTime::realtimeSinceStartup();
        tw.Step();
        EXPECT_FLOAT_EQ(CTime::deltaTime(), c.expected);
        EXPECT_FLOAT_EQ(CTime::realtimeSinceStartup() - before, c.expected);
    }
}

TEST_F(GameClock, IsOneKeptObjectNamedCTime) {
    CTime* clock = CTime::instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->gameObject()->name(), "CTime");
    EXPECT_EQ(clock->gameObject()->scene(), SceneManager::dontDestroyOnLoadScene());
    CTime::deltaTime();
    CTime::SetTimeScale(1);
    EXPECT_EQ(CTime::instance(), clock);
    EXPECT_EQ(FindObjectsOfType<CTime>().size(), 1u);
}

TEST_F(GameClock, FrameRateLimitDefaultsAndRejectsNonsense) {
    // The default limit is kept as a time step and read back as a rate: 1 / 0.017 is about
    // 58.8235.
    EXPECT_NEAR(CTime::frameRateLimit(), 58.8235f, 1e-3f);
    CTime::SetFrameRateLimit(15);
    EXPECT_FLOAT_EQ(CTime::maximumAllowedTimestep(), 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(CTime::frameRateLimit(), 15.0f);
    engine::testing::LogCapture log;
    // A refused value leaves the last good limit in place and logs one warning, hence four
    // warnings for four values.
    for (float bad : {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CTime::SetFrameRateLimit(bad);
        EXPECT_FLOAT_EQ(CTime::maximumAllowedTimestep(), 1.0f / 15.0f);
    }
    EXPECT_EQ(log.Count(LogType::Warning), 4);
}

TEST_F(GameClock, TimeScaleChangeTakesEffectOnTheNextRead) {
    tw.Step();
    EXPECT_FLOAT_EQ(CTime::deltaTime(), 0.01f);
    CTime::SetTimeScale(0.5f);
    // No step lies between the change and this read: the delta is worked out again on reading,
    // 0.01 * 0.5 = 0.005.
    EXPECT_FLOAT_EQ(CTime::deltaTime(), 0.005f);
    CTime::SetDeltaTime(9.0f);  // overwritten by the next read
    EXPECT_FLOAT_EQ(CTime::deltaTime(), 0.005f);
}

TEST_F(GameClock, FixedStepIsScaledButNotClamped) {
    CTime::SetTimeScale(2.0f);
    // The unscaled fixed step is 0.02 s. Doubled it is 0.04 s, well over the 0.017 s limit for
    // frames, and still comes back whole.
    EXPECT_FLOAT_EQ(CTime::fixedDeltaTime(), 0.04f);
    CTime::SetTimeScale(0.0f);
    EXPECT_FLOAT_EQ(CTime::fixedDeltaTime(), 0.0f);
}

TEST_F(GameClock, GameTimeRestartsOnEverySceneLoad) {
    struct LoadCase {
        const char* name;
        std::function<void()> load;
    };
    const LoadCase loads[] = {
        {"single", [] { SceneManager::LoadScene("B"); }},
        {"additive", [] { SceneManager::LoadScene("A", LoadSceneMode::Additive); }},
        {"asynchronous", [this] {
             auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
             while (!op->isDone()) tw.Step();
         }},
    };
    CTime::instance();
    for (const LoadCase& c : loads) {
        SCOPED_TRACE(c.name);
        tw.Step(10);
        // Ten steps of 0.01 s bring the clock to about 0.1 s, which proves there is time to lose
        // before the load. Without this, a clock that had never run would pass the check after it.
        ASSERT_GT(CTime::realtimeSinceStartup(), 0.05f);
        c.load();
        // The asynchronous load completes at the start of a frame that then advances once.
        EXPECT_LE(CTime::realtimeSinceStartup(), 0.0101f);
    }
}

TEST_F(GameClock, FrozenClockStopsGameTime) {
    tw.Step(3);
    float t = CTime::realtimeSinceStartup();
    CTime::SetTimeScale(0.0f);
    tw.Step(20);
    EXPECT_FLOAT_EQ(CTime::realtimeSinceStartup(), t);
    CTime::SetTimeScale(1.0f);
    tw.Step();
    // The 20 frozen steps are not made up for later; only the one step after the thaw counts.
    EXPECT_FLOAT_EQ(CTime::realtimeSinceStartup(), t + 0.01f);
}

TEST_F(GameClock, SceneClockObjectIsUsed) {
    // The scene brings its own clock object. It must be taken over and moved to the kept scene
    // instead of a second one being made beside it.
    SceneManager::RegisterScene("Clocked", [](Scene) { GameObject::Create("CTime")->AddComponent<CTime>(); });
    SceneManager::LoadScene("Clocked");
    CTime* clock = CTime::instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(FindObjectsOfType<CTime>().size(), 1u);
    EXPECT_EQ(clock->gameObject()->scene(), SceneManager::dontDestroyOnLoadScene());
    tw.Step(2);
    EXPECT_FLOAT_EQ(CTime::realtimeSinceStartup(), 0.02f);
}

TEST_F(GameClock, ReadsSurviveTheEndOfTheRun) {
    CTime::instance();
    tw.world().Shutdown();
    // After shutdown there is no clock object and none is created, yet the static reads still have
    // to give usable values.
    EXPECT_EQ(CTime::instance(), nullptr);
    EXPECT_FLOAT_EQ(CTime::timeScale(), 1.0f);
    EXPECT_GE(CTime::deltaTime(), 0.0f);
}

}  // namespace
