#include "race/RoadData.h"
#include "foundation/ScientificText.h"
#include "RoadShapes.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace roadshapes;

namespace {

constexpr float kTwoPi = 6.2831853f;

class RoadRing : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    static constexpr float kRadius = 200;
    static constexpr int kLines = 100;
    // Members are initialised in the order they are declared, so tw must stay above road for the
    // world to exist before Generate creates its object.
    RoadData* road = Generate(Circle(kRadius, kLines), true);

    // Angle 0 lies on +z and grows towards +x, just as Circle places its lines, so line i stands
    // at i * 3.6 degrees.
    static Vector3 OnRing(float phi, float radius = kRadius) { return {radius * std::sin(phi), 0, radius * std::cos(phi)}; }
    static int ExpectedLine(float phi) {
        float step = kTwoPi / kLines;
        int i = static_cast<int>(std::floor(phi / step));
        return ((i % kLines) + kLines) % kLines;
    }
};

TEST_F(RoadRing, LineFoundAtEveryStepOfAForwardLapAndOrderKeyGrows) {
    ASSERT_EQ(road->count, kLines);
    int line = 0;
    Vector3 fwd;
    float dist = 0;
    float lastKey = -1;
    int wraps = 0;
    const float stepMetres = 0.7f;
    const int steps = static_cast<int>(kTwoPi * kRadius / stepMetres) + 30;  // a little over a lap
    for (int s = 0; s < steps; ++s) {
        float phi = (static_cast<float>(s) + 0.5f) * stepMetres / kRadius;
        int before = line;
        road->GetData(OnRing(phi), line, fwd, dist);
        ASSERT_EQ(line, ExpectedLine(phi)) << "step " << s;
        // Lines are about 12.6 m apart, so dist stays below the 100 that one line is worth and the
        // key grows all lap. At the finish it drops from over 9900 to almost 0, so that step is
        // counted as a wrap instead of compared.
        float key = static_cast<float>(line) * 100 + dist;
        if (before == kLines - 1 && line == 0) {
            ++wraps;
        } else {
            ASSERT_GT(key, lastKey) << "step " << s;
        }
        lastKey = key;
        // Distance past the line is about the arc driven since it.
        float past = std::fmod(phi - static_cast<float>(line) * kTwoPi / kLines + kTwoPi, kTwoPi) * kRadius;
        ASSERT_NEAR(dist, past, 0.25f) << "step " << s;
        ASSERT_NEAR(fwd.magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(RoadRing, LineFoundAtEveryStepOfABackwardLap) {
    int line = kLines - 1;
    Vector3 fwd;
    float dist = 0;
    int wraps = 0;
    const float stepMetres = 0.9f;
    const int steps = static_cast<int>(kTwoPi * kRadius / stepMetres) + 30;  // a little over a lap
    for (int s = 0; s < steps; ++s) {
        float phi = kTwoPi - (static_cast<float>(s) + 0.5f) * stepMetres / kRadius;
        int before = line;
        // 4 m outside the centreline is still on the road, whose half width is 6 m.
        road->GetData(OnRing(phi, kRadius + 4), line, fwd, dist);
        ASSERT_EQ(line, ExpectedLine(phi)) << "step " << s;
        if (before == 0 && line == kLines - 1) ++wraps;
        ASSERT_TRUE(line == before || line == (before + kLines - 1) % kLines) << "index moves back one at a time";
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(RoadRing, CrossingLineZeroFromTheLastLineAndBack) {
    float step = kTwoPi / kLines;
    int line = kLines - 1;
    Vector3 fwd;
    float dist;
    road->GetData(OnRing(-0.1f * step), line, fwd, dist);
    EXPECT_EQ(line, kLines - 1);
    road->GetData(OnRing(0.1f * step), line, fwd, dist);
    EXPECT_EQ(line, 0);
    road->GetData(OnRing(-0.1f * step), line, fwd, dist);
    EXPECT_EQ(line, kLines - 1);
}

TEST_F(RoadRing, EveryLineDirectionIsFilledOnLoadIncludingTheClosingLine) {
    // Generate has already filled these directions. Without clearing them the checks would pass
    // even if Awake did nothing.
    for (auto& d : road->datas) {
        d.lineForwardDirection = Vector3::zero();
        d.lineRightDirection = Vector3::zero();
    }
    road->Awake();
    for (int i = 0; i < road->count; ++i) {
        const auto& d = road->datas[static_cast<size_t>(i)];
        const auto& n = road->datas[static_cast<size_t>((i + 1) % road->count)];
        Vector3 expected = (n.drivings[1].point - d.drivings[1].point).normalized();
        EXPECT_LT((d.lineForwardDirection - expected).magnitude(), 1e-4f) << "line " << i;
        EXPECT_LT((d.lineRightDirection - (d.lineRight - d.lineLeft).normalized()).magnitude(), 1e-4f);
    }
    // The lanes of the closing line head for line 0 as well.
    const auto& last = road->datas.back().drivings[1];
    Vector3 toZero = (road->datas[0].drivings[1].point - last.point).normalized();
    EXPECT_LT((last.forwardDirection - toZero).magnitude(), 1e-4f);
    EXPECT_GT(last.rightDirection.magnitude(), 0.99f);
}

// A straight road along +z with lines every 10 m, built by hand.
class RoadStraight : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RoadData* road = Make();

    static RoadData* Make() {
        auto* r = GameObject::Create("Road")->AddComponent<RoadData>();
        for (int i = 0; i < 10; ++i) {
            RoadData::Data d;
            float z = 10.0f * static_cast<float>(i);
            d.lineLeft = {-5, 0, z};
            d.lineRight = {5, 0, z};
            d.drivings.assign(3, {});
            for (int j = 0; j < 3; ++j) {
                d.drivings[static_cast<size_t>(j)].point = {-3.0f + 3.0f * static_cast<float>(j), 0, z};
                // Every segment counts as 10 m, even the last, which leads from z = 90 back to z =
                // 0. A lap is therefore 100 m in the distance walks.
                d.drivings[static_cast<size_t>(j)].distance = 10;
            }
            // Side lanes get no right direction, and lineRightDirection is left unset as well;
            // tests below depend on both.
            d.drivings[1].rightDirection = {1, 0, 0};
            d.lineForwardDirection = {0, 0, 1};
            // The angle equals the line index, so an interpolated angle reads as line plus
            // fraction.
            d.drivingGuideAngle = static_cast<float>(i);
            r->datas.push_back(d);
        }
        // The generator is not run here, so these counts must be kept in step with the ten lines
        // and three lanes above.
        r->count = 10;
        r->lastIndex = 9;
        r->drivingsLength = 3;
        return r;
    }
};

TEST_F(RoadStraight, DistancePastTheLine) {
    struct Case {
        Vector3 position;
        int line;
        float distance;
        const char* why;
    };
    const Case cases[] = {
        {{0, 7, 25}, 2, 5, "height is ignored"},
        {{4, 0, 21}, 2, 1, "inside the line's ends"},
        {{6, 0, 21}, 2, 0, "beyond the line's end without a right direction"},
        {{0, 0, 0.5f}, 0, 0.5f, "just past line 0"},
    };
    for (const Case& c : cases) {
        int line = c.line;
        Vector3 fwd;
        float dist = -1;
        road->GetData(c.position, line, fwd, dist);
        EXPECT_EQ(line, c.line) << c.why;
        EXPECT_NEAR(dist, c.distance, 1e-4f) << c.why;
    }
    // With the right direction filled, the line reaches 100 m beyond its ends.
    road->FillLineDirections();
    int line = 2;
    Vector3 fwd;
    float dist;
    // The ends at x = -5 and 5 now reach to -105 and 105, so 60 is inside and 106 just outside.
    road->GetData({60, 0, 23}, line, fwd, dist);
    EXPECT_NEAR(dist, 3, 1e-4f);
    road->GetData({106, 0, 23}, line, fwd, dist);
    EXPECT_EQ(dist, 0) << "outside the extended ends";
}

TEST_F(RoadStraight, MoreThanAHundredMetresPastItsLineGivesZero) {
    // Line 1 moved 300 m down the road: a point 101 m past line 0 is still on line 0 but farther
    // than the check reaches.
    road->datas[1].lineLeft.z = road->datas[1].lineRight.z = 300;
    int line = 0;
    Vector3 fwd;
    float dist = -1;
    road->GetData({0, 0, 101}, line, fwd, dist);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(dist, 0);
    road->GetData({0, 0, 99}, line, fwd, dist);
    EXPECT_NEAR(dist, 99, 1e-3f);
}

TEST_F(RoadStraight, FlatteningLookUpReturnsTheOffsetFromTheCrossing) {
    int line = 0;
    Vector3 fwd;
    float dist;
    Vector3 p{1, 3, 34};
    road->GetDataFlatten(p, line, fwd, dist);
    EXPECT_EQ(line, 3);
    EXPECT_NEAR(dist, 4, 1e-4f);
    EXPECT_EQ(p, Vector3(0, 0, 4));
}

TEST_F(RoadStraight, LaneWalks) {
    road->drivingIndex = 1;
    struct Case {
        float distance;
        int start;
        int line;
        Vector3 point;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0}},
        {4, 2, 2, {0, 0, 24}},
        {10, 2, 2, {0, 0, 30}},       // exactly one segment: stays on it at t = 1
        {10.5f, 2, 3, {0, 0, 30.5f}},
        {-3, 4, 4, {0, 0, 40}},       // behind the start clamps to it
        {95, 0, 9, {0, 0, 95}},       // the last segment runs to line 0 (here at z = 0)
        {205, 0, 0, {0, 0, 5}},       // two laps and a bit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(road->GetLineIndex(c.distance, c.start), c.line) << c.distance;
        // Comparing addresses shows that the stored element itself is returned, not an equal copy.
        EXPECT_EQ(&road->GetData(c.distance, c.start), &road->datas[static_cast<size_t>(c.line)]);
        Vector3 p = road->GetDrivingPoint(c.distance, 0, c.start);
        if (c.line != 9) {
            EXPECT_EQ(p, c.point) << c.distance;
        }
    }
    // The last segment goes from z = 90 back to line 0 at z = 0.
    EXPECT_EQ(road->GetDrivingPoint(95, 0, 0), Vector3(0, 0, 45));
    // Sideways: the next line's middle-lane right direction; a side lane has none.
    EXPECT_EQ(road->GetDrivingPoint(4, 2, 2), Vector3(2, 0, 24));
    road->drivingIndex = 0;
    EXPECT_EQ(road->GetDrivingPoint(4, 2, 2), Vector3(-3, 0, 24));
    EXPECT_NEAR(road->GetDrivingAngle(4, 0, 2), 2.4f, 1e-5f);
    EXPECT_EQ(road->GetDrivingForward(4, 0, 2), Vector3(0, 0, 1));
}

TEST_F(RoadStraight, ZeroLengthSegmentsGiveNoNaNAndAnEmptyRingEndsTheWalk) {
    road->drivingIndex = 1;
    // A distance of 0 on a segment of length 0 would make t = 0 / 0, hence the NaN checks.
    road->datas[3].drivings[1].distance = 0;
    road->datas[4].drivings[1].point = road->datas[3].drivings[1].point;
    Vector3 p = road->GetDrivingPoint(0, 1, 3);
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_EQ(p, Vector3(1, 0, 30));
    EXPECT_FALSE(std::isnan(road->GetDrivingAngle(0, 0, 3)));
    // With all lengths 0 the walk never uses up its 50 m, so it has to stop by itself and keep the
    // start line.
    for (auto& d : road->datas)
        for (auto& l : d.drivings) l.distance = 0;
    EXPECT_EQ(road->GetLineIndex(50, 5), 5) << "a ring without length does not spin";
    EXPECT_FALSE(std::isnan(road->GetDrivingPoint(50, 0, 5).z));
}

TEST_F(RoadStraight, TotalRoadDistance) {
    // The ten segments add up to 100 m a lap, and 60 is added once whatever the number of laps.
    EXPECT_FLOAT_EQ(road->TotalRoadDistance(0), 60);
    EXPECT_FLOAT_EQ(road->TotalRoadDistance(3), 360);
    EXPECT_FLOAT_EQ(road->TotalRoadDistanceMapTutorial(), 160) << "fewer than 70 lines: all of them";
}

TEST(RoadDataText, LaneAndLineTextForms) {
    RoadData::Data::Driving d;
    d.point = {1.5f, 2, 3};
    d.forwardDirection = {0, 0, 1};
    d.rightDirection = {0.1f, 0, 0};
    d.upDirection = {0, 1e-6f, 0};
    d.distance = 12.25f;
    // The rows are point, forward, right, up and distance, with z negated, so a zero z prints as
    // -0.
    EXPECT_EQ(d.ToString(), "1.5|2|-3\n0|0|-1\n0.1|0|-0\n0|1E-06|-0\n12.25\n");
    RoadData::Data line;
    line.drivings.assign(3, d);
    EXPECT_EQ(line.ToString(), d.ToString() + d.ToString() + d.ToString());
    EXPECT_EQ(RoadData::ToCocos({1, 2, 3}), Vector3(1, 2, -3));

    // Numbers take the game's one invariant text, the save store's too.
    const std::pair<float, const char*> numbers[] = {
        {0.00001f, "1E-05"}, {0.0001f, "0.0001"}, {1234567.0f, "1234567"}, {12345678.0f, "12345678"}, {1.5e8f, "1.5E+08"}, {-0.5f, "-0.5"}};
    for (const auto& [value, text] : numbers) {
        d.distance = value;
        const std::string form = d.ToString();
        // Searching from size - 2 skips the closing newline and finds the one before the distance
        // row.
        EXPECT_EQ(form.substr(form.rfind('\n', form.size() - 2) + 1), std::string(text) + "\n") << value;
        EXPECT_EQ(ScientificText::Shortest(value), text) << value;
    }
}

TEST_F(RoadStraight, EditorStrokesColourTheMiddleLaneByTurnHint) {
    road->datas[2].drivingGuide = RoadData::DrivingGuide::LeftShort;
    auto strokes = road->EditorStrokes();
    // Per line: the line, two arrows of three strokes, two lane joins and the middle segment.
    ASSERT_EQ(strokes.size(), 10u * 10u);
    const auto& line2 = std::vector<RoadData::Stroke>(strokes.begin() + 20, strokes.begin() + 30);
    EXPECT_EQ(line2[0].from, road->datas[2].lineLeft);
    EXPECT_EQ(line2[0].to, road->datas[2].lineRight);
    EXPECT_EQ(line2[1].from, road->datas[2].lineLeft + Vector3(0, 0, 0.3f));
    EXPECT_EQ(line2[9].from, road->datas[2].drivings[1].point);
    EXPECT_EQ(line2[9].to, road->datas[3].drivings[1].point);
    EXPECT_EQ(line2[9].color, Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(strokes[9].color, Color(0, 0, 1, 1)) << "Forward is blue";
    EXPECT_EQ(strokes.back().to, road->datas[0].drivings[1].point) << "the last segment closes the ring";
}

class RoadRespawn : public RoadRing {};

TEST_F(RoadRespawn, ChoosesTheNearestLineAheadNearTheEndOfALap) {
    float step = kTwoPi / kLines;
    Vector3 pos, dir;
    // Between the two last lines, with lines 0 and 1 also within 30 m ahead.
    Vector3 bike = OnRing((static_cast<float>(kLines) - 1.6f) * step);
    road->GetPositionAndDirectionFromBike(bike, pos, dir);
    Vector3 last = road->datas[kLines - 1].drivings[1].point;
    EXPECT_EQ(pos, last + Vector3(0, 1.5f, 0)) << "the closing line, not line 0 past the finish";
    EXPECT_LT((dir - (road->datas[0].drivings[1].point - last).normalized()).magnitude(), 1e-4f);
    // Just behind line 0: line 0 itself.
    road->GetPositionAndDirectionFromBike(OnRing(-0.2f * step), pos, dir);
    EXPECT_EQ(pos, road->datas[0].drivings[1].point + Vector3(0, 1.5f, 0));
    // Just past line 5: line 6, never a line behind.
    road->GetPositionAndDirectionFromBike(OnRing(5.1f * step), pos, dir);
    EXPECT_EQ(pos, road->datas[6].drivings[1].point + Vector3(0, 1.5f, 0));
}

TEST_F(RoadRespawn, NoLineWithinReachKeepsTheBikePosition) {
    Vector3 bike{0, 0, 0};  // the ring's centre, 200 m from every line
    // The nines show that both outputs are overwritten, not left as they were.
    Vector3 pos{9, 9, 9}, dir{9, 9, 9};
    road->GetPositionAndDirectionFromBike(bike, pos, dir);
    EXPECT_EQ(pos, bike);
    EXPECT_EQ(dir, Vector3::zero());
}

}  // namespace
