/*
 * Checks the geometry helpers that build strips, ribbons, swept profiles and walls, mostly by
 * comparing exact vertex, index and UV values. The basic editor turns pairs of vertices into
 * quads. The ribbon, profile and wall builders each expose such an editor, and the tests read
 * their results through it. In the strip builders an added cross-section joins the one before it,
 * so the order of calls decides the triangles, and ending a section or resetting breaks the join.
 * The planar projection stands apart and maps points straight to UVs.
 */
#include "content/mesh/ContinuousHeightModelMeshEditor.h"
#include "content/mesh/ContinuousMeshEditor.h"
#include "content/mesh/HeightPlaneGenerator.h"
#include "content/mesh/MeshEditor.h"
#include "content/mesh/ProjectUVs.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Makes n (left, right) pairs along +z, so pair i holds vertices 2i and 2i + 1. Counting starts at
// 0, so a single pair lies at z = 0 whatever the step; the callers that add one pair check
// indices, not positions.
std::vector<Vector3> Pairs(int n, float halfWidth = 1, float step = 1) {
    std::vector<Vector3> v;
    for (int i = 0; i < n; ++i) {
        v.push_back({-halfWidth, 0, step * static_cast<float>(i)});
        v.push_back({halfWidth, 0, step * static_cast<float>(i)});
    }
    return v;
}

// The first pair has nothing to join, so three pairs make two quads, or 12 indices. Flipping swaps
// the last two indices of each triangle: 0, 2, 1 becomes 0, 1, 2, which turns the face over.
TEST(MeshEditor, AutomaticStripAddsOneQuadPerPair) {
    struct Case {
        bool flip;
        std::vector<int> triangles;
    };
    const Case cases[] = {
        {false, {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}},
        {true, {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}},
    };
    for (const Case& c : cases) {
        MeshEditor m(true);
        m.flipTriangles = c.flip;
        m.AddVertices(Pairs(3));
        EXPECT_EQ(m.triangles, c.triangles) << "flip " << c.flip;
        auto mesh = m.BuildMesh();
        ASSERT_EQ(mesh->normals.size(), 6u);
        // Unflipped pairs of (left, right) along +z face up.
        EXPECT_NEAR(mesh->normals[0].y, c.flip ? -1 : 1, 1e-5f);
    }
}

TEST(MeshEditor, SwitchingOnResettingAndManualQuads) {
    MeshEditor m;
    m.AddVertices(Pairs(2));
    EXPECT_TRUE(m.triangles.empty()) << "off: no triangles";
    m.SetAutoMakeTriangles(true);  // four vertices already: the next pair joins the last one
    m.AddVertices(Pairs(1, 1, 5));
    // The new pair is vertices 4 and 5 and joins 2 and 3. The quad between the first two pairs is
    // not made up for afterwards.
    EXPECT_EQ(m.triangles, (std::vector<int>{2, 4, 3, 3, 4, 5}));
    m.ResetAutoMakeTriangles();  // a new strip: its first pair joins nothing
    m.AddVertices(Pairs(1, 1, 9));
    // Still the one quad from before the reset. The pair after this one joins it and brings the
    // count to 12.
    EXPECT_EQ(m.triangles.size(), 6u);
    m.AddVertices(Pairs(1, 1, 10));
    EXPECT_EQ(m.triangles.size(), 12u);
    // The corners are given in pair order, left and right of one end and then of the other, and
    // come out in the unflipped winding.
    m.MakePoly({0, 1, 2, 3}, false);
    EXPECT_EQ(std::vector<int>(m.triangles.end() - 6, m.triangles.end()), (std::vector<int>{0, 2, 1, 1, 2, 3}));
    // Clear empties the lists but leaves automatic triangles on, so the two pairs added next make
    // one quad.
    m.Clear();
    EXPECT_TRUE(m.vertices.empty() && m.triangles.empty() && m.UVs.empty());
    m.AddVertices(Pairs(2));
    EXPECT_EQ(m.triangles.size(), 6u) << "the count restarts with the lists";
}

// The sum changes the left operand and returns a reference to it. The right one's indices move up
// by the 4 vertices already there, so 0, 2, 1 becomes 4, 6, 5. No quad links the two strips, which
// leaves 2 + 2 triangles.
TEST(MeshEditor, AddingEditorsShiftsIndices) {
    MeshEditor a(true), b(true);
    a.AddVertices(Pairs(2));
    a.AddUV(std::vector<Vector2>(4));
    b.AddVertices(Pairs(2));
    b.AddUV(std::vector<Vector2>(4, Vector2(1, 1)));
    MeshEditor& r = a + b;
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(a.vertexCount(), 8);
    EXPECT_EQ(a.UVs.size(), 8u);
    EXPECT_EQ(std::vector<int>(a.triangles.begin() + 6, a.triangles.end()), (std::vector<int>{4, 6, 5, 5, 6, 7}));
    auto mesh = a.Save("ignored");
    EXPECT_EQ(mesh->triangleCount(), 4);
}

TEST(ContinuousMeshEditor, RibbonUVsBridgeAndSections) {
    ContinuousMeshEditor c;
    c.width = 2;
    c.Add({-1, 0, 0}, {1, 0, 0});
    c.Add({-1, 0, 4}, {1, 0, 4});
    // The last argument swaps U for this pair only, so its left vertex gets 1.
    c.Add({-1, 0, 7}, {1, 0, 7}, true);
    EXPECT_FLOAT_EQ(c.uvV(), 3.5f);
    const auto& uv = c.meshEditor.UVs;
    ASSERT_EQ(uv.size(), 6u);
    EXPECT_EQ(uv[2], Vector2(0, 2));
    EXPECT_EQ(uv[3], Vector2(1, 2));
    EXPECT_EQ(uv[4], Vector2(1, 3.5f)) << "reversed across";
    EXPECT_EQ(c.meshEditor.triangles.size(), 12u);
    c.Bridge();  // back to the first pair: closes the loop with a third quad
    EXPECT_EQ(c.meshEditor.vertices[6], Vector3(-1, 0, 0));
    EXPECT_EQ(c.meshEditor.triangles.size(), 18u);
    EXPECT_FLOAT_EQ(c.uvV(), 7.0f);
    c.EndSection();
    c.Bridge();  // nothing added in the new section: no bridge
    EXPECT_EQ(c.meshEditor.vertexCount(), 8);
    c.Add({5, 0, 0}, {6, 0, 0});
    EXPECT_EQ(c.meshEditor.triangles.size(), 18u) << "a new section does not join the old one";
    EXPECT_FLOAT_EQ(c.uvV(), 0);
    c.Clear();
    EXPECT_EQ(c.meshEditor.vertexCount(), 0);
}

TEST(ContinuousHeightModelMeshEditor, ProfileSweptAlongAPath) {
    // A kerb-like profile: in points from the road edge up and over, out points 0.5 m further out.
    std::vector<Vector3> in = {{0, 0, 0}, {0, 0.3f, 0}, {0.4f, 0.3f, 0}};
    std::vector<Vector3> out = {{-0.5f, 0, 0}, {0.9f, 0.3f, 0}, {0.9f, 0, 0}};
    // The out profile comes first, then the in profile. The height is the length along the in
    // points, 0.3 + 0.4 = 0.7, and each uvV is the share of it covered so far: 0, 0.3 / 0.7, 1.
    ContinuousHeightModelMeshEditor e(out, in, false);
    EXPECT_FALSE(e.Error());
    EXPECT_NEAR(e.height(), 0.7f, 1e-6f);
    ASSERT_EQ(e.uvVs().size(), 3u);
    EXPECT_NEAR(e.uvVs()[1], 0.3f / 0.7f, 1e-6f);
    // Widest in/out gap (0.9) plus the padding, added by the setter that found equal lengths.
    EXPECT_NEAR(e.shadowWidth(), 1.9f, 1e-6f);
    e.SetOutBases(out);  // each later setter adds the padding again
    EXPECT_NEAR(e.shadowWidth(), 2.9f, 1e-6f);
    // Two more calls take the shadow width from 2.9 to 4.9, the value that the shadow vertices
    // below are measured against.
    e.SetOutBases(out);
    e.SetOutBases(out);

    // The arguments are a path position and its right vector. Each call appends the three in
    // points, then the three out points. With right at -z, a profile x of 0.4 lands at z = -0.4,
    // and the path's own y of 5 does not enter the result.
    e.Add({10, 5, 0}, {0, 0, -1});
    e.Add({10, 5, 3}, {0, 0, -1});
    const auto& v = e.meshEditor.vertices;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[2], Vector3(10, 0.3f, -0.4f)) << "sideways along right, height from the profile";
    EXPECT_EQ(v[3], Vector3(10, 0, 0.5f)) << "negative x: the other side";
    EXPECT_EQ(e.meshEditor.triangles.size(), 12u) << "two quads between the in points";
    // Vertex 6 opens the second cross-section, 3 units along the path, and U is that distance
    // divided by the profile height.
    EXPECT_NEAR(e.meshEditor.UVs[6].x, 3 / 0.7f, 1e-5f);
    ASSERT_EQ(e.shadowMeshEditor.meshEditor.vertexCount(), 4);
    EXPECT_NEAR(e.shadowMeshEditor.meshEditor.vertices[0].z, 4.9f / 2, 1e-5f) << "half the shadow width either side";
    EXPECT_NEAR(e.shadowMeshEditor.meshEditor.vertices[0].y, 0.1f, 1e-6f);
    e.Bridge();
    // Bridging repeats the first cross-section as vertices 12 to 17 and adds two more quads, which
    // makes the 24 indices expected below.
    EXPECT_EQ(e.meshEditor.vertexCount(), 18);
    EXPECT_EQ(e.meshEditor.vertices[12].z, -0.0f);
    e.LastCap();
    e.Add({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(e.meshEditor.triangles.size(), 24u) << "a new section starts unjoined";

    // With only one profile set the editor is in error, and Add then appends nothing.
    ContinuousHeightModelMeshEditor broken;
    broken.SetInBases(in);
    EXPECT_TRUE(broken.Error());
    broken.Add({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(broken.meshEditor.vertexCount(), 0);
    broken.SetOutBases({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(broken.Error()) << "lengths differ";
}

TEST(ProjectUVs, PlanarProjection) {
    // Two points do not span a plane, so the result is empty.
    EXPECT_TRUE(ProjectUVs::Project({{0, 0, 0}, {1, 0, 0}}, {0, 0}, Vector3::up()).empty());
    // A square in the ground plane, seen from above.
    std::vector<Vector3> square = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    auto uv = ProjectUVs::Project(square, {0.5f, 0.5f}, Vector3::up());
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
    // Every edge keeps its length in UV space.
    EXPECT_NEAR((uv[1] - uv[0]).magnitude(), 2, 1e-4f);
    // Lengths are compared instead of coordinates, which leaves the direction of the UV axes open.
    // The diagonal of the 2 by 2 square is the root of 8.
    EXPECT_NEAR((uv[2] - uv[0]).magnitude(), std::sqrt(8.0f), 1e-4f);
    // A wall facing the world forward axis keeps x and y.
    std::vector<Vector3> wall = {{0, 0, 5}, {0, 1, 5}, {3, 1, 5}};
    auto w = ProjectUVs::Project(wall, {0, 0}, Vector3::back());
    EXPECT_NEAR(std::fabs(w[2].x), 3, 1e-4f);
    EXPECT_NEAR(std::fabs(w[2].y), 1, 1e-4f);
}

}  // namespace

namespace {

TEST(HeightPlaneGenerator, StripOfFixedHeightWithRunningUVs) {
    struct Case {
        bool flip;
        float sign;  // the U coordinate runs forward when flipped, backward otherwise
    };
    for (const Case c : {Case{true, 1}, Case{false, -1}}) {
        HeightPlaneGenerator h(c.flip);
        h.height = 2;
        h.heightUV = {0, 0.5f};
        h.AddVertices({0, 0, 0});
        h.AddVertices({0, 0, 4});
        // This step is 3 across and 4 along, so 5 long; with the 4 before it the distance is 9.
        h.AddVertices({3, 0, 8});
        const auto& m = h.meshEditor();
        ASSERT_EQ(m.vertices.size(), 6u);
        EXPECT_EQ(m.vertices[1], Vector3(0, 2, 0));
        EXPECT_EQ(m.vertices[5], Vector3(3, 2, 8));
        EXPECT_EQ(m.triangles.size(), 12u);
        // The sign carries the direction of U, so the last pair's U is 9 x 0.25 = 2.25, negative
        // when unflipped.
        EXPECT_FLOAT_EQ(h.distanceUV(), c.sign * 9);
        // k = |0.5 - 0| / 2 x a ratio of 1.
        EXPECT_FLOAT_EQ(m.UVs[4].x, c.sign * 9 * 0.25f);
        EXPECT_FLOAT_EQ(m.UVs[4].y, 0);
        EXPECT_FLOAT_EQ(m.UVs[5].y, 0.5f);
        auto mesh = h.BuildMesh();
        // Walking +z, an unflipped strip faces left (-x), a flipped one right.
        EXPECT_NEAR(mesh->normals[0].x, c.flip ? 1 : -1, 1e-4f);
        h.Clear();
        EXPECT_EQ(h.meshEditor().vertexCount(), 0);
        EXPECT_EQ(h.distanceUV(), 0);
    }
}

}  // namespace
