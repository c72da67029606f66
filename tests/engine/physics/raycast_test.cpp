/*
 * Builds small worlds of colliders, casts rays through them and checks which collider is hit, at
 * what distance, with what normal, triangle and texture coordinate. Each test first sets up a
 * TestWorld, then creates objects, then queries Physics, often without a step in between, because
 * edits to transforms, layers, meshes or components must show in the very next query. The fixture
 * tests share one scene layout, rebuilt for each test, while the plain tests build their own.
 * Expected distances follow from the sizes and positions set here, so moving or resizing an object
 * means recomputing them.
 */
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace engine;

namespace {

// Layer numbers for SetLayer, not bit masks; queries take masks, so they are wrapped in
// LayerMask::Of. They differ from one another so that a mask can single out one kind of object.
constexpr int kGround = 11, kWall = 10, kBike = 9, kFinish = 20;

// A flat square on y = 0 facing up, two triangles.
std::shared_ptr<Mesh> Quad(float half) {
    // The order 0, 1, 2 makes the cross product of the first two edges point to +y, which is the
    // front side. The shared diagonal runs from corner 0 to corner 2: triangle 0 covers z > x and
    // triangle 1 covers x > z.
    auto m = std::make_shared<Mesh>("quad");
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles() = {0, 1, 2, 0, 2, 3};
    m->MarkChanged();
    return m;
}

// Returns a plain pointer that the tests never delete. Every caller already has a TestWorld in
// place when it gets here.
GameObject* Make(const std::string& name, Vector3 pos, int layer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    return go;
}

// Ball, finish and wall stand in a row on the z axis at y = 1, so one ray along z can meet all
// three. The ground lies parallel below such a ray, and the pillar stands aside at x = 5.
class RaycastScene : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    GameObject* ground = nullptr;
    GameObject* wall = nullptr;
    GameObject* ball = nullptr;
    GameObject* finish = nullptr;
    GameObject* pillar = nullptr;

    void SetUp() override {
        ground = Make("ground", {0, 0, 0}, kGround);
        ground->AddComponent<MeshCollider>()->SetSharedMesh(Quad(10));
        wall = Make("wall", {0, 1, 5}, kWall);
        // Half the depth of 0.5 puts the faces at z = 4.75 and z = 5.25.
        wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.5f});
        ball = Make("ball", {0, 1, -5}, 0);
        // Spans z = -5.5 to -4.5 on the axis.
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        finish = Make("finish", {0, 1, 2}, kFinish);
        auto* f = finish->AddComponent<BoxCollider>();
        // Faces at z = 1.9 and 2.1, in front of the wall for a ray from the origin side, so
        // whether triggers count decides which of the two is hit first.
        f->SetSize({4, 2, 0.2f});
        f->SetIsTrigger(true);
        pillar = Make("pillar", {5, 1, 0}, kBike);
        auto* cap = pillar->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        // The height includes the round caps: the capsule reaches from y = 0 to y = 2, and its
        // side facing the axis is at x = 4.5.
        cap->SetHeight(2);
    }
};

struct Case {
    const char* label;
    Vector3 origin, direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    // Matters only where triggers is UseGlobal; the rows with Ignore and Collide set it to the
    // opposite to show that it is overruled.
    bool globalHitsTriggers;
    const char* expected;  // nullptr: a miss
    // Distance and normal are not read for a miss.
    float distance;
    Vector3 normal;
};

constexpr auto All = Physics::AllLayers;
constexpr auto Global = QueryTriggerInteraction::UseGlobal;
constexpr auto Ignore = QueryTriggerInteraction::Ignore;
constexpr auto Collide = QueryTriggerInteraction::Collide;
constexpr float Inf = Mathf::Infinity;

TEST_F(RaycastScene, TableOfCasts) {
    // Distances are measured from the origin to the near face. From z = 0 the wall is 5 - 0.25 =
    // 4.75 away, so a reach of 4.7 misses and 4.75 still hits, the limit being inclusive. From z =
    // -10 the ball is at -5.5, hence 4.5. A ray that starts inside a box or sphere does not hit
    // that collider: from the ball's centre at z = -5 the wall comes next, 9.75 away. The downward
    // ray uses x = -3 because at z = 2 the finish box covers x from -2 to 2.
    const Case cases[] = {
        {"down onto the road", {-3, 5, 2}, {0, -1, 0}, Inf, All, Global, true, "ground", 5, {0, 1, 0}},
        {"road seen from below is a back face", {-3, -5, 2}, {0, 1, 0}, Inf, LayerMask::Of(kGround), Global, true,
         nullptr, 0, {}},
        {"global policy hits the trigger first", {0, 1, 0}, {0, 0, 1}, Inf, All, Global, true, "finish", 1.9f, {0, 0, -1}},
        {"global policy off skips the trigger", {0, 1, 0}, {0, 0, 1}, Inf, All, Global, false, "wall", 4.75f, {0, 0, -1}},
        {"ignore skips the trigger", {0, 1, 0}, {0, 0, 1}, Inf, All, Ignore, true, "wall", 4.75f, {0, 0, -1}},
        {"collide hits it even with the global off", {0, 1, 0}, {0, 0, 1}, Inf, All, Collide, false, "finish", 1.9f,
         {0, 0, -1}},
        {"mask without the wall layer misses", {0, 1, 0}, {0, 0, 1}, 20, All & ~LayerMask::Of(kWall), Ignore, true,
         nullptr, 0, {}},
        {"mask of the wall layer only", {0, 1, 0}, {0, 0, 1}, 20, LayerMask::Of(kWall), Collide, true, "wall", 4.75f,
         {0, 0, -1}},
        {"short of the wall", {0, 1, 0}, {0, 0, 1}, 4.7f, All, Ignore, true, nullptr, 0, {}},
        {"reach exactly to the wall", {0, 1, 0}, {0, 0, 1}, 4.75f, All, Ignore, true, "wall", 4.75f, {0, 0, -1}},
        {"direction need not be unit", {0, 1, 0}, {0, 0, 10}, Inf, All, Ignore, true, "wall", 4.75f, {0, 0, -1}},
        {"closest of ball and wall", {0, 1, -10}, {0, 0, 1}, Inf, All, Ignore, true, "ball", 4.5f, {0, 0, -1}},
        {"origin inside the wall", {0, 1, 5}, {0, 0, 1}, Inf, LayerMask::Of(kWall), Global, true, nullptr, 0, {}},
        {"origin inside the ball reaches the wall", {0, 1, -5}, {0, 0, 1}, Inf, All, Ignore, true, "wall", 9.75f,
         {0, 0, -1}},
        {"capsule side", {0, 1, 0}, {1, 0, 0}, Inf, LayerMask::Of(kBike), Global, true, "pillar", 4.5f, {-1, 0, 0}},
        {"capsule cap", {5, 5, 0}, {0, -1, 0}, Inf, LayerMask::Of(kBike), Global, true, "pillar", 3, {0, 1, 0}},
        {"a direction without length hits nothing", {0, 1, 0}, {0, 0, 0}, Inf, All, Global, true, nullptr, 0, {}},
        {"negative reach hits nothing", {0, 1, 0}, {0, 0, 1}, -1, All, Global, true, nullptr, 0, {}},
        {"miss into the sky", {0, 1, 0}, {0, 1, 0}, Inf, All, Global, true, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The setting is shared by all queries, so every row sets it anew before its cast.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool struck = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // A wrong outcome ends the whole test here, since the checks below would read a hit that
        // is not there; the trace label names the row.
        ASSERT_EQ(struck, c.expected != nullptr);
        if (!c.expected) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(hit.normal == c.normal) << hit.normal.ToString();
        // The distance is in world units whatever the length of the direction: {0, 0, 10} still
        // gives 4.75. Rows with a zero direction are misses and never get this far.
        Vector3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_TRUE((hit.point - expectedPoint).magnitude() < 1e-4f) << hit.point.ToString();
    }
}

TEST_F(RaycastScene, MeshHitsReportTriangleAndTextureCoordinate) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 5, 2}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    // Here x > z, so it is the second triangle. The texture runs from 0 to 1 over 20 units: u = (2
    // + 10) / 20 = 0.6 and v = (-3 + 10) / 20 = 0.35.
    ASSERT_TRUE(Physics::Raycast({2, 5, -3}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.textureCoord.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.35f, 1e-4f);
    // A box has no triangles, so the index is -1, and it must replace the 1 left in the reused
    // hit.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(RaycastScene, BackFacesWhenAsked) {
    Physics::SetQueriesHitBackfaces(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, -5, 2}, Vector3::up(), hit, Inf, LayerMask::Of(kGround)));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    // The quad faces up, yet the reported normal points down: for a back face it is turned towards
    // the side the ray came from.
    EXPECT_TRUE(hit.normal == Vector3::down());
}

TEST_F(RaycastScene, AllAndNonAllocAreNearestFirst) {
    // Near faces lie at -5.5, 1.9 and 4.75. Collide is passed so that the finish trigger is listed
    // too.
    auto all = Physics::RaycastAll({0, 1, -10}, Vector3::forward(), Inf, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "ball");
    EXPECT_EQ(all[1].gameObject()->name(), "finish");
    EXPECT_EQ(all[2].gameObject()->name(), "wall");

    // The length of the buffer caps the count: three colliders lie on this ray, but one slot gives
    // 1, and it must hold the nearest hit rather than the first one found.
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 1, 10}, Vector3::back(), one, Inf, Physics::AllLayers,
                                       QueryTriggerInteraction::Collide),
              1);
    EXPECT_EQ(one[0].gameObject()->name(), "wall");  // nearest from this side, whatever the order of creation

    std::array<RaycastHit, 5> five;
    // With room to spare the return value is the number of slots filled. The ball was created
    // before the finish but comes after it here, so the order is by distance.
    int n = Physics::RaycastNonAlloc({0, 1, 10}, Vector3::back(), five, Inf, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(five[0].gameObject()->name(), "wall");
    EXPECT_EQ(five[1].gameObject()->name(), "finish");
    EXPECT_EQ(five[2].gameObject()->name(), "ball");
    // Coming from z = 10 the ray meets the far side of the ball at z = -4.5, so 10 + 4.5 = 14.5.
    EXPECT_NEAR(five[2].distance, 14.5f, 1e-4f);

    std::array<RaycastHit, 2> none;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 50, 0}, Vector3::up(), none), 0);
}

TEST_F(RaycastScene, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    RaycastHit hit;
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    // Made active again first, so that the miss below is due to the destruction and not to the
    // inactive state.
    wall->SetActive(true);
    Object::DestroyImmediate(wall);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    // A step must not bring the destroyed collider back.
    tw.Step();
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
}

TEST_F(RaycastScene, CollidersFollowTheirTransforms) {
    RaycastHit hit;
    wall->transform()->SetPosition({0, 1, 8});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    // The near face is at 8 - 0.25 = 7.75.
    EXPECT_NEAR(hit.distance, 7.75f, 1e-4f);
    // Turned a quarter about y the wall is 4 long in z.
    wall->transform()->SetEulerAngles({0, 90, 0});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    // Half the length of 4 now lies along z: 8 - 2 = 6.
    EXPECT_NEAR(hit.distance, 6, 1e-4f);
    // Scale applies to the box and to the mesh.
    wall->transform()->SetEulerAngles({0, 0, 0});
    wall->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, Inf, LayerMask::Of(kWall)));
    // The depth becomes 0.5 * 4 = 2, so the near face is at 8 - 1 = 7.
    EXPECT_NEAR(hit.distance, 7, 1e-4f);
    // The ground shrinks from 10 to 1 unit either side of the centre: x = -3 is now off it, while
    // the same point scaled by 0.1 is still on it.
    ground->transform()->SetLocalScale({0.1f, 1, 0.1f});
    EXPECT_FALSE(Physics::Raycast({-3, 5, 2}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
    EXPECT_TRUE(Physics::Raycast({-0.3f, 5, 0.2f}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
}

TEST_F(RaycastScene, MeshChangesAreReadAgain) {
    auto* mc = ground->GetComponent<MeshCollider>();
    Mesh* m = mc->sharedMesh();
    RaycastHit hit;
    // This cast comes before the edit, so that triangle data kept from it would show up as a wrong
    // distance in the second cast.
    ASSERT_TRUE(Physics::Raycast({-3, 5, 2}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
    for (auto& v : m->vertices) v.y = 2;
    // The vertices are written directly, so the mesh has to be told. The surface is now at y = 2
    // and the ray from y = 5 travels 3.
    m->MarkChanged();
    ASSERT_TRUE(Physics::Raycast({-3, 5, 2}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
    EXPECT_NEAR(hit.distance, 3, 1e-4f);
}

TEST(Raycast, SecondSubmeshContinuesTheTriangleNumbering) {
    engine::testing::TestWorld tw;
    auto m = std::make_shared<Mesh>("two");
    m->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {5, 0, 0}, {5, 0, 1}, {6, 0, 1}};
    m->SetSubMeshCount(2);
    m->submeshes[0] = {0, 1, 2, 0, 2, 3};
    // Indices refer to the one vertex list of the mesh. The first submesh holds triangles 0 and 1,
    // so this one is number 2 and not 0.
    m->submeshes[1] = {4, 5, 6};
    GameObject* go = GameObject::Create("road");
    go->AddComponent<MeshCollider>()->SetSharedMesh(m);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5.2f, 1, 0.6f}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 2);
}

TEST(Raycast, NothingInTheWorld) {
    engine::testing::TestWorld tw;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::down(), hit));
    std::array<RaycastHit, 1> buf;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vector3::down(), buf), 0);
}

TEST(Raycast, ColliderRaycastIgnoresLayersAndOthers) {
    engine::testing::TestWorld tw;
    GameObject* a = Make("a", {0, 0, 3}, 7);
    auto* box = a->AddComponent<BoxCollider>();
    // Stands between the ray's origin and the first box, so a query of the whole world would hit
    // it first.
    GameObject* b = Make("b", {0, 0, 1}, 0);
    b->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(box->Raycast(Ray({0, 0, -5}, Vector3::forward()), hit, 100));
    // The unit box at z = 3 has its near face at 2.5, which is 7.5 from z = -5. The reach of 7
    // below therefore falls short.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_FALSE(box->Raycast(Ray({0, 0, -5}, Vector3::forward()), hit, 7));
    Bounds bb = box->bounds();
    EXPECT_TRUE(bb.center == Vector3(0, 0, 3));
    EXPECT_TRUE(bb.size() == Vector3(1, 1, 1));
}

}  // namespace

namespace {

TEST(Raycast, LayerChangesAndDroppedMeshesAreSeenAtOnce) {
    engine::testing::TestWorld tw;
    GameObject* road = Make("road", {0, 0, 0}, kGround);
    auto* mc = road->AddComponent<MeshCollider>();
    {
        auto mesh = Quad(5);
        mc->SetSharedMesh(mesh.get());  // not owned: the mesh goes with this scope
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
        // No step follows: the next two casts must already see the old layer empty and the new one
        // filled.
        road->SetLayer(kWall);
        EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit, Inf, LayerMask::Of(kGround)));
        EXPECT_TRUE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit, Inf, LayerMask::Of(kWall)));
    }
    RaycastHit hit;
    // The collider must notice that the mesh is gone and report null, instead of keeping a pointer
    // to freed memory.
    EXPECT_EQ(mc->sharedMesh(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit));
    // Checked again after steps, which must cope with a collider that has no mesh.
    tw.Step(2);
    EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit));
}

}  // namespace

namespace {

TEST(Raycast, RaysAlongSharedTriangleEdgesHit) {
    // A bent, uneven strip like a road piece: rays straight down through points on the edges that
    // two triangles share must not fall through the seam.
    engine::testing::TestWorld tw;
    auto m = std::make_shared<Mesh>("strip");
    const int rows = 40;
    for (int i = 0; i <= rows; ++i) {
        // The spacing grows from row to row and x and y swing, so points on the seams fall on
        // uneven, rounded coordinates, where an edge test without tolerance could reject both
        // neighbours.
        float z = i * 12.37f + 0.013f * static_cast<float>(i * i);
        float x = 3.1f * std::sin(i * 0.21f);
        float y = 0.7f * std::cos(i * 0.33f);
        m->vertices.push_back({x - 6.3f, y, z});
        m->vertices.push_back({x + 6.3f, y + 0.11f, z + 0.7f});
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        // Vertices come in pairs, left then right: a and b are this row, c and d the next. Row 0
        // gives the triangles 0, 2, 3 and 0, 3, 1, both facing up and sharing the diagonal from a
        // to d.
        std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->triangles().insert(m->triangles().end(), {a, c, d, a, d, b});
    }
    m->MarkChanged();
    GameObject::Create("road")->AddComponent<MeshCollider>()->SetSharedMesh(m);
    // Misses are counted rather than asserted one by one, so a failure tells how many of the 320
    // rays fell through.
    int misses = 0;
    for (int i = 0; i < rows; ++i) {
        Vector3 a = m->vertices[static_cast<size_t>(2 * i)], d = m->vertices[static_cast<size_t>(2 * i + 3)];
        Vector3 c = m->vertices[static_cast<size_t>(2 * i + 2)];
        for (float t : {0.1f, 0.37f, 0.5f, 0.83f}) {
            // One point lies on the diagonal within the row, the other on the edge c to d, where
            // the next row begins; after the last row that edge is the open end of the strip.
            for (Vector3 p : {Vector3::Lerp(a, d, t), Vector3::Lerp(c, d, t)}) {
                RaycastHit hit;
                if (!Physics::Raycast(p + Vector3(0, 5, 0), Vector3::down(), hit, 20.0f)) ++misses;
            }
        }
    }
    EXPECT_EQ(misses, 0);
}

}  // namespace

namespace {

// Queries between physics steps see every change at once, however the collider is found.
TEST(Raycast, ChangesBetweenStepsAreSeenByTheNextRay) {
    engine::testing::TestWorld tw;
    // Many colliders, so that rays pick their candidates from a tree.
    for (int i = 0; i < 300; ++i) Make("post", {static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 100}, kWall)
                                      ->AddComponent<BoxCollider>();
    GameObject* bike = Make("bike", {0, 0, 0}, kBike);
    // The body sits on the parent and the collider on the child, so moving the bike has to carry
    // the seat's sphere along.
    bike->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* seat = GameObject::Create("seat", bike->transform());
    seat->SetLayer(kBike);
    seat->transform()->SetLocalPosition({0, 1, 0});
    seat->AddComponent<SphereCollider>()->SetRadius(0.25f);
    // Stepping once first means the changes below reach colliders that the simulation has already
    // run with.
    tw.Step();

    RaycastHit hit;
    // Writes into the outer hit, so the checks after a call read the latest cast. The mask leaves
    // out the posts.
    auto down = [&](Vector3 at) { return Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down(), hit, 10, LayerMask::Of(kBike)); };
    ASSERT_TRUE(down({0, 0, 0}));
    EXPECT_EQ(hit.collider, seat->GetComponent<SphereCollider>());
    // The top of the sphere is at 1 + 0.25 = 1.25, and the ray starts at y = 5.
    EXPECT_NEAR(hit.distance, 3.75f, 1e-4f);

    // The parent moves far, twice without a step: the child's collider follows each time.
    bike->transform()->SetPosition({40, 0, 0});
    // The old place must be empty as well; a stale copy of the collider would still be hit here.
    EXPECT_FALSE(down({0, 0, 0}));
    ASSERT_TRUE(down({40, 0, 0}));
    bike->transform()->SetPosition({41, 0, 0});
    ASSERT_TRUE(down({41, 0, 0}));
    EXPECT_NEAR(hit.point.x, 41, 1e-4f);

    // Off and on again between steps.
    seat->SetActive(false);
    EXPECT_FALSE(down({41, 0, 0}));
    seat->SetActive(true);
    EXPECT_TRUE(down({41, 0, 0}));
    seat->GetComponent<SphereCollider>()->SetRadius(1);
    ASSERT_TRUE(down({41, 0, 0}));
    // With radius 1 the top is at y = 2, so the distance is 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 3, 1e-4f);

    // Switched off, carried along over steps, then on: it is hit where it is now.
    auto* sphere = seat->GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    tw.Step();
    for (float x : {43.0f, 45.0f, 47.0f}) {
        bike->transform()->SetPosition({x, 0, 0});
        tw.Step();
        EXPECT_FALSE(down({x, 0, 0}));
    }
    sphere->SetEnabled(true);
    // x = 41 is where the sphere was last enabled, so a position remembered from then would be hit
    // here.
    EXPECT_FALSE(down({41, 0, 0}));
    ASSERT_TRUE(down({47, 0, 0}));
    EXPECT_NEAR(hit.point.x, 47, 1e-4f);
    bike->transform()->SetPosition({41, 0, 0});
    ASSERT_TRUE(down({41, 0, 0})) << "and it follows its transform again";

    // A collider added between steps is hit at once; one removed is not.
    GameObject* late = Make("late", {60, 0, 0}, kBike);
    late->AddComponent<BoxCollider>();
    EXPECT_TRUE(down({60, 0, 0}));
    // Only the component is destroyed; its object stays in the world.
    Object::DestroyImmediate(late->GetComponent<BoxCollider>());
    EXPECT_FALSE(down({60, 0, 0}));
}

TEST(Raycast, EqualDistancesKeepTheOrderTheCollidersCameIn) {
    engine::testing::TestWorld tw;
    std::vector<Collider*> made;
    // Five boxes at the same place, made in an order the tree does not keep.
    for (int i = 0; i < 5; ++i) made.push_back(Make("box " + std::to_string(i), {0, 0, 0}, kWall)->AddComponent<BoxCollider>());
    // These start at x = 10 and only add to the number of colliders; the ray at x = 0 meets just
    // the five boxes.
    for (int i = 0; i < 200; ++i) Make("far", {static_cast<float>(i) * 2 + 10, 0, 0}, kWall)->AddComponent<BoxCollider>();
    tw.Step();
    auto all = Physics::RaycastAll({0, 5, 0}, Vector3::down(), 10, LayerMask::Of(kWall));
    ASSERT_EQ(all.size(), 5u);
    // All five tops are at the same distance, so the order must come from creation. Sorting by
    // distance alone would leave ties undefined.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider, made[i]) << i;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, LayerMask::Of(kWall)));
    // The single query breaks the tie the same way and agrees with the first entry of the full
    // list.
    EXPECT_EQ(hit.collider, made[0]);
}

}  // namespace
