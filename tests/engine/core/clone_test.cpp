/*
 * Checks what Object::Instantiate copies when it clones a tree of game objects. The tests build a
 * source tree, change values on its live components, clone it and compare the two. References that
 * point inside the tree must land on the copies, while references to outside objects keep their
 * target. The later tests cover a component type without a copy constructor and objects made from
 * registered templates, whose link to the template must survive both cloning and a new
 * registration under the same path. The fixture's world is alive for the whole of each test.
 */
#include "engine/Engine.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A configured behaviour with no copy code of its own.
class Tuned : public Behaviour {
public:
    float speed = 1.0f;
    std::string label = "default";
    std::vector<int> gears{1};
    Ref<Transform> wheel;        // inside the copied tree
    Ref<GameObject> outside;     // outside it
    Ref<Tuned> peer;             // another behaviour of the tree
    std::vector<Ref<Transform>> spokes;  // inside a container
    // Copied like the other fields, so a clone's count starts from the source's value and not from
    // zero.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// A behaviour that cannot be copied says so by deleting its copy constructor.
class Unique : public Behaviour {
public:
    // Declaring a copy constructor, even a deleted one, removes the implicit default constructor,
    // which AddComponent<Unique>() needs.
    Unique() = default;
    Unique(const Unique&) = delete;
};

class Clones : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
};

TEST_F(Clones, EveryComponentIsCopiedWithItsCurrentValues) {
    auto* root = GameObject::Create("Bike");
    auto* wheel = GameObject::Create("Wheel", root->transform());
    auto* other = GameObject::Create("Elsewhere");
    auto* t = root->AddComponent<Tuned>();
    auto* w = wheel->AddComponent<Tuned>();
    t->speed = 42.5f;
    t->label = "tuned";
    t->gears = {1, 2, 3};
    t->wheel = wheel->transform();
    t->outside = other;
    t->peer = w;
    t->spokes = {wheel->transform(), other->transform()};
    // The two behaviours point at each other. Whichever is copied first refers to one that has no
    // copy yet, so the references can be settled only once both copies exist.
    w->peer = t;
    // Switched off after it woke, so the clone has to take over the current enabled state and not
    // the default one.
    w->SetEnabled(false);
    root->SetLayer(9);
    root->SetTag("Player");

    GameObject* clone = Object::Instantiate(root);
    ASSERT_NE(clone, nullptr);
    auto* ct = clone->GetComponent<Tuned>();
    ASSERT_NE(ct, nullptr);
    EXPECT_NE(ct, t);
    EXPECT_FLOAT_EQ(ct->speed, 42.5f);
    EXPECT_EQ(ct->label, "tuned");
    EXPECT_EQ(ct->gears, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(clone->layer(), 9);
    EXPECT_EQ(clone->tag(), "Player");
    EXPECT_EQ(ct->awakes, 2);  // the source's count, copied, and the clone's own Awake
    EXPECT_TRUE(ct->awoken());

    // References into the tree point at the copies; the rest still point where they did.
    Transform* cw = clone->transform()->Find("Wheel");
    ASSERT_NE(cw, nullptr);
    // Compared by address: a reference still naming the source's wheel would hold equal values but
    // fail here.
    EXPECT_EQ(ct->wheel.get(), cw);
    EXPECT_EQ(ct->outside.get(), other);
    auto* cwt = cw->gameObject()->GetComponent<Tuned>();
    ASSERT_NE(cwt, nullptr);
    EXPECT_EQ(ct->peer.get(), cwt);
    EXPECT_EQ(cwt->peer.get(), ct);
    ASSERT_EQ(ct->spokes.size(), 2u);
    EXPECT_EQ(ct->spokes[0].get(), cw);
    EXPECT_EQ(ct->spokes[1].get(), other->transform());
    EXPECT_FALSE(cwt->enabled());

    // The copies are separate objects: the source going takes nothing of the clone along.
    Object::DestroyImmediate(root);
    EXPECT_TRUE(ct->alive());
    EXPECT_EQ(ct->wheel.get(), cw);
    EXPECT_EQ(ct->peer.get(), cwt);
}

TEST_F(Clones, ALevelOfDetailGroupPointsAtTheClonedRenderers) {
    auto* root = GameObject::Create("Tree");
    auto* leaves = GameObject::Create("Leaves", root->transform());
    leaves->AddComponent<MeshFilter>();
    auto* look = leaves->AddComponent<MeshRenderer>();
    auto* group = root->AddComponent<LODGroup>();
    // The group holds its renderer inside a nested list of LOD entries, so remapping has to reach
    // deeper than the component's direct fields.
    group->SetLODs({LOD{0.5f, {look}}});
    group->size = 4;
    GameObject* clone = Object::Instantiate(root);
    auto* cg = clone->GetComponent<LODGroup>();
    ASSERT_NE(cg, nullptr);
    ASSERT_EQ(cg->lodCount(), 1);
    auto* clonedLook = clone->transform()->Find("Leaves")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(clonedLook, nullptr);
    EXPECT_TRUE(cg->Contains(clonedLook));
    EXPECT_FALSE(cg->Contains(look));
    EXPECT_FLOAT_EQ(cg->size, 4);
    // The source's group and the clone's. A copied group must enter the global list just as an
    // added one does.
    EXPECT_EQ(LODGroup::all().size(), 2u);
}

TEST_F(Clones, AnUncopyableComponentIsLeftOutAndLogged) {
    auto* root = GameObject::Create("Box");
    root->AddComponent<Unique>();
    root->AddComponent<Tuned>()->speed = 3;
    // Must exist before Instantiate, because the message is logged during the clone. Tuned sits on
    // the same object to show that one refused component does not stop the rest.
    engine::testing::LogCapture log;
    GameObject* clone = Object::Instantiate(root);
    EXPECT_EQ(clone->GetComponent<Unique>(), nullptr);
    ASSERT_NE(clone->GetComponent<Tuned>(), nullptr);
    EXPECT_FLOAT_EQ(clone->GetComponent<Tuned>()->speed, 3);
    EXPECT_TRUE(log.Contains("cannot be copied"));
}

TEST_F(Clones, AnInstanceOfATemplateClonesWithItsChangedValues) {
    Resources::RegisterTemplate("Prefab/Test/Tuned", [] {
        auto* g = GameObject::Create("Tuned");
        g->AddComponent<Tuned>();
        return g;
    });
    GameObject* a = Object::Instantiate(Resources::LoadTemplate("Prefab/Test/Tuned"));
    a->GetComponent<Tuned>()->speed = 7;
    GameObject* b = Object::Instantiate(a);
    EXPECT_FLOAT_EQ(b->GetComponent<Tuned>()->speed, 7);
    // The clone of an instance counts as coming from the same template, although it was copied
    // from the changed object and not built by the factory.
    EXPECT_EQ(b->sourceTemplate(), a->sourceTemplate());
}

TEST_F(Clones, ReRegisteringATemplateKeepsTheOldOneForItsInstances) {
    Resources::RegisterTemplate("Prefab/Test/Swap", [] { return GameObject::Create("Old"); });
    GameObject* old = Object::Instantiate(Resources::LoadTemplate("Prefab/Test/Swap"));
    const Template* first = old->sourceTemplate();
    Resources::RegisterTemplate("Prefab/Test/Swap", [] { return GameObject::Create("New"); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path(), "Prefab/Test/Swap");  // read after the swap: must still be alive
    GameObject* clone = Object::Instantiate(old);
    ASSERT_NE(clone, nullptr);
    // Cloning a live object appends "(Clone)" to its name. Instantiating a template does not, as
    // the last check's plain "New" shows.
    EXPECT_EQ(clone->name(), "Old(Clone)");
    EXPECT_EQ(clone->sourceTemplate(), first);
    EXPECT_EQ(Object::Instantiate(Resources::LoadTemplate("Prefab/Test/Swap"))->name(), "New");
}

}  // namespace
