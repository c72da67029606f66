#include "engine/Engine.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Transforms : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    Transform* Make(const std::string& name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, EulerRoundTripIn0To360) {
    Vector3 cases[] = {{10, 20, 30}, {350, 5, 270}, {0, 180, 0}, {45, 300, 120}, {80, 10, 10}};
    for (auto e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_EQ(Quaternion::Euler(back), Quaternion::Euler(e)) << e.ToString() << " -> " << back.ToString();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectNear(back, e, 1e-2f);
    }
    Vector3 neg = Quaternion::Euler(-10, -20, -30).eulerAngles();
    ExpectNear(neg, {350, 340, 330}, 1e-2f);
}

TEST_F(Transforms, AxesAndHandedness) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());  // positive pitch: nose down
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // z applies first, then x, then y
    Quaternion q = Quaternion::Euler(30, 40, 50);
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
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), Vector3::right());
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    c->SetPosition({10, 4, 0});
    ExpectNear(c->localPosition(), {0, 2, 0});
}

TEST_F(Transforms, SetParentKeepingOrNotKeepingTheWorldPose) {
    auto* p = Make("p");
    p->SetPosition({5, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    auto* a = Make("a");
    a->SetPosition({1, 2, 3});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_EQ(a->rotation(), Quaternion::identity());
    auto* b = Make("b");
    b->SetPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 2, 3});
    ExpectNear(b->position(), p->TransformPoint({1, 2, 3}));
    b->SetParent(nullptr, true);
    ExpectNear(b->position(), p->TransformPoint({1, 2, 3}));
    EXPECT_EQ(b->parent(), nullptr);
    // no cycles
    p->SetParent(a);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(Transforms, TranslateRotateLookAt) {
    auto* t = Make("t");
    t->SetEulerAngles({0, 90, 0});
    t->Translate({0, 0, 2});
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    t->Rotate({0, 90, 0}, Space::Self);
    ExpectNear(t->forward(), Vector3::back());
    t->SetRotation(Quaternion::identity());
    t->SetPosition({1, 0, 0});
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
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

}  // namespace
