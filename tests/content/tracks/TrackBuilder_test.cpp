/*
 * Checks how a circuit's JSON becomes a definition, and how that becomes a centreline and track
 * geometry. The builder tests start from one valid ring, change a few keys, and inspect the
 * pieces, cross-sections and problems of the result. The definition tests feed in bad values and
 * expect an error for them along with a usable default or a dropped entry. The last two tests
 * compare the starting grid and the centreline with values worked out by hand.
 */
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackCentreline.h"
#include "content/tracks/TrackLayers.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A clockwise rounded rectangle: up the left side (+z) from the origin, corners of `radius`.
Json RoundedRectangle(float w, float h, float radius, float spacing = 20) {
    Json pts = Json::array();
    // Leaves out its end point, because the arc that follows starts exactly there and a doubled
    // point would give a step of zero length. A side of 420 m at 20 m spacing gives 21 points, the
    // last 20 m short of the corner.
    auto straight = [&](float x0, float z0, float dx, float dz, float len) {
        // A straight shorter than the spacing would round down to no points, so at least its start
        // is kept.
        int n = std::max(1, static_cast<int>(len / spacing));
        for (int i = 0; i < n; ++i) {
            float f = len * static_cast<float>(i) / static_cast<float>(n);
            pts.push_back({x0 + dx * f, z0 + dz * f});
        }
    };
    // Places six points 15 degrees apart, from a0 to a0 + 75; the one at 90 degrees is the start
    // of the next straight. With a0 = 0 it begins at the left of the centre and climbs towards the
    // top, which keeps the loop clockwise.
    auto arc = [&](float cx, float cz, float a0) {
        for (int i = 0; i < 6; ++i) {
            float a = (a0 + 15.0f * static_cast<float>(i)) * 0.017453292f;
            pts.push_back({cx - radius * std::cos(a), cz + radius * std::sin(a)});
        }
    };
    straight(0, -h / 2 + radius, 0, 1, h - 2 * radius);   // left side, heading +z
    arc(radius, h / 2 - radius, 0);                         // top-left corner
    straight(radius, h / 2, 1, 0, w - 2 * radius);         // top, heading +x
    arc(w - radius, h / 2 - radius, 90);                    // top-right
    straight(w, h / 2 - radius, 0, -1, h - 2 * radius);    // right side, heading -z
    arc(w - radius, -h / 2 + radius, 180);
    straight(w - radius, -h / 2, -1, 0, w - 2 * radius);
    arc(radius, -h / 2 + radius, 270);
    // The first point is not repeated at the end, since the circuit closes by itself. A ring of
    // 300 by 500 with radius 40 has 2 * (21 + 11) points on the straights and 24 in the corners,
    // 88 in all.
    return pts;
}

// For input that should be valid. It uses EXPECT because ASSERT cannot be used in a function that
// returns a value; the first error is read only when the check fails, so an empty list does no
// harm.
TrackDefinition Define(Json j) {
    std::vector<std::string> errors;
    TrackDefinition d = TrackDefinition::FromJson(j, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return d;
}

// Holds the valid ring that each test copies before changing it. It spans x from 0 to 300 and z
// from -250 to 250, and its start line, 150 m along, lies on the 420 m left straight.
class Builder : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    Json base = {{"name", "Test Ring"}, {"width", 14}, {"runoff", 6}, {"startDistance", 150},
                 {"points", RoundedRectangle(300, 500, 40)}};
};

TEST_F(Builder, KerbsLineTheInsideOfCornersOnly) {
    TrackGeometry g = TrackBuilder::Build(Define(base));
    EXPECT_TRUE(g.problems.empty()) << g.problems.front();
    const auto* kerbs = g.FindPiece("Kerbs");
    ASSERT_NE(kerbs, nullptr);
    EXPECT_EQ(kerbs->layer, TrackLayers::Curb);
    // Clockwise: every kerb lies on the right of the road, inside the loop, and near a corner.
    int corners = 0;
    // Each kerb vertex is matched to the nearest cross-section, whose heading then tells which
    // side of the road the vertex is on.
    for (const Vector3& v : kerbs->mesh->vertices) {
        float bestD = 1e9f;
        const TrackGeometry::Section* best = nullptr;
        for (const auto& s : g.sections) {
            float d = Vector3::Distance(s.centre, v);
            if (d < bestD) bestD = d, best = &s;
        }
        // Turns the heading a quarter to the right in the ground plane: heading +z (0, 0, 1) gives
        // +x (1, 0, 0).
        Vector3 right(best->forward.z, 0, -best->forward.x);
        EXPECT_GT(Vector3::Dot(v - best->centre, right), 0) << "inside of the turn";
        bool nearCorner = (std::fabs(v.x - 150) > 150 - 70) || (std::fabs(v.z) > 250 - 70);
        corners += nearCorner;
    }
    EXPECT_EQ(corners, static_cast<int>(kerbs->mesh->vertices.size())) << "no kerbs along the straights";
}

// Lays one zone on the road and one on the left run-off over a different base surface, then checks
// from the vertices that each zone's ground stays within its stretch.
TEST_F(Builder, SurfaceZonesChangeTheGroundLayer) {
    Json j = base;
    j["runoffSurface"] = "Dirt";
    j["zones"] = {{{"from", 100}, {"to", 200}, {"surface", "NormalDirt"}, {"where", "road"}},
                  {{"from", -30}, {"to", 30}, {"surface", "Grass"}, {"where", "left"}}};
    TrackGeometry g = TrackBuilder::Build(Define(j));
    ASSERT_TRUE(g.problems.empty()) << g.problems.front();
    const auto* nd = g.FindPiece("Ground NormalDirt");
    const auto* grass = g.FindPiece("Ground Grass");
    ASSERT_TRUE(nd && grass && g.FindPiece("Ground Dirt"));
    // Every NormalDirt vertex is on the road between 100 and 200 m past the start line.
    auto along = [&](Vector3 v) {
        // Takes the distance along the lap from the nearest cross-section, so the answer is only
        // as fine as the sections are spaced; the 3.5 m allowance below leaves room for that.
        float bestD = 1e9f, s = 0;
        for (const auto& sec : g.sections)
            if (float d = Vector3::Distance(sec.centre, v); d < bestD) bestD = d, s = sec.s;
        return s;
    };
    for (const Vector3& v : nd->mesh->vertices) {
        float s = along(v);
        EXPECT_GE(s, 100 - 3.5f);
        EXPECT_LE(s, 200 + 3.5f);
        EXPECT_TRUE(g.OnRoad(v, -0.01f));
    }
    // The left run-off zone wraps over the start line.
    for (const Vector3& v : grass->mesh->vertices) {
        float s = along(v);
        // Distances run from 0 up to the lap length, so a zone from -30 to 30 appears as two
        // stretches. This ring is about 1531 m long, so its vertices lie below 33.5 m or above
        // roughly 1498 m.
        EXPECT_TRUE(s <= 30 + 3.5f || s >= g.length - 30 - 3.5f) << s;
    }
}

TEST_F(Builder, ReportsCircuitsThatCannotBeRaced) {
    struct Case {
        const char* why;
        Json change;
        const char* problem;
    };
    const Case cases[] = {
        {"corners too tight for the run-off", {{"points", RoundedRectangle(300, 500, 9)}, {"runoff", 8}}, "wall folds"},
        {"the grid on a bend", {{"startDistance", 450}}, "not straight"},
        {"the tutorial finish beyond the lines", {{"tutorial", {{"finishLine", 500}, {"brakeLine", 20}}}}, "tutorial finish"},
    };
    for (const Case& c : cases) {
        Json j = base;
        // Whole top-level keys are replaced, so the rest of the ring stays valid and the expected
        // problem comes from the change alone.
        for (auto& [k, v] : c.change.items()) j[k] = v;
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        engine::testing::LogCapture log;
        TrackGeometry g = TrackBuilder::Build(Define(j));
        bool found = false;
        for (const auto& p : g.problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.why;
        EXPECT_TRUE(log.Contains(c.problem)) << c.why << ": logged";
    }
}

// A single definition carries many faults at once, to show that reading goes on after each of them
// and reports them all.
TEST(TrackDefinition, BadValuesAreLoggedAndDefaulted) {
    engine::testing::LogCapture log;
    std::vector<std::string> errors;
    Json j = {{"name", "Broken"}, {"lineSpacing", 30}, {"width", 5}, {"runoffSurface", "Curb"},
              {"points", {{0, 0}, "oops", {{"x", 10}, {"z", 0}, {"width", 20}}, {10, 10}}},
              {"zones", {{{"surface", "Lava"}}, {{"surface", "Dirt"}, {"where", "roof"}}, {{"surface", "Dirt"}, {"from", 5}, {"to", 9}}}}};
    TrackDefinition d = TrackDefinition::FromJson(j, errors);
    EXPECT_FLOAT_EQ(d.lineSpacing, 12.5f);
    EXPECT_FLOAT_EQ(d.width, 8);
    EXPECT_EQ(d.runoffLayer, TrackLayers::Grass);
    ASSERT_EQ(d.points.size(), 3u);
    EXPECT_FLOAT_EQ(d.points[1].width, 20);
    ASSERT_EQ(d.zones.size(), 1u);
    EXPECT_EQ(d.zones[0].layer, TrackLayers::Dirt);
    // The seven are the line spacing, the width, the run-off surface, the text among the points,
    // the unknown surface, the unknown side, and the three points left where four are needed.
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_EQ(log.Count(LogType::Error), 7);
    EXPECT_TRUE(log.Contains("at least 4 control points"));
    errors.clear();
    // A top level that is not an object gives one error, not one for each key that could not be
    // read.
    TrackDefinition::FromJson(Json::array(), errors);
    EXPECT_EQ(errors.size(), 1u);
}

// A circuit file read by the race scene without a catch: values of the wrong kind are problems
// like any other, never an exception, and a number beyond an int field keeps its default.
TEST(TrackDefinition, ValuesOfTheWrongKindAreProblemsNotExceptions) {
    engine::testing::LogCapture log;
    std::vector<std::string> errors;
    Json j = {{"name", 7}, {"character", {1, 2}}, {"mapID", 1e30}, {"points", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
              {"zones", {5, {{"surface", 3}}, {{"surface", "Dirt"}, {"where", false}}, {{"surface", "Dirt"}}}},
              {"tutorial", {{"finishLine", -1e20}, {"brakeLine", 3}}}};
    // Declared outside the macro, because a variable declared in its statement would not be
    // visible to the checks that follow.
    TrackDefinition d;
    ASSERT_NO_THROW(d = TrackDefinition::FromJson(j, errors));
    EXPECT_EQ(d.name, "");
    EXPECT_EQ(d.character, "");
    EXPECT_EQ(d.mapID, 0);
    EXPECT_EQ(d.tutorial.finishLine, 70);
    // The brake line is still read although its neighbour is out of range, so one bad value does
    // not cost the whole object.
    EXPECT_EQ(d.tutorial.brakeLine, 3);
    // Of the four entries the bare number and the zone with a numeric surface are dropped, leaving
    // the two Dirt zones.
    ASSERT_EQ(d.zones.size(), 2u) << "the zone with a bad \"where\" reads as both run-offs";
    EXPECT_EQ(d.zones[0].where, "both");
    EXPECT_GE(errors.size(), 8u);
    EXPECT_TRUE(log.Contains("\"name\" is not a text"));
    EXPECT_TRUE(log.Contains("a zone is not an object"));
    EXPECT_TRUE(log.Contains("\"mapID\" is out of range"));
}

// Found by the circuit fuzzer: points 3.7e13 m apart asked the centreline for more half-metre steps
// than an int holds (and more memory than there is); such a lap is not laid out at all.
TEST(TrackDefinition, ALapBeyondAHundredKilometresIsNotLaidOut) {
    engine::testing::LogCapture log;
    std::vector<std::string> errors;
    Json j = {{"name", "Far"}, {"points", {{0, 0}, {3.7e13, 0}, {3.7e13, 10}, {0, 10}}}};
    TrackDefinition d = TrackDefinition::FromJson(j, errors);
    EXPECT_TRUE(d.points.empty());
    EXPECT_TRUE(log.Contains("beyond 100000 m"));
    // A definition without points must still give a centreline that can be built and asked for its
    // length.
    TrackCentreline line(d);
    EXPECT_EQ(line.length(), 0.0f);
    errors.clear();
    Json overflow = {{"name", "Inf"}, {"points", {{0, 0}, {1e39, 0}, {100, 100}, {0, 100}}}};
    EXPECT_TRUE(TrackDefinition::FromJson(overflow, errors).points.empty()) << "1e39 reads as an infinite float";
    errors.clear();
    // Also found by the fuzzer: the centreline measures its steps in 3D, so a height counts too.
    Json high = {{"name", "High"}, {"points", {{{"x", 0}, {"z", 0}}, {{"x", 0}, {"z", 24}, {"height", 1e9}}, {100, 100}, {0, 100}}}};
    // The points are close together on the ground, so only the climb of 1e9 m can push this lap
    // over the limit.
    EXPECT_TRUE(TrackDefinition::FromJson(high, errors).points.empty());
    errors.clear();
    Json real = {{"name", "Big"}, {"points", {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}}};
    EXPECT_EQ(TrackDefinition::FromJson(real, errors).points.size(), 4u) << "an 80 km lap is still a circuit";
}

// Slots come in rows of three, each 2 m behind its neighbour, and the next row starts 5 m further
// back. Every other row is shifted 2 m to the side: slot 0 is at (-9, -6), so slot 3 is at (-14,
// -4), and slot 6 returns to side -6.
TEST(TrackBuilderGrid, SlotsMatchTheRaceGrid) {
    // (forward, side) of slots 0 to 8 relative to the start line.
    const float slots[9][2] = {{-9, -6}, {-11, -2}, {-13, 2}, {-14, -4}, {-16, 0}, {-18, 4}, {-19, -6}, {-21, -2}, {-23, 2}};
    for (int i = 0; i < 9; ++i) {
        Vector3 o = TrackBuilder::GridSlotOffset(i);
        EXPECT_FLOAT_EQ(o.z, slots[i][0]) << i;
        EXPECT_FLOAT_EQ(o.x, slots[i][1]) << i;
    }
}

// Uses a circle of radius 100 at height 5, where length, heading and curvature are all known from
// geometry.
TEST(TrackCentrelineTest, PassesThroughItsControlPointsAndMeasuresTheLoop) {
    Json j = {{"name", "Circle"}, {"points", Json::array()}};
    for (int i = 0; i < 36; ++i) {
        // Counted clockwise from +z, since x takes the sine: point 0 is (0, 100), where the road
        // heads towards +x.
        float a = static_cast<float>(i) * 10 * 0.017453292f;
        j["points"].push_back({{"x", 100 * std::sin(a)}, {"z", 100 * std::cos(a)}, {"height", 5}});
    }
    TrackDefinition d = Define(j);
    TrackCentreline c(d);
    EXPECT_NEAR(c.length(), 2 * 3.14159265f * 100, 1.0f);
    auto s = c.At(0);
    EXPECT_LT(Vector3::Distance(s.position, Vector3(0, 5, 100)), 0.01f);
    EXPECT_LT((s.forward - Vector3(1, 0, 0)).magnitude(), 0.01f);
    EXPECT_LT((s.right - Vector3(0, 0, -1)).magnitude(), 0.01f);
    // A full turn of 360 degrees over 628.3 m is about 0.573 degrees per metre, positive for a
    // right turn.
    EXPECT_NEAR(s.curvature, 57.29578f / 100, 0.02f) << "degrees per metre, turning right";
    EXPECT_LT(Vector3::Distance(c.At(c.length()).position, s.position), 0.01f) << "wraps";
    // A negative distance counts back from the start: a quarter lap, about 157 m, leads to the
    // point at 270 degrees, (-100, 5, 0).
    EXPECT_LT(Vector3::Distance(c.At(-c.length() / 4).position, Vector3(-100, 5, 0)), 0.5f);
}

}  // namespace
