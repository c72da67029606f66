/*
 * Table-style checks of the scalar helpers: angle wrapping, clamped and stepped interpolation,
 * truncation and absolute value, mostly at their edges.
 */
#include "foundation/MathfTool.h"
#include "foundation/SingleTool.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SingleTool, To180Angle) {
    // The result lies above -180 and up to 180: 190 - 360 = -170, while 540 - 360 stays at 180.
    struct {
        float in, out;
    } cases[] = {{180, 180}, {190, -170}, {540, 180}, {-30, -30}, {0, 0}, {359, -1}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(SingleTool::To180Angle(c.in), c.out) << c.in;
}

// The result continues from the start angle without wrapping: 350 to 10 is +20, so halfway is 360,
// not 0.
TEST(SingleTool, LerpAngleTakesTheShorterWayUnwrapped) {
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(0, 90, 2), 90);  // t clamped
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(0, 180, 1), 180);
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(0, 190, 1), -170);
    EXPECT_FLOAT_EQ(SingleTool::LerpAngle(720, 0, 1), 720);
}

// The third argument is a step, not a fraction: 0.9 + 0.3 would pass 1, so it stops there.
TEST(SingleTool, LerpValueNeverPassesTheTarget) {
    EXPECT_FLOAT_EQ(SingleTool::LerpValue(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(SingleTool::LerpValue(0.9f, 1, 0.3f), 1);
    EXPECT_FLOAT_EQ(SingleTool::LerpValue(1, 1, 0.3f), 1);
    EXPECT_FLOAT_EQ(SingleTool::LerpValue(1, 0, 0.3f), 0.7f);
    EXPECT_FLOAT_EQ(SingleTool::LerpValue(0.1f, 0, 0.3f), 0);
}

TEST(SingleTool, LerpClamps) {
    EXPECT_FLOAT_EQ(SingleTool::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(SingleTool::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(SingleTool::Lerp(2, 4, 0.25f), 2.5f);
}

TEST(SingleTool, CutPointTruncatesTowardZero) {
    EXPECT_FLOAT_EQ(SingleTool::CutPoint(1.239f, 100), 1.23f);
    // -123.9 is cut to -123; rounding down would give -1.24.
    EXPECT_FLOAT_EQ(SingleTool::CutPoint(-1.239f, 100), -1.23f);
    EXPECT_FLOAT_EQ(SingleTool::CutPoint(0.999f, 10), 0.9f);
}

TEST(MathfTool, Abs) {
    EXPECT_EQ(MathfTool::Abs(-5), 5);
    EXPECT_EQ(MathfTool::Abs(5), 5);
    // INT_MIN has no positive counterpart in int, so it comes back unchanged and negative.
    EXPECT_EQ(MathfTool::Abs(INT_MIN), INT_MIN);
    EXPECT_FLOAT_EQ(MathfTool::Abs(-2.5f), 2.5f);
    EXPECT_FLOAT_EQ(MathfTool::Abs(2.5f), 2.5f);
}

}  // namespace
