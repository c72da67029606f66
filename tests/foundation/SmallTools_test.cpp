/*
 * Checks small helpers for characters, booleans, enums, chance, member names and rotations against
 * literal expected values. The cases lean on the edges: characters that are not digits, an enum
 * number with no name, probabilities at and below the ends, and interpolation factors outside 0 to
 * 1. Only the chance test builds a TestWorld, which lives until that test ends.
 */
#include "foundation/BooleanTool.h"
#include "foundation/CharTool.h"
#include "foundation/Int32Tool.h"
#include "foundation/QuaternionTool.h"
#include "foundation/RandomTool.h"
#include "foundation/VariableTool.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(CharTool, ToInteger) {
    EXPECT_EQ(CharTool::ToInteger('0'), 0);
    EXPECT_EQ(CharTool::ToInteger('7'), 7);
    EXPECT_EQ(CharTool::ToInteger('9'), 9);
    // The minus sign has its own result, -1, while other non-digits give 0, so a result of 0 does
    // not prove that the character was '0'.
    EXPECT_EQ(CharTool::ToInteger('-'), -1);
    EXPECT_EQ(CharTool::ToInteger('x'), 0);
    EXPECT_EQ(CharTool::ToInteger(' '), 0);
}

TEST(BooleanTool, RoundTrip) {
    EXPECT_EQ(BooleanTool::ToInteger(true), 1);
    EXPECT_EQ(BooleanTool::ToInteger(false), 0);
    EXPECT_TRUE(BooleanTool::Parse(1));
    EXPECT_TRUE(BooleanTool::Parse(-3));
    EXPECT_FALSE(BooleanTool::Parse(0));
}

enum class Surface { None = 0, Normal = 1, Grass = 5 };

TEST(Int32Tool, ToEnumHasNoRangeCheck) {
    EXPECT_EQ(Int32Tool::ToEnum<Surface>(5), Surface::Grass);
    EXPECT_EQ(static_cast<int>(Int32Tool::ToEnum<Surface>(42)), 42);
}

TEST(RandomTool, PercentEnds) {
    engine::testing::TestWorld tw;
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(RandomTool::Percent(1));
        EXPECT_FALSE(RandomTool::Percent(-0.01f));
        hits += RandomTool::Percent(0.5f);
    }
    // At 0.5 about 100 of 200 draws hit, with a deviation near 7, so these wide bounds hardly ever
    // fail by chance.
    EXPECT_GT(hits, 50);
    EXPECT_LT(hits, 150);
}

struct Stats {
    float speed = 0;
    struct {
        int level = 0;
    } upgrade;
};

TEST(VariableTool, NameOfTheMemberRead) {
    Stats s;
    Stats* p = &s;
    EXPECT_EQ(VARIABLE_NAME(s.speed), "speed");
    EXPECT_EQ(VARIABLE_NAME(p->upgrade.level), "level");
    EXPECT_EQ(VariableTool::GetVariableName("  data.topSpeed "), "topSpeed");
    EXPECT_EQ(VariableTool::GetVariableName("value"), "value");
    EXPECT_EQ(VariableTool::GetVariableName("link->rider()"), "rider");
}

TEST(QuaternionTool, LerpClampsAndNormalises) {
    engine::Quaternion a = QuaternionTool::identity;
    engine::Quaternion b = engine::Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(QuaternionTool::Lerp(a, b, 2) == b);
    EXPECT_TRUE(QuaternionTool::Lerp(a, b, -1) == a);
    engine::Quaternion mid = QuaternionTool::Lerp(a, b, 0.5f);
    // Without normalising, the midpoint of these two rotations would have a squared length of
    // about 0.85.
    EXPECT_NEAR(engine::Quaternion::Dot(mid, mid), 1, 1e-5f);
    EXPECT_NEAR(mid.eulerAngles().y, 45, 1e-3f);
}

}  // namespace
