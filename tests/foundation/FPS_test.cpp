/*
 * Checks the frame rate meter, first its pure rounding function and then the live component,
 * driven by a test world with a chosen frame time. The component counts frames until its period
 * has passed, publishes a value, adds it to an average and reports the change. Stepped times run
 * slightly past a period so that a measurement is surely complete.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"
#include "foundation/FPS.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FPSRate, FramesOverRealSecondsRoundHalvesToEven) {
    struct Case {
        long long frames;
        float seconds;
        int expected;
    };
    // Ties go to the even neighbour, so 59.5 and 60.5 both give 60. A time of zero or less gives
    // -1 instead of a division.
    const Case cases[] = {
        {90, 1.5f, 60}, {61, 1.0f, 61}, {119, 2.0f, 60} /* 59.5 */, {121, 2.0f, 60} /* 60.5 */,
        {123, 2.0f, 62} /* 61.5 */, {0, 1.0f, 0}, {10, 0.0f, -1}, {10, -1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames in " << c.seconds << " s");
        EXPECT_EQ(FPS::FrameRate(c.frames, c.seconds), c.expected);
    }
}

class FPSMeter : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::RegisterScene("B", [](Scene) {});
        SceneManager::LoadScene("A");
    }
    engine::testing::TestWorld tw{1.0f / 60.0f};
};

TEST_F(FPSMeter, MeasuresOncePerPeriodAndAveragesTheMeasurements) {
    FPS* fps = FPS::instance();
    ASSERT_TRUE(fps);
    EXPECT_EQ(fps->gameObject()->name(), "FPS");
    int changes = 0;
    fps->onChanged = [&] { ++changes; };
    tw.StepSeconds(0.5f);
    EXPECT_EQ(fps->value, 0);  // nothing measured yet
    // Brings the total to 1.1 s, past the end of the first period, so exactly one measurement has
    // been made.
    tw.StepSeconds(0.6f);
    EXPECT_EQ(fps->value, 60);
    EXPECT_EQ(fps->averageValue, 60);
    EXPECT_EQ(changes, 1);

    tw.SetFrameTime(1.0f / 61.0f);
    tw.StepSeconds(1.0f);
    EXPECT_EQ(fps->value, 61);
    EXPECT_EQ(fps->averageValue, 60);  // (60 + 61) / 2, truncated
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fps->averageBuffer.count(), 2);
}

TEST_F(FPSMeter, ALongerPeriodCountsItsFramesOverItsTime) {
    FPS* fps = FPS::instance();
    // The rate is still per second: about 90 frames over 1.5 s give 60, not 90.
    fps->frequency = 1.5f;
    tw.StepSeconds(1.55f);
    EXPECT_EQ(fps->value, 60);
}

TEST_F(FPSMeter, ResetStartsTheAverageAfreshAndKeepsTheLastNumbers) {
    FPS* fps = FPS::instance();
    tw.SetFrameTime(1.0f / 30.0f);
    tw.StepSeconds(1.05f);
    EXPECT_EQ(fps->averageValue, 30);
    fps->Reset();
    EXPECT_EQ(fps->averageBuffer.count(), 0);
    EXPECT_EQ(fps->value, 30);
    EXPECT_EQ(fps->averageValue, 30);
    tw.SetFrameTime(1.0f / 60.0f);
    // Frames from before the change of speed may fall into this measurement, so the value is only
    // required to lie above 45, midway between 30 and 60.
    tw.StepSeconds(1.0f);
    // The one new measurement is the whole average, not its mean with the 30 before.
    EXPECT_GT(fps->value, 45);
    EXPECT_EQ(fps->averageValue, fps->value);
    EXPECT_EQ(fps->averageBuffer.count(), 1);
}

TEST_F(FPSMeter, SurvivesSceneLoadsAndKeepsMeasuring) {
    FPS* fps = FPS::instance();
    SceneManager::LoadScene("B");
    EXPECT_EQ(FPS::instance(), fps);
    tw.StepSeconds(1.05f);
    EXPECT_EQ(fps->value, 60);
}
