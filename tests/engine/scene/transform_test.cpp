/*
 * Checks how transforms turn local position, rotation and scale into world poses and back. The
 * early tests build a small hierarchy with Make, change it through the setters and compare the
 * result with values worked out by hand. The later ones compare against Composed, which rebuilds
 * the world matrix from local values and so does not depend on any stored world pose. There the
 * order of writes and reads matters: a stale pose or a missed count can show only if something was
 * read before the change.
 */
#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own TestWorld
// and can reuse short object names.
class Transforms : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    Transform* Make(const std::string& name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }
};

// The tolerance is absolute and per component. A failure is reported at these lines rather than at
// the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, EulerRoundTripIn0To360) {
    // The pitches stay within 90 degrees of zero (350 counts as -10), where a rotation has a
    // single set of angles, so the input itself can be expected back.
    Vector3 cases[] = {{10, 20, 30}, {350, 5, 270}, {0, 180, 0}, {45, 300, 120}, {80, 10, 10}};
    for (auto e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_EQ(Quaternion::Euler(back), Quaternion::Euler(e)) << e.ToString() << " -> " << back.ToString();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to read as 0, not 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectNear(back, e, 1e-2f);
    }
    // Negative angles come back with 360 added, so -10 reads as 350.
    Vector3 neg = Quaternion::Euler(-10, -20, -30).eulerAngles();
    ExpectNear(neg, {350, 340, 330}, 1e-2f);
}

TEST_F(Transforms, AxesAndHandedness) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());  // positive pitch: nose down
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // z applies first, then x, then y
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts on the vector first, which is why the
    // factors stand in the order y, x, z.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_EQ(q, manual);
    auto* t = Make("t");
    t->SetEulerAngles({0, 90, 0});
    ExpectNear(t->forward(), Vector3::right());
    ExpectNear(t->right(), Vector3::back());
    ExpectNear(t->up(), Vector3::up());
}

TEST_F(Transforms, WorldPoseThroughParents) {
    auto* p = Make("p");
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    auto* c = Make("c", p);
    c->SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
    // then moved by the parent's position to (12, 0, 0).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), Vector3::right());
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    c->SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). The yaw leaves it alone and the scale of 2
    // halves it.
    ExpectNear(c->localPosition(), {0, 2, 0});
}

TEST_F(Transforms, SetParentKeepingOrNotKeepingTheWorldPose) {
    auto* p = Make("p");
    p->SetPosition({5, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    auto* a = Make("a");
    a->SetPosition({1, 2, 3});
    // Keeping the world pose means rewriting the local one: the offset (-4, 2, 3) turned back by
    // 90 degrees gives the local position (-3, 2, -4).
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_EQ(a->rotation(), Quaternion::identity());
    auto* b = Make("b");
    b->SetPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 2, 3});
    // Here the local values are kept and the world pose changes: (1, 2, 3) turns to (3, 2, -1) and
    // lands at (8, 2, -1).
    ExpectNear(b->position(), p->TransformPoint({1, 2, 3}));
    b->SetParent(nullptr, true);
    ExpectNear(b->position(), p->TransformPoint({1, 2, 3}));
    EXPECT_EQ(b->parent(), nullptr);
    // no cycles
    p->SetParent(a);
    // a is already a child of p, so the request is refused and p stays a root.
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(Transforms, TranslateRotateLookAt) {
    auto* t = Make("t");
    t->SetEulerAngles({0, 90, 0});
    // Without a space argument the offset is taken along the transform's own axes, so 2 along z
    // becomes 2 along world x.
    t->Translate({0, 0, 2});
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    t->Rotate({0, 90, 0}, Space::Self);
    ExpectNear(t->forward(), Vector3::back());
    t->SetRotation(Quaternion::identity());
    t->SetPosition({1, 0, 0});
    // A positive turn about up carries +x to -z, the same sense as a positive yaw.
    t->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t->position(), {0, 0, -1});
    t->LookAt(Vector3(0, 0, 5));
    ExpectNear(t->forward(), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
}

TEST_F(Transforms, SiblingOrder) {
    auto* p = Make("p");
    auto* a = Make("a", p);
    auto* b = Make("b", p);
    auto* c = Make("c", p);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b here, and to c, b, a after the next move.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

}  // namespace

namespace {

// The world pose a chain of transforms composes to, computed from the local poses alone.
Matrix4x4 Composed(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? Composed(t->parent()) * m : m;
}

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), 1e-4f) << r << "," << c;
}

TEST_F(Transforms, CachedWorldPoseFollowsEveryKindOfChange) {
    Transform* root = Make("root");
    Transform* mid = Make("mid", root);
    Transform* leaf = Make("leaf", mid);
    Transform* other = Make("other");
    // The offset and the uneven scale make a move under this parent visible in both position and
    // matrix.
    other->SetLocalPosition({0, 5, 0});
    other->SetLocalScale({2, 1, 1});
    leaf->SetLocalPosition({1, 0, 0});
    mid->SetLocalPosition({0, 1, 0});
    // Read once so that everything is cached before each change.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each one starts from the hierarchy the previous one left, so their order
    // matters. leaf first joins other, mid follows it there, leaf returns under mid, and mid
    // finally becomes a root. What is checked is that world getters agree with the local values,
    // not that a reparent kept the pose.
    std::vector<Change> changes = {
        {"root moves", [&] { root->SetLocalPosition({3, 0, 0}); }},
        {"root turns", [&] { root->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root scales", [&] { root->SetLocalScale({1, 2, 3}); }},
        {"mid rotates in world space", [&] { mid->Rotate({0, 0, 30}, Space::World); }},
        {"mid moves in world space", [&] { mid->SetPosition({4, 4, 4}); }},
        {"leaf is reparented keeping its pose", [&] { leaf->SetParent(other, true); }},
        {"leaf's new parent moves", [&] { other->Translate(1, 0, 0, Space::World); }},
        {"mid goes under leaf's parent", [&] { mid->SetParent(other, false); }},
        {"leaf goes back under mid without keeping its pose", [&] { leaf->SetParent(mid, false); }},
        {"other turns under nobody", [&] { other->RotateAround({0, 0, 0}, Vector3::up(), 45); }},
        {"root is detached", [&] { mid->SetParent(nullptr, true); }},
    };
    for (const Change& c : changes) {
        // Without these reads a pose could be worked out for the first time after the change, and
        // a missing refresh would go unnoticed.
        for (Transform* t : {root, mid, leaf, other}) (void)t->position();
        c.apply();
        for (Transform* t : {root, mid, leaf, other}) {
            SCOPED_TRACE(std::string(c.what) + ": " + t->gameObject()->name());
            Matrix4x4 m = Composed(t);
            ExpectMatrixNear(t->localToWorldMatrix(), m);
            ExpectNear(t->position(), m.MultiplyPoint3x4(Vector3::zero()));
            ExpectNear(t->TransformPoint({1, 2, 3}), m.MultiplyPoint3x4({1, 2, 3}));
            ExpectNear(t->InverseTransformPoint(t->TransformPoint({1, 2, 3})), {1, 2, 3});
            ExpectMatrixNear(t->worldToLocalMatrix(), m.inverse());
            // The rotation is composed from the local rotations, not taken out of the matrix,
            // because uneven scales above a turned child put shear into the matrix.
            Quaternion q = t->localRotation();
            for (const Transform* p = t->parent(); p; p = p->parent()) q = p->localRotation() * q;
            EXPECT_EQ(t->rotation(), q);
        }
    }
}

TEST_F(Transforms, ChangeCountMovesWithTheWorldPoseOnly) {
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    Transform* grandchild = Make("grandchild", child);
    Transform* sibling = Make("sibling", root);
    // The snapshot order is root, child, grandchild, sibling, and the indexes below rely on it.
    auto counts = [&] {
        return std::vector<std::uint64_t>{root->changeCount(), child->changeCount(), grandchild->changeCount(),
                                          sibling->changeCount()};
    };
    auto before = counts();
    // Writing the same values is not a change.
    root->SetLocalPosition(root->localPosition());
    child->SetLocalRotation(child->localRotation());
    grandchild->SetLocalScale(grandchild->localScale());
    EXPECT_EQ(counts(), before);

    // A child's move is not the parent's; a parent's move is every descendant's, even when two
    // moves come before the next read.
    child->SetLocalPosition({1, 0, 0});
    auto afterChild = counts();
    EXPECT_EQ(afterChild[0], before[0]);
    EXPECT_GT(afterChild[1], before[1]);
    EXPECT_GT(afterChild[2], before[2]);
    EXPECT_EQ(afterChild[3], before[3]);
    child->SetLocalPosition({2, 0, 0});
    root->SetLocalPosition({0, 1, 0});
    auto afterRoot = counts();
    for (size_t i = 0; i < afterRoot.size(); ++i) EXPECT_GT(afterRoot[i], afterChild[i]) << i;

    // A descendant read once, then its grandparent moved twice with reads of the root only in
    // between: each move is still seen by the descendant.
    std::uint64_t seen = grandchild->changeCount();
    root->SetLocalPosition({0, 2, 0});
    (void)root->position();
    EXPECT_GT(grandchild->changeCount(), seen);
    // The baseline is taken again so that the second move has to raise the count by itself.
    seen = grandchild->changeCount();
    root->SetLocalPosition({0, 3, 0});
    (void)root->position();
    EXPECT_GT(grandchild->changeCount(), seen);

    // Reparenting is a change of the moved subtree, not of the old parent.
    std::uint64_t rootSeen = root->changeCount(), grandSeen = grandchild->changeCount();
    std::uint64_t any = Transform::sceneChangeCount();
    child->SetParent(nullptr, true);
    EXPECT_EQ(root->changeCount(), rootSeen);
    // The count rises although the reparent kept the world pose, so a higher count does not prove
    // that the pose has different numbers.
    EXPECT_GT(grandchild->changeCount(), grandSeen);
    EXPECT_GT(Transform::sceneChangeCount(), any);
}

}  // namespace
