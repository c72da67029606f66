/*
 * Checks small value types used as fields: moving averages, change detectors, followers, ranges,
 * random tables, chance checks and bit flags. Each holds its own state and is driven by repeated
 * calls, so a result often depends on the calls before it. Random values come from two separately
 * seeded generators, both set in SetUp. The random boxes fill a table of draws and then read it in
 * a circle, and the last test reads some of the types from JSON.
 */
#include "engine/Engine.h"
#include "foundation/Flag.h"
#include "foundation/RandomCheck.h"
#include "foundation/TimeCount.h"
#include "foundation/floatAverage.h"
#include "foundation/floatBeforeNow.h"
#include "foundation/floatFollow.h"
#include "foundation/floatMinMax.h"
#include "foundation/floatPingPong.h"
#include "foundation/floatRandomBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using namespace engine;

namespace {

class ValueTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed seeds make the draws the same on each run, so the checks on counts and sets of
        // random values do not change from run to run. Random and floatRandomBox are seeded apart.
        Random::InitState(777);
        floatRandomBox::InitState(777);
    }
};

// ---------------------------------------------------------------- moving averages

TEST_F(ValueTypes, FloatAverageFillsThenSlides) {
    floatAverage a;
    EXPECT_EQ(a.limit(), 5);
    // Until the window is full, the sum is divided by the samples held so far, not by the limit:
    // 1, then 3 / 2, then 6 / 3.
    EXPECT_FLOAT_EQ(a.Put(1), 1.0f);
    EXPECT_FLOAT_EQ(a.Put(2), 1.5f);
    EXPECT_FLOAT_EQ(a.Put(3), 2.0f);
    a.Put(4);
    EXPECT_FLOAT_EQ(a.Put(5), 3.0f);
    std::vector<float> got;
    for (int i = 0; i < 10; ++i) got.push_back(a.Put(4));
    // the oldest sample falls out each time: (2+3+4+5+4)/5, (3+4+5+4+4)/5, (4+5+4+4+4)/5, (5+4+4+4+4)/5, 4...
    EXPECT_FLOAT_EQ(got[0], 3.6f);
    EXPECT_FLOAT_EQ(got[1], 4.0f);
    EXPECT_FLOAT_EQ(got[3], 4.2f);
    for (int i = 4; i < 10; ++i) EXPECT_FLOAT_EQ(got[static_cast<size_t>(i)], 4.0f);
    EXPECT_FLOAT_EQ(a.value, 4.0f);
}

TEST_F(ValueTypes, IntAverageTruncatesAndDoesNotOverflow) {
    intAverage a(4);
    EXPECT_EQ(a.Put(1), 1);
    EXPECT_EQ(a.Put(2), 1);  // 3 / 2
    intAverage neg(2);
    neg.Put(-1);
    EXPECT_EQ(neg.Put(-2), -1);  // -3 / 2 toward zero
    intAverage big(3);
    // Three times INT_MAX does not fit an int, so the average comes out right only if the sum is
    // kept in a wider type.
    for (int i = 0; i < 3; ++i) big.Put(INT_MAX);
    EXPECT_EQ(big.value, INT_MAX);
}

TEST_F(ValueTypes, Vector3AverageIsPerComponent) {
    Vector3Average a(2);
    a.Put(Vector3(1, 0, -2));
    Vector3 v = a.Put(Vector3(2, 4, 0));
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, -1.0f);
}

TEST_F(ValueTypes, AverageResetStartsAgainAndTinyLimitsHoldOneSample) {
    floatAverage a(3);
    a.Put(10);
    a.Put(20);
    a.Reset();
    EXPECT_FLOAT_EQ(a.value, 0.0f);
    EXPECT_EQ(a.count(), 0);
    // With the old samples still held, this would be (10 + 20 + 6) / 3 = 12.
    EXPECT_FLOAT_EQ(a.Put(6), 6.0f);
    // Limits below one are raised to one, so there is always a sample to divide by and the average
    // is just the latest value.
    for (int limit : {0, -3}) {
        SCOPED_TRACE(limit);
        floatAverage tiny(limit);
        EXPECT_EQ(tiny.limit(), 1);
        EXPECT_FLOAT_EQ(tiny.Put(2), 2.0f);
        EXPECT_FLOAT_EQ(tiny.Put(7), 7.0f);
    }
}

// ---------------------------------------------------------------- before / now

TEST_F(ValueTypes, BeforeNowReportsAChangeOnce) {
    floatBeforeNow f;
    f.SetNow(3);
    // This second call sets no change of its own, but it does not clear the one from 0 to 3
    // either. The change waits until isChanged reads it, and that read clears it.
    f.SetNow(3);
    EXPECT_FLOAT_EQ(f.before, 3.0f);
    EXPECT_TRUE(f.isChanged());
    EXPECT_FALSE(f.isChanged());
    f.SetNow(3);
    EXPECT_FALSE(f.isChanged());
    intBeforeNow i;
    i.SetNow(1);
    i.SetNow(2);
    EXPECT_EQ(i.before, 1);
    EXPECT_EQ(i.now(), 2);
    EXPECT_TRUE(i.isChanged());
    i.Reset();
    EXPECT_EQ(i.now(), 0);
    EXPECT_EQ(i.before, 0);
    EXPECT_FALSE(i.isChanged());
}

TEST_F(ValueTypes, Vector3BeforeNowIgnoresMovesBelowTheThreshold) {
    Vector3BeforeNow v;
    v.SetNow(Vector3(0, 0, 0.000009f));  // squared 8.1e-11
    EXPECT_FALSE(v.isChanged());
    // This is 1.01e-5 beyond the previous position, about 1.02e-10 when squared. The first move
    // was 8.1e-11, so the limit on the squared distance lies between the two.
    v.SetNow(Vector3(0, 0, 0.000009f + 0.0000101f));
    EXPECT_TRUE(v.isChanged());
}

// ---------------------------------------------------------------- follow, ping-pong

TEST_F(ValueTypes, FollowStepsWithoutPassingTheTarget) {
    floatFollow f;
    std::vector<float> got;
    // The value starts at 0 and moves by at most 0.4 a call; the third step would reach 1.2 and
    // stops at the target.
    for (int i = 0; i < 3; ++i) got.push_back(f.Update(1.0f, 0.4f));
    EXPECT_FLOAT_EQ(got[0], 0.4f);
    EXPECT_FLOAT_EQ(got[1], 0.8f);
    EXPECT_FLOAT_EQ(got[2], 1.0f);
    EXPECT_TRUE(f.isChanged());
    // With one argument the target from the last call is kept and only the step is given. The
    // value is already there, so nothing changes.
    EXPECT_FLOAT_EQ(f.Update(0.4f), 1.0f);
    EXPECT_FALSE(f.isChanged());
    floatFollow down(1.0f);
    EXPECT_FLOAT_EQ(down.Update(0.0f, 0.7f), 0.3f);
    EXPECT_FLOAT_EQ(down.Update(0.7f), 0.0f);
    down.Reset();
    EXPECT_FLOAT_EQ(down.value, 0.0f);
    EXPECT_FALSE(down.isChanged());
}

TEST_F(ValueTypes, PingPongBouncesAtTheBounds) {
    floatPingPong p;
    // One number gives the range from -1 to 1, as the later steps show.
    p.SetRange(1);
    EXPECT_FLOAT_EQ(p.Update(0.6f), 0.6f);
    // 1.2 is cut to the bound, and the 0.2 too much is dropped instead of being carried into the
    // way back. The direction turns in the same call, so the next step gives 1 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(p.Update(0.6f), 1.0f);
    EXPECT_FLOAT_EQ(p.direction, -1.0f);
    EXPECT_FLOAT_EQ(p.Update(0.6f), 0.4f);
    EXPECT_FLOAT_EQ(p.Update(0.6f), -0.2f);
    EXPECT_FLOAT_EQ(p.Update(0.6f), -0.8f);
    EXPECT_FLOAT_EQ(p.Update(0.6f), -1.0f);
    EXPECT_FLOAT_EQ(p.direction, 1.0f);
    p.Reset();
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    EXPECT_FLOAT_EQ(p.direction, 1.0f);
}

// ---------------------------------------------------------------- ranges

TEST_F(ValueTypes, IntRangeIncludesBothEndsAndRandomBoxExcludesMax) {
    intMinMax range(2, 4);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) drawn.insert(range.random());
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));
    // The table has as many entries as there are reads, so each entry is read once.
    intRandomBox box(2, 4, 300);
    std::set<int> boxed;
    for (int i = 0; i < 300; ++i) boxed.insert(box.random());
    EXPECT_EQ(boxed, (std::set<int>{2, 3}));
    intRandomBox zeros(0, 1, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(zeros.random(), 0);
}

TEST_F(ValueTypes, DegenerateRangesYieldTheirMinimum) {
    EXPECT_FLOAT_EQ(floatMinMax(1.5f, 1.5f).random(), 1.5f);
    EXPECT_EQ(intMinMax(7, 7).random(), 7);
    // A minimum above the maximum is not swapped; the minimum is returned.
    EXPECT_EQ(intMinMax(9, 3).random(), 9);
    intRandomBox flat(5, 5, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(flat.random(), 5);
    // A range reaching the int limit does not overflow.
    intMinMax top(INT_MAX - 1, INT_MAX);
    for (int i = 0; i < 20; ++i) EXPECT_GE(top.random(), INT_MAX - 1);
    // This range holds 2^32 values, more than an int can count. Any int is a valid result, so
    // there is nothing to compare.
    intMinMax all(INT_MIN, INT_MAX);
    all.random();
}

TEST_F(ValueTypes, FloatRangeStaysInside) {
    floatMinMax r(-2, 3);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(r.Contains(r.random()));
}

TEST_F(ValueTypes, ClampAndContains) {
    struct Case {
        float x, clamped;
        bool inside;
    };
    floatMinMax r(1, 2);
    // Both ends count as inside.
    for (Case c : {Case{0.5f, 1, false}, Case{1, 1, true}, Case{1.5f, 1.5f, true}, Case{2, 2, true}, Case{9, 2, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(r.Clamp(c.x), c.clamped);
        EXPECT_EQ(r.Contains(c.x), c.inside);
    }
    intMinMax i(-1, 1);
    EXPECT_EQ(i.Clamp(-5), -1);
    EXPECT_EQ(i.Clamp(5), 1);
    EXPECT_TRUE(i.Contains(0));
}

TEST_F(ValueTypes, ColorRangeLerpClampsT) {
    // The default range runs from opaque black to opaque white.
    ColorMinMax c;
    EXPECT_EQ(c.Lerp(-1), Color(0, 0, 0, 1));
    EXPECT_EQ(c.Lerp(0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(c.Lerp(3), Color(1, 1, 1, 1));
}

// ---------------------------------------------------------------- random tables

TEST_F(ValueTypes, RandomTableRepeatsEveryPresetSizeReads) {
    floatRandomBox box(10, 20, 4);
    ASSERT_EQ(box.presets().size(), 4u);
    std::vector<float> first, second;
    // Reading the fourth entry brings the read position back to the front, so the second round
    // returns the same four values. New ones come only from UpdatePreset.
    for (int i = 0; i < 4; ++i) first.push_back(box.random());
    for (int i = 0; i < 4; ++i) second.push_back(box.random());
    EXPECT_EQ(first, second);
    for (float v : first) {
        EXPECT_GE(v, 10.0f);
        EXPECT_LT(v, 20.0f);
    }
    box.UpdatePreset();
    std::vector<float> refilled;
    for (int i = 0; i < 4; ++i) refilled.push_back(box.random());
    EXPECT_NE(refilled, first);
}

TEST_F(ValueTypes, RandomTableResizesOnRefillAndKeepsItsReadPosition) {
    floatRandomBox box(0, 1, 6);
    for (int i = 0; i < 3; ++i) box.random();
    EXPECT_EQ(box.presetReadIndex(), 3);
    // Changing presetSize alone leaves the table as it is; UpdatePreset applies it.
    box.presetSize = 8;
    box.UpdatePreset();
    EXPECT_EQ(box.presets().size(), 8u);
    EXPECT_EQ(box.presetReadIndex(), 3);
    EXPECT_FLOAT_EQ(box.random(), box.presets()[3]);
    // A read position beyond a smaller table starts again at the front.
    for (int i = 0; i < 3; ++i) box.random();
    // Four reads since the refill have moved the position from 3 to 7, which is past the end of a
    // table of two.
    box.presetSize = 2;
    box.UpdatePreset();
    EXPECT_FLOAT_EQ(box.random(), box.presets()[0]);
}

TEST_F(ValueTypes, RandomTablesAreNeverReadEmpty) {
    intRandomBox unfilled;
    EXPECT_TRUE(unfilled.presets().empty());
    // A default box has no table yet, so the first read fills it with 100 entries, drawn from 0 up
    // to but not including 100.
    int v = unfilled.random();
    EXPECT_EQ(unfilled.presets().size(), 100u);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 100);
    // A size of zero is raised to one, so both reads return that single entry.
    floatRandomBox zero(0, 1, 0);
    EXPECT_EQ(zero.presets().size(), 1u);
    float only = zero.random();
    EXPECT_FLOAT_EQ(zero.random(), only);
}

TEST_F(ValueTypes, Vector3TableDrawsEachComponentInItsBounds) {
    // The y bounds are equal, so y must be exactly 10 in each draw.
    Vector3RandomBox box(Vector3(0, 10, -1), Vector3(1, 10, 1), 50);
    for (int i = 0; i < 50; ++i) {
        Vector3 v = box.random();
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_FLOAT_EQ(v.y, 10.0f);
        EXPECT_GE(v.z, -1.0f);
        EXPECT_LE(v.z, 1.0f);
    }
}

TEST_F(ValueTypes, RandomTablesAreReproducibleFromTheSeed) {
    floatRandomBox::InitState(5);
    floatRandomBox a(0, 1, 10);
    // Filling the first table used up draws, so the seed is set again before the second one is
    // built.
    floatRandomBox::InitState(5);
    floatRandomBox b(0, 1, 10);
    EXPECT_EQ(a.presets(), b.presets());
}

// ---------------------------------------------------------------- chance checks, flags

TEST_F(ValueTypes, RandomCheckDrawsEveryCountthCall) {
    // Two of every three calls return false without regard to the chance, and the third decides by
    // it. A chance of 1 makes that pattern visible.
    RandomCheck sure(3, 1.0f);
    std::vector<bool> got;
    for (int i = 0; i < 6; ++i) got.push_back(sure.Check());
    EXPECT_EQ(got, (std::vector<bool>{false, false, true, false, false, true}));
    RandomCheck never(1, -0.5f);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(never.Check());
    // A count of 0 acts like 1, so every call decides.
    RandomCheck every(0, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(every.Check());
    // This leaves the counter one call into a new round. Without the Reset, the second of the
    // following calls would already return true.
    sure.Check();
    sure.Reset();
    EXPECT_FALSE(sure.Check());
    EXPECT_FALSE(sure.Check());
    EXPECT_TRUE(sure.Check());
}

TEST_F(ValueTypes, RandomBoxCheckUsesItsOwnTable) {
    RandomBoxCheck check(2, 1.0f, 10);
    EXPECT_EQ(check.percentRandomBox().presets().size(), 10u);
    EXPECT_FALSE(check.Check());
    EXPECT_TRUE(check.Check());
    RandomBoxCheck defaults;
    EXPECT_EQ(defaults.percentRandomBox().presets().size(), 100u);
    int hits = 0;
    // Each of the 1000 entries is used once. About 500 hits are expected with a deviation near 16,
    // so the bounds lie six deviations away.
    RandomBoxCheck half(1, 0.5f, 1000);
    for (int i = 0; i < 1000; ++i) hits += half.Check() ? 1 : 0;
    EXPECT_GT(hits, 400);
    EXPECT_LT(hits, 600);
}

TEST_F(ValueTypes, FlagBits) {
    Flag f(1, 4);
    EXPECT_EQ(f.value, 5);
    EXPECT_TRUE(f.Check(4));
    EXPECT_FALSE(f.Check(2));
    // Check is true when at least one of the given bits is set: 5 and 6 share the bit 4. Once 4 is
    // removed only 1 is left, and setting 2 makes the same check true again.
    EXPECT_TRUE(f.Check(6));
    f.Remove(4);
    EXPECT_FALSE(f.Check(6));
    f.Set(2);
    EXPECT_TRUE(f.Check(6));
    EXPECT_EQ(Flag().value, 0);
}

TEST_F(ValueTypes, AuthoredFieldsReadFromDataAndMissingOnesKeepTheirValues) {
    floatMinMax r(-80, 80);
    // Reading changes only the keys present in the data; the others keep what the constructor set,
    // so the order of construction and reading matters.
    nlohmann::json::parse(R"({"max": 45.5})").get_to(r);
    EXPECT_FLOAT_EQ(r.min, -80.0f);
    EXPECT_FLOAT_EQ(r.max, 45.5f);
    intMinMax oil(1, 5);
    nlohmann::json::parse(R"({"min": 2})").get_to(oil);
    EXPECT_EQ(oil.min, 2);
    EXPECT_EQ(oil.max, 5);
    TimeCount t(3.0f);
    nlohmann::json::parse(R"({"checkTime": 0.5})").get_to(t);
    EXPECT_FLOAT_EQ(t.checkTime, 0.5f);
    EXPECT_FLOAT_EQ(t.elapsedTime, 0.0f);
    RandomCheck c(2, 0.3f);
    nlohmann::json::parse(R"({"percent": 1})").get_to(c);
    EXPECT_EQ(c.count, 2);
    EXPECT_FLOAT_EQ(c.percent, 1.0f);
    nlohmann::json back = r;
    // The JSON library sorts object keys by name, which puts max before min, and writes a whole
    // float with a trailing .0.
    EXPECT_EQ(back.dump(), R"({"max":45.5,"min":-80.0})");
}

}  // namespace
