/*
 * Builds roads from known centrelines or small hand-made meshes, runs the RoadData generators on
 * them and compares lines, lanes, lengths, turn hints and markers with values worked out from the
 * shape. Most shapes go through Generate, which makes the road and lane meshes, runs GenDataNew
 * and then fills the line directions. The mesh tests set the filters themselves before calling a
 * generator, since that is where it reads its vertices. Turn hints are compared as strings with
 * one letter per line, so a failure shows where along the road a hint starts or ends.
 */
#include "race/RoadData.h"
#include "RoadShapes.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace roadshapes;
using Guide = RoadData::DrivingGuide;

namespace {

class RoadGeneration : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;

    static std::string Hints(const RoadData* r) {
        std::string s;
        // The enum's number picks the letter: F for forward, capitals for the longer turns, small
        // letters for the short ones. The literal must follow the order of the enum, and a new
        // value needs its letter here.
        for (const auto& d : r->datas) s += "FLRlr"[static_cast<int>(d.drivingGuide)];
        return s;
    }
};

TEST_F(RoadGeneration, CircleGivesLinesLanesAndLengths) {
    const int n = 72;
    auto centre = Circle(100, n);
    auto* road = Generate(centre, true, 12);
    ASSERT_EQ(road->count, n);
    EXPECT_EQ(road->lastIndex, n - 1);
    EXPECT_EQ(road->drivingsLength, 3);
    EXPECT_NEAR(road->width, 12, 1e-4f);
    EXPECT_NEAR(road->halfWidth, 6, 1e-4f);
    float lap = 0;
    for (int i = 0; i < n; ++i) {
        const auto& d = road->datas[static_cast<size_t>(i)];
        ASSERT_EQ(d.drivings.size(), 3u);
        // The lane mesh has its vertices 3 m either side of the centre, so the outer lanes are 6 m
        // apart whatever the road width.
        EXPECT_NEAR(Vector3::Distance(d.drivings[0].point, d.drivings[2].point), 6, 1e-3f);
        EXPECT_EQ(d.drivings[1].point, centre[static_cast<size_t>(i)]);
        // The lanes run at radii 103 and 97, so a segment is about 8.99 m on the left and 8.46 m
        // on the right.
        EXPECT_GT(d.drivings[0].distance, d.drivings[2].distance) << "the left lane is the outer one on a right-hand ring";
        EXPECT_EQ(d.drivings[0].rightDirection, Vector3::zero());
        EXPECT_NEAR(d.drivings[1].upDirection.normalized().y, 1, 1e-4f);
        lap += d.drivings[1].distance;
    }
    // Lengths are straight chords of 2 * R * sin(pi / n), about 628.12 m in all, a little less
    // than the circumference of 628.32 m.
    EXPECT_NEAR(lap, n * 2 * 100 * std::sin(3.14159265f / n), 0.01f);
    EXPECT_NEAR(road->TotalRoadDistance(2), 2 * lap + 60, 0.01f);
}

TEST_F(RoadGeneration, RingTurnHintsBySense) {
    const int n = 72;  // 5 degrees per line: 20 over four lines, 100 over twenty
    auto* right = Generate(Circle(100, n, true), true);
    auto* left = Generate(Circle(100, n, false), true);
    // The measure reaches across line 0, so the ring's last lines get their hints too.
    std::string expectedRight = std::string(72, 'r');
    std::string expectedLeft = std::string(72, 'l');
    EXPECT_EQ(Hints(right), expectedRight);
    EXPECT_EQ(Hints(left), expectedLeft);
    for (int k = 0; k <= n - 6; ++k) {
        EXPECT_NEAR(right->datas[static_cast<size_t>(k)].drivingGuideAngle, 20, 0.05f) << k;
        EXPECT_NEAR(left->datas[static_cast<size_t>(k)].drivingGuideAngle, -20, 0.05f) << k;
    }
    for (int k = n - 5; k < n; ++k) EXPECT_EQ(right->datas[static_cast<size_t>(k)].drivingGuideAngle, 0) << "last five keep theirs";
}

TEST_F(RoadGeneration, TurnHintsOfKnownShapes) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::string hints;
    };
    const Case cases[] = {
        // A long gentle right bend: over 10 degrees in four lines, at most 60 in twenty.
        {"gentle right", {{20, 0}, {40, 2.8f}, {40, 0}},
         "FFFFFFFFFFFFFFFFFFFFRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        // A left hairpin: 180 degrees in twelve lines.
        {"left hairpin", {{25, 0}, {11, -15}, {40, 0}},
         std::string(22, 'F') + std::string(15, 'l') + std::string(39, 'F')},
        // An S: the right hint ends where the left turn starts.
        {"s-bend", {{20, 0}, {20, 4}, {20, -4}, {40, 0}},
         std::string(19, 'F') + std::string(9, 'r') + std::string(12, 'F') + std::string(15, 'l') +
             std::string(15, 'L') + std::string(30, 'F')},
    };
    for (const Case& c : cases) {
        auto* road = Generate(Path(c.pieces), false);
        std::string h = Hints(road);
        EXPECT_EQ(h, c.hints) << c.name;
    }
}

TEST_F(RoadGeneration, ACornerJustBeforeTheFinishGetsItsHint) {
    // A rounded square ring: each side 30 straight lines, then a right corner of 90 degrees in
    // six lines. The fourth corner takes the ring's last six lines, right before line 0.
    std::vector<Piece> side = {{30, 0}, {6, 15}};
    std::vector<Piece> ring;
    // Four corners of 6 * 15 = 90 degrees make a full turn, so the path ends where it began and
    // can be generated as closed. Each side with its corner takes 36 lines, 144 in all.
    for (int i = 0; i < 4; ++i) ring.insert(ring.end(), side.begin(), side.end());
    auto* road = Generate(Path(ring), true);
    const int n = road->count;
    ASSERT_EQ(n, 144);
    const std::string h = Hints(road);
    for (int corner = 0; corner < 4; ++corner) {
        const int first = 36 * corner + 30;
        for (int k = first - 2; k < first + 6; ++k) EXPECT_EQ(h[static_cast<size_t>(k)], 'r') << "line " << k << " of " << h;
    }
    EXPECT_EQ(h.substr(0, 20), std::string(20, 'F')) << "the hint does not spill over line 0";
}

TEST_F(RoadGeneration, ATurnFoundWithinFiveLinesOfItsEndSetsNoHint) {
    // In the S, line 28 still turns right by 16 degrees over four lines, but the opposite turn
    // is found five lines on: the line keeps its earlier hint and its angle.
    auto* road = Generate(Path({{20, 0}, {20, 4}, {20, -4}, {40, 0}}), false);
    EXPECT_EQ(road->datas[28].drivingGuide, Guide::Forward);
    EXPECT_NEAR(road->datas[28].drivingGuideAngle, 16, 0.1f);
    EXPECT_EQ(road->datas[27].drivingGuide, Guide::RightShort);
}

// A strip of road built by hand: pairs (left, right) 10 m apart along +z.
std::shared_ptr<Mesh> Strip(int pairs, float halfWidth) {
    auto m = std::make_shared<Mesh>("strip");
    for (int i = 0; i < pairs; ++i) {
        float z = 10.0f * static_cast<float>(i);
        m->vertices.push_back({-halfWidth, 0, z});
        m->vertices.push_back({halfWidth, 0, z});
    }
    return m;
}

TEST_F(RoadGeneration, MeshLayoutWorldSpaceAndMarkers) {
    auto* go = GameObject::Create("Road");
    // The offset tells world space from mesh space: the last left vertex (-6, 0, 40) has to come
    // out as (94, 2, 90).
    go->transform()->SetPosition({100, 2, 50});
    auto* points = GameObject::Create("Points");
    auto* road = go->AddComponent<RoadData>();
    road->tfPoint = points->transform();
    road->meshFilter = {Strip(5, 6), go->transform()};
    road->meshDrivingPoints = {Strip(5, 2), go->transform()};
    road->GenDataNew();
    ASSERT_EQ(road->count, 5) << "an odd number of vertex pairs still gives one line per pair";
    EXPECT_EQ(road->datas[4].lineLeft, Vector3(94, 2, 90));
    EXPECT_EQ(road->datas[4].lineRight, Vector3(106, 2, 90));
    EXPECT_EQ(road->datas[2].drivings[0].point, Vector3(98, 2, 70));
    EXPECT_EQ(road->datas[2].drivings[1].point, Vector3(100, 2, 70));
    EXPECT_EQ(road->datas[2].drivings[2].point, Vector3(102, 2, 70));
    EXPECT_NEAR(road->datas[4].drivings[1].distance, 40, 1e-4f) << "the last line measures to line 0";
    // Ten vertex markers, then five line markers.
    ASSERT_EQ(points->transform()->childCount(), 15);
    EXPECT_EQ(points->transform()->GetChild(3)->gameObject()->name(), "vertex 3");
    EXPECT_EQ(points->transform()->GetChild(3)->GetChild(0)->gameObject()->name(), "3");
    // Marker 3 is the right vertex of pair 1: (6, 0, 10) in the mesh, moved by the object's
    // position.
    EXPECT_EQ(points->transform()->GetChild(3)->position(), Vector3(106, 2, 60));
    EXPECT_EQ(points->transform()->GetChild(12)->gameObject()->name(), "point 2");
    // Generating again clears the old markers first.
    road->GenDataNew();
    // Fifteen again, not thirty, as the first set is removed before the new one is made.
    EXPECT_EQ(points->transform()->childCount(), 15);
    road->ClearAllPoints();
    EXPECT_EQ(points->transform()->childCount(), 0);
    road->GetMeshVertices();
    ASSERT_EQ(points->transform()->childCount(), 10);
    // An x of 2 comes from the driving-points strip; the road strip would give 6. The object's
    // offset is not added here.
    EXPECT_EQ(points->transform()->GetChild(1)->localPosition(), Vector3(2, 0, 0)) << "local positions";
}

TEST_F(RoadGeneration, ShortDrivingPointsMeshPutsLanesOnTheEdges) {
    // The capture has to exist before GenDataNew runs, or the message would be missed.
    engine::testing::LogCapture log;
    auto* road = GameObject::Create("Road")->AddComponent<RoadData>();
    road->meshFilter = {Strip(4, 6), nullptr};
    road->meshDrivingPoints = {Strip(2, 2), nullptr};
    road->GenDataNew();
    ASSERT_EQ(road->count, 4);
    EXPECT_TRUE(log.Contains("driving-points mesh shorter"));
    EXPECT_EQ(road->datas[1].drivings[0].point, Vector3(-2, 0, 10));
    EXPECT_EQ(road->datas[3].drivings[0].point, Vector3(-6, 0, 30));
}

TEST_F(RoadGeneration, OlderGenerators) {
    auto* road = GameObject::Create("Road")->AddComponent<RoadData>();
    road->meshFilter = {Strip(4, 6), nullptr};
    road->GenDataSafe();
    ASSERT_EQ(road->count, 4);
    EXPECT_EQ(road->datas[1].drivings[0].point, Vector3(-6, 0, 10));
    EXPECT_EQ(road->datas[1].drivings[2].point, Vector3(6, 0, 10));
    EXPECT_EQ(road->datas[1].drivings[1].forwardDirection, Vector3(0, 0, 1)) << "with turn hints and directions";

    road->offsetDriving = 2.5f;
    // This runs on the same component after GenDataSafe, so the zero direction below also shows
    // that the earlier lane data is replaced.
    road->GenData2();
    EXPECT_EQ(road->datas[1].drivings[0].point, Vector3(-2.5f, 0, 10));
    EXPECT_EQ(road->datas[1].drivings[2].point, Vector3(2.5f, 0, 10));
    EXPECT_EQ(road->datas[1].drivings[1].forwardDirection, Vector3::zero()) << "no directions";
    EXPECT_NEAR(road->datas[1].drivings[1].distance, 10, 1e-5f);

    // Blocks of four: line 2m from vertices 4m and 4m+3, line 2m+1 from 4m+1 and 4m+2.
    auto quads = std::make_shared<Mesh>();
    quads->vertices = {{-6, 0, 0}, {-6, 0, 10}, {6, 0, 10}, {6, 0, 0}, {-6, 0, 20}, {-6, 0, 30}, {6, 0, 30}, {6, 0, 20}};
    road->meshFilter = {quads, nullptr};
    road->CreateData();
    ASSERT_EQ(road->count, 2);
    EXPECT_NEAR(road->width, 12, 1e-5f);
    EXPECT_EQ(road->datas[0].lineLeft, Vector3(-6, 0, 0));
    EXPECT_EQ(road->datas[0].lineRight, Vector3(6, 0, 0));
    EXPECT_EQ(road->datas[1].lineLeft, Vector3(-6, 0, 10));
    EXPECT_EQ(road->datas[1].lineRight, Vector3(6, 0, 10));
}

TEST_F(RoadGeneration, CheckErrorReportsReversedStretches) {
    engine::testing::LogCapture log;
    auto* road = Generate(Circle(100, 40), true);
    road->CheckError();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // Line 4 doubles back: lines 3 to 4 and 4 to 5 reverse.
    road->datas[4].drivings[1].forwardDirection = -road->datas[4].drivings[1].forwardDirection;
    road->CheckError();
    EXPECT_TRUE(log.Contains("Start Error: 3"));
    EXPECT_TRUE(log.Contains("End Error: 4"));
}

}  // namespace
