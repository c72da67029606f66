// The catalogue's suits and helmets: every record's template builds, a suit carries its material
// on a renderer, a helmet is painted in its colour and sits on the rider's head, and a dressed rider
// wears both.
#include "content/rider/GearTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

// A path without a slash comes back whole: find_last_of then gives npos, and npos + 1 wraps to 0.
std::string LastSegment(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Alpha is left out, so two colours that differ only in opacity count as equal. A tuple also
// brings the ordering that std::set needs.
std::tuple<float, float, float> Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// One matching renderer is enough, since a helmet also has parts in other colours. Renderers
// without a material are skipped. The comparison is exact, so the paint must reach the material
// unchanged.
bool Wears(engine::GameObject* helmet, engine::Color paint) {
    for (auto* r : helmet->GetComponentsInChildren<engine::Renderer>(true))
        if (r->sharedMaterial() && Rgb(r->sharedMaterial()->color()) == Rgb(paint)) return true;
    return false;
}

TEST(GearTemplates, EverySuitRecordBuildsARendererWithItsMaterial) {
    engine::testing::TestWorld tw;
    // The capture starts before the templates are registered, so messages from registering and
    // from building are both covered by the checks at the end.
    engine::testing::LogCapture log;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    ASSERT_EQ(data->suitDatas.size(), 24u);
    // Equal colours collapse into one entry, so the set reaches the number of records only if no
    // two suits share a colour.
    std::set<std::tuple<float, float, float>> looks;
    for (const SuitData& suit : data->suitDatas) {
        SCOPED_TRACE(suit.name);
        // CreateSuit hands back a template that still has to be built, whereas CreateHelmet in the
        // next test returns a finished object.
        const engine::Template* t = data->CreateSuit(suit.ID);
        ASSERT_NE(t, nullptr);
        engine::GameObject* go = t->Build();
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), LastSegment(suit.template_));
        auto* r = go->GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->sharedMaterial(), nullptr);
        EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_Alpha"), 1);
        looks.insert(Rgb(r->sharedMaterial()->color()));
    }
    EXPECT_EQ(looks.size(), data->suitDatas.size()) << "every suit has a look of its own";
    EXPECT_FALSE(log.Contains("no suit template"));
    EXPECT_FALSE(log.Contains("no paint"));
}

TEST(GearTemplates, EveryHelmetRecordBuildsAHelmetInItsColour) {
    engine::testing::TestWorld tw;
    engine::testing::LogCapture log;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    ASSERT_EQ(data->helmetDatas.size(), 24u);
    // Collects the distinct numbers of renderers per helmet. Two or more different counts show
    // that the records don't all build the same shape.
    std::set<std::size_t> partCounts;
    for (const HelmetData& helmet : data->helmetDatas) {
        SCOPED_TRACE(helmet.name);
        engine::GameObject* go = data->CreateHelmet(helmet.ID);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), LastSegment(helmet.template_));
        // The shell is on the root: the player's rider takes a copy of that renderer's material.
        ASSERT_NE(go->GetComponent<engine::Renderer>(), nullptr);
        EXPECT_NE(go->GetComponent<content::HelmetLook>(), nullptr);
        EXPECT_TRUE(Wears(go, content::GearColor(helmet.colorName)));
        partCounts.insert(go->GetComponentsInChildren<engine::Renderer>(true).size());
    }
    EXPECT_GE(partCounts.size(), 2u) << "the models differ in shape";
    EXPECT_FALSE(log.Contains("no helmet template"));
    EXPECT_FALSE(log.Contains("no helmet shape"));
}

TEST(GearTemplates, ADressedRiderWearsTheSuitAndTheHelmet) {
    engine::testing::TestWorld tw;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    // The records are picked by position, but the rider is created from their IDs, so the test
    // doesn't assume that the two agree.
    const SuitData& suit = data->suitDatas[5];
    const HelmetData& helmet = data->helmetDatas[9];
    engine::GameObject* go = data->CreateRider(data->riderDatas[0].ID, suit.ID, helmet.ID);
    ASSERT_NE(go, nullptr);
    auto* rider = go->GetComponent<RiderController>();
    RiderModel* model = rider->modelOriginal.get();
    ASSERT_TRUE(model->helmet);
    // The helmet must hang directly under the model's mount point to move with the head.
    EXPECT_EQ(model->helmet->transform()->parent(), model->helmetPosition.get());
    EXPECT_TRUE(Wears(model->helmet.get(), content::GearColor(helmet.colorName)));
    // A second suit is built from the same record as the reference. The comparison is by colour
    // value, so the rider's suit need not share the material object.
    auto suitLook = data->CreateSuit(suit.ID)->Build()->GetComponent<engine::Renderer>()->sharedMaterial()->color();
    auto* suitPart = model->suit->GetComponent<engine::Renderer>();
    EXPECT_EQ(Rgb(suitPart->sharedMaterial()->color()), Rgb(suitLook));
    tw.Step();  // the suit dresses the rest of the body
    int dressed = 0;
    // Here the material pointers are compared, so a part counts only if it shares the suit's very
    // material and not just its colour. Each match adds 1, and at least six are needed.
    for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        dressed += r->sharedMaterial() == suitPart->sharedMaterial();
    EXPECT_GT(dressed, 5);
}

// The fade is set on the shell's material alone, and after one frame every part must show it.
// Checking the renderers' shared materials shows what each part really draws with.
TEST(GearTemplates, TheHelmetFadesWholeWithItsShell) {
    engine::testing::TestWorld tw;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    engine::GameObject* helmet = data->CreateHelmet(data->helmetDatas[4].ID);  // a racer helmet: four parts
    ASSERT_NE(helmet, nullptr);
    // The player's rider wears its own copy of the shell's material, in the fading shader.
    std::shared_ptr<engine::Material> player = helmet->GetComponent<engine::Renderer>()->material();
    player->SetShader(engine::Shader::Find("Rider/Player"));
    player->SetFloat("_Alpha", 0.25f);
    tw.Step();
    for (auto* r : helmet->GetComponentsInChildren<engine::Renderer>(true)) {
        EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_Alpha"), 0.25f) << r->gameObject()->name();
        // Alpha alone would not be enough: the parts must also take over the shell's shader.
        EXPECT_EQ(r->sharedMaterial()->shader(), player->shader()) << r->gameObject()->name();
    }
    // Going back to 1 shows that the parts keep following the shell and don't just copy it once.
    player->SetFloat("_Alpha", 1);
    tw.Step();
    for (auto* r : helmet->GetComponentsInChildren<engine::Renderer>(true))
        EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_Alpha"), 1) << r->gameObject()->name();
}

}  // namespace
