/*
 * Checks the scene helpers against a small world: pose offsets, single-axis transform edits,
 * cloning, path lookup, asset paths and a loaded-once asset. The fixture keeps one world alive,
 * loads an empty scene and registers a nested bike template that the cloning and lookup tests
 * share. Tests build objects by code, call a static helper or an added component, then read the
 * result back from the transform or the scene. Destruction and scene loads follow the engine's
 * order, so some checks hold before a step and others after it.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"
#include "foundation/AssetTool.h"
#include "foundation/HierarchyOrganizer.h"
#include "foundation/SceneObjectFinder.h"
#include "foundation/SceneObjectTool.h"
#include "foundation/TransformHelper.h"
#include "foundation/TransformTool.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Empty component that marks one object, so typed lookups have something to find or to miss.
class Wheel : public Behaviour {};

// Fixture whose world is a member, so it is built before SetUp registers scenes and templates and
// lives until the test's own body is done.
class SceneTools : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::LoadScene("A");
        // The wheel sits two levels down, at Body/Wheel. Lookups that stop at the root or at Body
        // must therefore miss it.
        Resources::RegisterTemplate("Prefabs/Bike", [] {
            auto* bike = GameObject::Create("Bike");
            auto* body = GameObject::Create("Body", bike->transform());
            GameObject::Create("Wheel", body->transform())->AddComponent<Wheel>();
            return bike;
        });
    }
    engine::testing::TestWorld tw;
};

// Compares axis by axis within 1e-4, since rotated vectors and Euler angles read back carry float
// rounding.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// ---------------------------------------------------------------- TransformHelper

TEST_F(SceneTools, FixedOffsetsStartFromTheRestPose) {
    auto* go = GameObject::Create("Fork");
    // The pose is set before the component is added, because the checks below expect this pose as
    // the rest pose.
    go->transform()->SetLocalPosition(Vector3(1, 2, 3));
    go->transform()->SetLocalEulerAngles(Vector3(0, 30, 0));
    auto* h = go->AddComponent<TransformHelper>();
    h->PositionFixed(1, 0, 0);
    // The same offset twice still gives x = 1 + 1 = 2, not 3: each call starts from the rest
    // position instead of adding to the last result.
    h->PositionFixed(1, 0, 0);
    ExpectNear(go->transform()->localPosition(), Vector3(2, 2, 3));
    h->RotateFixed(10, 0, 0);
    // A zero offset undoes the 10-degree pitch and lands back on the 30-degree yaw.
    h->RotateFixed(0, 0, 0);
    EXPECT_TRUE(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 30, 0)) < 0.01f);
    // TranslateFixed moves along the part's own axes: yawed 30 degrees, its forward is not world z.
    h->TranslateFixed(0, 0, 2);
    // The earlier x offset is gone too. The move is (2 sin 30, 0, 2 cos 30), about (1, 0, 1.73),
    // so the part ends near (2, 2, 4.73).
    ExpectNear(go->transform()->localPosition(), Vector3(1, 2, 3) + Quaternion::Euler(0, 30, 0) * Vector3(0, 0, 2));
}

// Passing a rotation must not overwrite the stored rest rotation, so the call without an argument
// still goes back to identity.
TEST_F(SceneTools, DefaultRotationWithAnArgumentKeepsTheRestRotation) {
    auto* h = GameObject::Create("Bar")->AddComponent<TransformHelper>();
    h->DefaultRotation(Quaternion::Euler(0, 0, 45));
    EXPECT_TRUE(Quaternion::Angle(h->defaultRotation(), Quaternion::identity()) < 0.01f);
    h->DefaultRotation();
    EXPECT_TRUE(Quaternion::Angle(h->transform()->localRotation(), Quaternion::identity()) < 0.01f);
}

TEST_F(SceneTools, MemoryBecomesTheRestPose) {
    auto* go = GameObject::Create("Arm");
    auto* h = go->AddComponent<TransformHelper>();
    go->transform()->SetLocalPosition(Vector3(0, 1, 0));
    go->transform()->SetLocalEulerAngles(Vector3(20, 0, 0));
    // Memory records the current pose, (0, 1, 0) with a 20-degree pitch. The move to (5, 5, 5)
    // afterwards must not leak into it.
    h->Memory();
    go->transform()->SetLocalPosition(Vector3(5, 5, 5));
    // These two calls copy the remembered pose into the rest pose; they are not relied on to move
    // the object. The next offset shows it: (0, 1, 0) plus one along z is (0, 1, 1), not (5, 5,
    // 6).
    h->SetMemoryToDefaultPosition();
    h->SetMemoryToDefaultRotation();
    h->PositionFixed(0, 0, 1);
    ExpectNear(go->transform()->localPosition(), Vector3(0, 1, 1));
    h->DefaultRotation();
    EXPECT_NEAR(go->transform()->localEulerAngles().x, 20.0f, 1e-3f);
    // The new rest position is applied by the DefaultPosition call that follows.
    h->SetDefaultPosition(Vector3(9, 0, 0));
    h->DefaultPosition();
    ExpectNear(go->transform()->localPosition(), Vector3(9, 0, 0));
}

TEST_F(SceneTools, TransformPRSReadsAndWritesTheLocalPose) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition(Vector3(1, 2, 3));
    a->transform()->SetLocalEulerAngles(Vector3(10, 20, 30));
    a->transform()->SetLocalScale(Vector3(2, 2, 2));
    // The constructor reads the local pose from one transform and Set writes it to another, so the
    // struct carries a pose between objects.
    TransformPRS prs(a->transform());
    auto* b = GameObject::Create("b");
    prs.Set(b->transform());
    ExpectNear(b->transform()->localPosition(), Vector3(1, 2, 3));
    ExpectNear(b->transform()->localEulerAngles(), Vector3(10, 20, 30));
    ExpectNear(b->transform()->localScale(), Vector3(2, 2, 2));
    // A default pose has scale one, so applying it does not shrink an object to nothing.
    TransformPRS fresh;
    ExpectNear(fresh.scale, Vector3(1, 1, 1));
}

// ---------------------------------------------------------------- TransformTool

TEST_F(SceneTools, SingleAxisSettersKeepTheOtherAxes) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetLocalPosition(Vector3(1, 2, 3));
    // Two arguments set x and y; z stays 3. The scale calls below work the same way, leaving z at
    // its initial 1.
    TransformTool::LocalPosition(t, 7, 8);
    ExpectNear(t->localPosition(), Vector3(7, 8, 3));
    TransformTool::LocalPositionY(t, -1);
    ExpectNear(t->localPosition(), Vector3(7, -1, 3));
    TransformTool::LocalScale(t, 2, 3);
    ExpectNear(t->localScale(), Vector3(2, 3, 1));
    TransformTool::LocalScaleZ(t, 4);
    ExpectNear(t->localScale(), Vector3(2, 3, 4));
    // Yaw is set first and pitch second, so the second call has to keep the 90 degrees already
    // there.
    TransformTool::LocalEulerAnglesY(t, 90);
    TransformTool::LocalEulerAnglesX(t, 10);
    ExpectNear(t->localEulerAngles(), Vector3(10, 90, 0));
    t->SetLocalPosition(Vector3::zero());
    TransformTool::TranslateZ(t, 1);  // yawed 90: own forward is world right
    // The 10-degree pitch tilts the step off the horizontal, leaving about 0.985 of it along world
    // x. The expected value is therefore computed from the rotation instead of written as (1, 0,
    // 0).
    ExpectNear(t->localPosition(), Quaternion::Euler(10, 90, 0) * Vector3(0, 0, 1));
}

// The first transform takes x and y from the second and keeps its own depth of 5, ignoring the 9.
TEST_F(SceneTools, PositionXYKeepsTheOwnZ) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetPosition(Vector3(0, 0, 5));
    b->SetPosition(Vector3(1, 2, 9));
    TransformTool::PositionXY(a, b);
    ExpectNear(a->position(), Vector3(1, 2, 5));
}

TEST_F(SceneTools, SignedAngles) {
    // The third vector is the axis that gives the sign: forward to right about up is +90, and
    // swapping the first two vectors turns it into -90.
    EXPECT_NEAR(TransformTool::AngleSigned(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(TransformTool::AngleSigned(Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)), -90.0f, 1e-3f);
    EXPECT_NEAR(TransformTool::AngleSigned(Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)), 0.0f, 1e-3f);
    Transform* needle = GameObject::Create("needle")->transform();
    Transform* target = GameObject::Create("target")->transform();
    target->SetPosition(Vector3(-1, 0, 0));  // up to the left is +90 about z
    EXPECT_NEAR(TransformTool::AngleSigned(needle, target), 90.0f, 1e-3f);
}

TEST_F(SceneTools, FindsDescendantsByRelativePath) {
    GameObject* bike = SceneObjectTool::InstantiateResources("Prefabs/Bike", false);
    EXPECT_NE(TransformTool::Find<Wheel>(bike->transform(), "Body/Wheel"), nullptr);
    // The component must be on the object the path names. Body itself has no wheel, although its
    // child does.
    EXPECT_EQ(TransformTool::FindChild<Wheel>(bike->transform(), "Body"), nullptr);
    EXPECT_EQ(TransformTool::Find<Wheel>(bike->transform(), "Body/Nope"), nullptr);
    // Without a parent argument the name is looked up in the scene. This works because the bike
    // was made with its exact name.
    EXPECT_EQ(TransformTool::Find("Bike"), bike);
    auto* probe = GameObject::Create("probe");
    EXPECT_EQ(ComponentTool::AddComponent<Wheel>(probe->transform())->gameObject(), probe);
}

// ---------------------------------------------------------------- SceneObjectTool

TEST_F(SceneTools, ClonesKeepTheExactNameWithoutCloneNaming) {
    // The second argument chooses the naming: false keeps the source's name, while the default
    // adds "(Clone)".
    GameObject* exact = SceneObjectTool::InstantiateResources("Prefabs/Bike", false);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->name(), "Bike");
    GameObject* named = SceneObjectTool::InstantiateResources("Prefabs/Bike");
    EXPECT_EQ(named->name(), "Bike(Clone)");
    GameObject* copy = SceneObjectTool::Instantiate(exact, false);
    EXPECT_EQ(copy->name(), "Bike");
    EXPECT_NE(copy, exact);
    EXPECT_EQ(SceneObjectTool::Instantiate(exact)->name(), "Bike(Clone)");
    Wheel* w = SceneObjectTool::InstantiateResources<Wheel>("Prefabs/Bike", false);
    EXPECT_EQ(w, nullptr);  // the root holds no wheel
    // Both exact and copy are now called Bike, and the lookup returns the one made first.
    EXPECT_EQ(SceneObjectTool::Find<Transform>("Bike"), exact->transform());
}

// A failed load returns null and leaves the root count unchanged, so no empty object stays behind
// in the scene.
TEST_F(SceneTools, MissingTemplateMakesNothing) {
    int before = SceneManager::GetActiveScene().rootCount();
    EXPECT_EQ(SceneObjectTool::InstantiateResources("Prefabs/None", false), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), before);
}

TEST_F(SceneTools, DestroyAndKeep) {
    auto* later = GameObject::Create("later");
    auto* now = GameObject::Create("now");
    auto* kept = GameObject::Create("kept");
    SceneObjectTool::Destroy(later);
    SceneObjectTool::DestroyImmediate(now);
    SceneObjectTool::KeepAcrossScenes(kept);
    // Destroy is deferred: the object is still alive here and goes during the next step, whereas
    // DestroyImmediate removes its object from lookup at once.
    EXPECT_TRUE(later->alive());
    EXPECT_EQ(SceneObjectTool::Find("now"), nullptr);
    tw.Step();
    EXPECT_EQ(SceneObjectTool::Find("later"), nullptr);
    // Loading a scene drops the objects of the old one, so finding the same pointer afterwards
    // proves the object was moved out of it.
    SceneManager::LoadScene("A");
    EXPECT_EQ(SceneObjectTool::Find("kept"), kept);
    EXPECT_TRUE(SceneObjectTool::IsKeptAcrossScenes(kept));
}

// ---------------------------------------------------------------- SceneObjectFinder

TEST_F(SceneTools, FinderIndexesByExactPathIncludingInactiveDescendants) {
    GameObject* bike = SceneObjectTool::InstantiateResources("Prefabs/Bike", false);
    // Body is inactive under an active root and is still indexed with its wheel. Hidden is an
    // inactive root, so neither it nor its child is indexed.
    bike->transform()->Find("Body")->gameObject()->SetActive(false);
    auto* hidden = GameObject::Create("Hidden");
    GameObject::Create("Inside", hidden->transform());
    hidden->SetActive(false);
    SceneObjectFinder finder;
    finder.Update();
    EXPECT_EQ(finder.Find("Bike"), bike);
    EXPECT_NE(finder.Find<Wheel>("Bike/Body/Wheel"), nullptr);
    // Paths match by case as well as by spelling.
    EXPECT_EQ(finder.Find("bike/body/wheel"), nullptr);
    EXPECT_EQ(finder.Find("Hidden"), nullptr);
    EXPECT_EQ(finder.Find("Hidden/Inside"), nullptr);
    EXPECT_EQ(SceneObjectFinder::GetPath(bike->transform()->Find("Body/Wheel")), "Bike/Body/Wheel");
    finder.Remove("Bike");
    EXPECT_EQ(finder.Find("Bike"), nullptr);
}

TEST_F(SceneTools, FinderIsASnapshotAndFirstOfTwoPathsWins) {
    GameObject* first = SceneObjectTool::InstantiateResources("Prefabs/Bike", false);
    GameObject* second = SceneObjectTool::InstantiateResources("Prefabs/Bike", false);
    SceneObjectFinder finder;
    finder.Update();
    EXPECT_EQ(finder.Find("Bike"), first);
    // Objects made after Update stay unknown until the next Update.
    GameObject::Create("Late");
    EXPECT_EQ(finder.Find("Late"), nullptr);
    Object::DestroyImmediate(first);
    // The entry does not fall back to the second bike, which has the same path but was not
    // recorded.
    EXPECT_EQ(finder.Find("Bike"), nullptr);  // the first entry's object is gone
    // Update rebuilds the index and returns the finder, so a lookup can be chained to it.
    EXPECT_EQ(finder.Update().Find("Bike"), second);
    EXPECT_EQ(SceneObjectFinder::FindAll<Wheel>().size(), 1u);
}

// ---------------------------------------------------------------- AssetTool

TEST_F(SceneTools, AssetPaths) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Leading slashes go, runs of slashes become one and a trailing slash is added, except that an
    // empty path stays empty instead of turning into a root slash.
    for (Case c : {Case{"/a//b", "a/b/"}, Case{"", ""}, Case{"x", "x/"}, Case{"a/", "a/"}, Case{"a///b", "a/b/"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(AssetTool::CorrectPath(c.in), c.out);
    }
    EXPECT_EQ(AssetTool::GetPath("x", "f.png"), "Assets/x/f.png");
    EXPECT_EQ(AssetTool::GetPath(), "Assets/");
    Application::SetDataPath("/game/assets");
    // The root is the parent of the data path, with a trailing slash. The full path then appends
    // its own "Assets/", so the data folder's lower-case name does not appear in it.
    EXPECT_EQ(AssetTool::rootFullPath(), "/game/");
    EXPECT_EQ(AssetTool::GetPath("x", "f.png", true), "/game/Assets/x/f.png");
    EXPECT_EQ(AssetTool::Instantiate("x", "f"), nullptr);
}

TEST_F(SceneTools, HierarchyOrganizerIsLoadedOnceAndNullWhenMissing) {
    // This access must come before the asset is registered, because its empty result is what the
    // last check relies on.
    EXPECT_EQ(HierarchyOrganizer::instance(), nullptr);
    auto asset = std::make_unique<HierarchyOrganizer>();
    // The bare number 3 is not an item and is skipped, so three entries give two items. A missing
    // separator key reads as false.
    asset->Deserialize(Json::parse(R"({"items": [{"name": "Managers", "separator": true}, {"name": "Track"}, 3]})"));
    ASSERT_EQ(asset->items.size(), 2u);
    EXPECT_TRUE(asset->items[0].separator);
    EXPECT_EQ(asset->items[1].name, "Track");
    EXPECT_FALSE(asset->items[1].separator);
    Resources::RegisterAsset(HierarchyOrganizer::ASSET_PATH, std::move(asset));
    // the first access found nothing, and the asset is looked up only once
    EXPECT_EQ(HierarchyOrganizer::instance(), nullptr);
}

}  // namespace
