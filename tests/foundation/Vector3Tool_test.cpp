/*
 * Checks the vector helpers against results worked out by hand. The geometric functions come in
 * two families: names ending in Z work in the XZ plane and ignore y, while those without the
 * suffix work in XY and ignore z; Vector2Tool repeats several of the XY ones. Intersection
 * functions return whether the segments meet and write the point through their last argument. The
 * random draws take their numbers from the engine's generator, so the same seed gives the same
 * vector.
 */
#include "foundation/Vector2Tool.h"
#include "foundation/Vector3Tool.h"
#include "foundation/Vector4Tool.h"

#include "engine/testing/TestWorld.h"
#include "engine/time/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// Compares each component by itself, so a failure shows which one is off. The tolerance is
// absolute, and a NaN component fails because it is not near any number.
void ExpectVec(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vector3Tool, Constants) {
    ExpectVec(Vector3Tool::back, {0, 0, -1});
    ExpectVec(Vector3Tool::down, {0, -1, 0});
    ExpectVec(Vector3Tool::forward, {0, 0, 1});
    ExpectVec(Vector3Tool::left, {-1, 0, 0});
    ExpectVec(Vector3Tool::one, {1, 1, 1});
    ExpectVec(Vector3Tool::right, {1, 0, 0});
    ExpectVec(Vector3Tool::up, {0, 1, 0});
    ExpectVec(Vector3Tool::zero, {0, 0, 0});
    EXPECT_EQ(Vector2Tool::_1_0.x, 1);
    EXPECT_EQ(Vector2Tool::_0_1.y, 1);
    EXPECT_EQ(Vector2Tool::_1_1.x + Vector2Tool::_1_1.y, 2);
    EXPECT_EQ(Vector4Tool::zero.w, 0);
}

TEST(Vector3Tool, AngleSigned) {
    struct {
        Vector3 from, to;
        float expected;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},    // forward to right about up
        {{1, 0, 0}, {0, 0, 1}, -90},
        {{0, 0, 1}, {0, 0, 1}, 0},
        {{0, 0, 1}, {0, 0, -1}, 180},
        {{0, 0, 1}, {-1, 0, 1}, -45},
    };
    // The axis decides the sign, so swapping the two vectors turns 90 into -90. Opposite vectors
    // have no side to turn to, and the table fixes their result at +180.
    for (auto& c : cases) EXPECT_NEAR(Vector3Tool::AngleSigned(c.from, c.to, {0, 1, 0}), c.expected, 1e-3f);
}

TEST(Vector3Tool, IsLeftZAndIsLeft) {
    // The same formula with z in place of y gives 0 * 0 - (-1) * 1 = 1, which is above zero, so
    // the point is on the left when looking from a to b.
    EXPECT_TRUE(Vector3Tool::IsLeftZ({-1, 0, 0}, {0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Vector3Tool::IsLeftZ({1, 0, 0}, {0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Vector3Tool::IsLeftZ({0, 5, 3}, {0, 0, 0}, {0, 0, 1}));  // on the line
    EXPECT_TRUE(Vector3Tool::IsLeft({-1, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(Vector3Tool::IsLeft({1, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    // In XY the test is ((p.y - a.y)(b.x - a.x) - (p.x - a.x)(b.y - a.y)) > 0.
    EXPECT_TRUE(Vector3Tool::IsLeft({0, 1, 0}, {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(Vector3Tool::IsLeft({0, -1, 0}, {0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(Vector2Tool::IsLeft({0, 1}, {0, 0}, {1, 0}));
    // The point lies beyond b on the same line. The line is treated as endless, the result is 0,
    // and 0 does not count as left.
    EXPECT_FALSE(Vector2Tool::IsLeft({2, 0}, {0, 0}, {1, 0}));
}

TEST(Vector3Tool, IntersectionZ) {
    // The start values are markers: a component that the call leaves alone can be recognised
    // afterwards.
    Vector3 vr(7, 9, 7);
    EXPECT_TRUE(Vector3Tool::IntersectionZ({0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, vr));
    ExpectVec(vr, {1, 9, 1});  // y untouched
    // Touching at an end point counts.
    vr = {7, 7, 7};
    EXPECT_TRUE(Vector3Tool::IntersectionZ({0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}, vr));
    ExpectVec(vr, {1, 7, 1});
    // Parallel and disjoint segments never intersect and write nothing.
    vr = {7, 7, 7};
    EXPECT_FALSE(Vector3Tool::IntersectionZ({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, vr));
    // A segment laid over itself has endless common points, but it is handled as parallel and
    // reported as no intersection.
    EXPECT_FALSE(Vector3Tool::IntersectionZ({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, vr));
    // The endless lines would meet at x = 3, z = 3, but the first segment stops at (1, 1), so the
    // limits of the segments count.
    EXPECT_FALSE(Vector3Tool::IntersectionZ({0, 0, 0}, {1, 0, 1}, {3, 0, 0}, {3, 0, 5}, vr));
    ExpectVec(vr, {7, 7, 7});
}

TEST(Vector3Tool, IntersectionXYAnd2D) {
    Vector3 vr(5, 5, 5);
    // All four points have z = 1, yet the result keeps the 5 it came with; the height of the
    // segments is not passed on.
    EXPECT_TRUE(Vector3Tool::Intersection({0, 0, 1}, {2, 2, 1}, {0, 2, 1}, {2, 0, 1}, vr));
    ExpectVec(vr, {1, 1, 5});  // z untouched
    Vector2 v2(9, 9);
    EXPECT_TRUE(Vector2Tool::Intersection({0, 0}, {4, 0}, {1, -1}, {1, 1}, v2));
    EXPECT_FLOAT_EQ(v2.x, 1);
    EXPECT_FLOAT_EQ(v2.y, 0);
    v2 = {9, 9};
    EXPECT_FALSE(Vector2Tool::Intersection({0, 0}, {4, 0}, {0, 1}, {4, 1}, v2));
    EXPECT_FLOAT_EQ(v2.x, 9);
}

TEST(Vector3Tool, ClosestPointOnLineIsNotLimitedToTheSegment) {
    // The line parameter is 5 here, far past the end at 1, and it is not clamped. In the next case
    // it is 4 / 8 = 0.5, which gives the midpoint.
    ExpectVec(Vector3Tool::ClosestPointOnLine({0, 0, 0}, {1, 0, 0}, {5, 3, 0}), {5, 0, 0});
    ExpectVec(Vector3Tool::ClosestPointOnLine({0, 0, 0}, {2, 0, 2}, {0, 0, 2}), {1, 0, 1});
}

TEST(Vector3Tool, To180Angle) {
    // Only values above 180 are folded: 190 - 360 = -170 and 540 - 360 = 180, while 180 itself and
    // negative angles stay as they are.
    ExpectVec(Vector3Tool::To180Angle({180, 190, 540}), {180, -170, 180});
    ExpectVec(Vector3Tool::To180Angle({-10, 0, 359}), {-10, 0, -1});
}

TEST(Vector3Tool, LerpClampsAndLerpValueSteps) {
    ExpectVec(Vector3Tool::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), {10, 20, 30});
    ExpectVec(Vector3Tool::Lerp({0, 0, 0}, {10, 20, 30}, -1), {0, 0, 0});
    ExpectVec(Vector3Tool::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15});
    // LerpValue takes a step size, not a fraction. Each component moves by at most that step and
    // stops at its target: 0 becomes 0.3, but 0.9 + 0.3 would overshoot and ends at 1.
    ExpectVec(Vector3Tool::LerpValue({0, 0.9f, 1}, {1, 1, 1}, 0.3f), {0.3f, 1, 1});
    // The step follows the direction to the target: 5 - 2 = 3 and -5 + 2 = -3, while 1 is closer
    // than one step and lands on 0.
    ExpectVec(Vector3Tool::LerpValue({1, 5, -5}, {0, 0, 0}, 2), {0, 3, -3});
    // Angles fold above 180 first: 350 and 10 meet at 0 from -10.
    ExpectVec(Vector3Tool::LerpAngles({350, 0, 0}, {10, 0, 0}, 0.5f), {0, 0, 0});
    // 350 is folded to -10 first, and a step of 5 towards 10 then gives -5.
    ExpectVec(Vector3Tool::LerpAnglesValue({350, 0, 0}, {10, 0, 0}, 5), {-5, 0, 0});
    Vector2 l = Vector2Tool::Lerp({0, 0}, {2, 4}, 2);
    EXPECT_FLOAT_EQ(l.x, 2);
    EXPECT_FLOAT_EQ(l.y, 4);
}

TEST(Vector3Tool, SmallFormulas) {
    // The third point is the origin of both differences. The expected value is spelled out, 1 * 4
    // - 3 * 1 = 1, so the order of the factors can be compared with the function.
    EXPECT_FLOAT_EQ(Vector3Tool::Sign({1, 2, 0}, {3, 5, 0}, {0, 1, 0}), (1 - 0) * (5 - 1) - (3 - 0) * (2 - 1));
    EXPECT_FLOAT_EQ(Vector3Tool::SignZ({1, 0, 2}, {3, 0, 5}, {0, 0, 1}), 1.0f * 4 - 3.0f * 1);
    // A quarter turn about y maps (x, y, z) to (z, y, -x), so forward becomes right and right
    // becomes back.
    ExpectVec(Vector3Tool::forward_to_right({0, 2, 1}), {1, 2, 0});
    ExpectVec(Vector3Tool::forward_to_right({1, 0, 0}), {0, 0, -1});
    ExpectVec(Vector3Tool::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    EXPECT_FLOAT_EQ(Vector3Tool::Dot({1, 2, 3}, {4, 5, 6}), 32);
    EXPECT_FLOAT_EQ(Vector3Tool::Distance({1, 1, 1}, {4, 5, 1}), 5);
    ExpectVec(Vector3Tool::normalize({0, 3, 4}), {0, 0.6f, 0.8f});
    // The length is 0, so each component is 0 / 0. Callers have to rule out a zero vector
    // themselves.
    Vector3 n = Vector3Tool::normalize({0, 0, 0});  // no guard: plain division
    EXPECT_TRUE(std::isnan(n.x));
}

TEST(Vector3Tool, InTriangleEitherWindingAndEdges) {
    Vector3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    EXPECT_TRUE(Vector3Tool::InTriangle({1, 1, 0}, a, b, c));
    EXPECT_TRUE(Vector3Tool::InTriangle({1, 1, 0}, a, c, b));
    // The long side is the line x + y = 4, so (3, 3) with a sum of 6 is outside, while (1, 1) is
    // inside.
    EXPECT_FALSE(Vector3Tool::InTriangle({3, 3, 0}, a, b, c));
    EXPECT_FALSE(Vector3Tool::InTriangle({3, 3, 0}, a, c, b));
    // A point on an edge gives one zero sign, read as not negative: inside only for the winding
    // whose interior signs are not negative.
    EXPECT_TRUE(Vector3Tool::InTriangle({2, 0, 0}, a, b, c));
    // By the Sign formula the edges give 0, 8, 8 for a, b, c but -8, -8, 0 for this winding, and
    // the mix of negative and not negative reads as outside.
    EXPECT_FALSE(Vector3Tool::InTriangle({2, 0, 0}, a, c, b));
    Vector3 az(0, 0, 0), bz(4, 0, 0), cz(0, 0, 4);
    EXPECT_TRUE(Vector3Tool::InTriangleZ({1, 9, 1}, az, bz, cz));
    EXPECT_TRUE(Vector3Tool::InTriangleZ({1, 9, 1}, az, cz, bz));
    EXPECT_FALSE(Vector3Tool::InTriangleZ({3, 0, 3}, az, bz, cz));
    EXPECT_TRUE(Vector2Tool::InTriangle({1, 1}, {0, 0}, {4, 0}, {0, 4}));
    EXPECT_TRUE(Vector2Tool::InTriangle({1, 1}, {0, 0}, {0, 4}, {4, 0}));
    EXPECT_FALSE(Vector2Tool::InTriangle({5, 5}, {0, 0}, {4, 0}, {0, 4}));
}

TEST(Vector3Tool, InRectangleSplitsAlongTheDiagonal) {
    Vector3 a(0, 0, 0), b(0, 0, 2), c(2, 0, 2), d(2, 0, 0);
    // This point has z > x and the next one x > z, so they lie on opposite sides of the diagonal
    // from a to c and both halves are tried. The corners are passed in order around the outline.
    EXPECT_TRUE(Vector3Tool::InRectangleZ({0.5f, 0, 1.5f}, a, b, c, d));
    EXPECT_TRUE(Vector3Tool::InRectangleZ({1.5f, 0, 0.5f}, a, b, c, d));
    EXPECT_FALSE(Vector3Tool::InRectangleZ({3, 0, 1}, a, b, c, d));
    EXPECT_TRUE(Vector3Tool::InRectangle({1, 1.5f, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}));
    EXPECT_FALSE(Vector3Tool::InRectangle({1, 2.5f, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}));
    EXPECT_TRUE(Vector2Tool::InRectangle({1.5f, 0.5f}, {0, 0}, {0, 2}, {2, 2}, {2, 0}));
    EXPECT_FALSE(Vector2Tool::InRectangle({-1, 0.5f}, {0, 0}, {0, 2}, {2, 2}, {2, 0}));
}

TEST(Vector3Tool, RandomDraws) {
    engine::testing::TestWorld tw;
    for (int i = 0; i < 50; ++i) {
        // The three ranges do not overlap, so a component drawn with the bounds of another would
        // be noticed.
        Vector3 v = Vector3Tool::Random({1, 10, 100}, {2, 20, 200}, false);
        EXPECT_TRUE(v.x >= 1 && v.x <= 2 && v.y >= 10 && v.y <= 20 && v.z >= 100 && v.z <= 200);
        // With `true` one number serves for all three components. It comes from the x range, so y
        // and z fall outside their own bounds.
        Vector3 s = Vector3Tool::Random({1, 10, 100}, {2, 20, 200}, true);
        EXPECT_TRUE(s.x >= 1 && s.x <= 2);
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        Vector3 r = Vector3Tool::random();
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    }
    // x is drawn first, then y, then z.
    engine::Random::InitState(42);
    Vector3 v = Vector3Tool::Random({0, 0, 0}, {1, 1, 1}, false);
    // Seeding again with the same value replays the sequence, so the plain draws below must equal
    // the components exactly.
    engine::Random::InitState(42);
    float x = engine::Random::Range(0.0f, 1.0f), y = engine::Random::Range(0.0f, 1.0f);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
}

}  // namespace
