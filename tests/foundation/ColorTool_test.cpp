/*
 * Checks the colour helpers: named constants, conversion between 0..1 and 0..255 channels, text
 * output, clamping, blending and random colours. Most results go through one helper that compares
 * the four channels with a small tolerance, because values such as 51 / 255 are not exact in
 * floating point.
 */
#include "foundation/ColorTool.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

void ExpectColor(Color c, Color e) {
    EXPECT_NEAR(c.r, e.r, 1e-6f);
    EXPECT_NEAR(c.g, e.g, 1e-6f);
    EXPECT_NEAR(c.b, e.b, 1e-6f);
    EXPECT_NEAR(c.a, e.a, 1e-6f);
}

TEST(ColorTool, Constants) {
    ExpectColor(ColorTool::yellow, {1, 0.92156863f, 0.015686275f, 1});
    ExpectColor(ColorTool::clear, {0, 0, 0, 0});
    ExpectColor(ColorTool::grey, ColorTool::gray);
    ExpectColor(ColorTool::magenta, {1, 0, 1, 1});
    ExpectColor(ColorTool::cyan, {0, 1, 1, 1});
}

TEST(ColorTool, ToIntStringTruncatesWithoutScaling) {
    Color c(1, 0.5f, 0, 1);
    EXPECT_EQ(ColorTool::ToIntString(c), "RGBA(1, 0, 0, 1)");
    // Scaling and truncation are separate steps: ToInt gives 0.5 * 255 = 127.5 and keeps the
    // fraction, and the text form then cuts it to 127.
    EXPECT_EQ(ColorTool::ToIntString(ColorTool::ToInt(c)), "RGBA(255, 127, 0, 255)");
    ExpectColor(ColorTool::ToInt(c), {255, 127.5f, 0, 255});
    EXPECT_EQ(ColorTool::ToIntString({-1.9f, 2.9f, 0, 0}), "RGBA(-1, 2, 0, 0)");
}

TEST(ColorTool, IntColor) {
    ExpectColor(ColorTool::IntColor(255, 0, 51), {1, 0, 0.2f, 1});
    ExpectColor(ColorTool::IntColor(167, 167, 167, 100), {167 / 255.0f, 167 / 255.0f, 167 / 255.0f, 100 / 255.0f});
}

TEST(ColorTool, ClampLerpAndStep) {
    ExpectColor(ColorTool::Clamp({-1, 0.5f, 2, 1}, 0, 1), {0, 0.5f, 1, 1});
    ExpectColor(ColorTool::Lerp({0, 0, 0, 0}, {1, 1, 1, 1}, 2), {1, 1, 1, 1});
    ExpectColor(ColorTool::Lerp({0, 0, 0, 0}, {1, 1, 1, 1}, -2), {0, 0, 0, 0});
    // The last argument is the largest change per channel, not a fraction. 0 rises to 0.1 and 1
    // falls to 0.9, while 0.95 stops at its target 1 instead of reaching 1.05.
    ExpectColor(ColorTool::LerpValue({0, 1, 0.5f, 0.95f}, {1, 0, 0.5f, 1}, 0.1f), {0.1f, 0.9f, 0.5f, 1});
}

TEST(ColorTool, RandomIsOpaqueWithChannelsInRange) {
    engine::testing::TestWorld tw;
    for (int i = 0; i < 50; ++i) {
        Color c = ColorTool::random();
        EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
        EXPECT_EQ(c.a, 1);
    }
}

}  // namespace
