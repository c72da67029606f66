// The catalogue riders: every rider record's template builds a rider controller bound to its
// record, holding its model with the ragdoll tied back to it.
#include "content/rider/RiderTemplate.h"
#include "data/GameData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

namespace {

// Walks the whole catalogue instead of one sample, so a new record without a working template
// fails here, with its name in the trace.
TEST(RiderCatalogTemplate, EveryRiderRecordBuildsItsRider) {
    engine::testing::TestWorld tw;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->riderDatas.empty());
    // Taken by reference because the rider must point at the catalogue's own record; the address
    // of a copy would never match.
    for (RiderData& record : data->riderDatas) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(record.template_, "Prefab/Rider/" + record.name);
        auto* rider = SceneObjectTool::InstantiateResources<RiderController>(record.template_, false);
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->gameObject()->name(), record.name);
        EXPECT_EQ(rider->data, &record);
        ASSERT_TRUE(rider->modelOriginal);
        EXPECT_TRUE(rider->modelOriginal->transform()->IsChildOf(rider->transform()));
        EXPECT_EQ(rider->modelOriginal->bip.bips.size(), 31u);
        ASSERT_TRUE(rider->modelOriginal->ragdoll);
        EXPECT_EQ(rider->modelOriginal->ragdoll->rider.get(), rider);
        EXPECT_EQ(rider->modelOriginal->ragdoll->bodies.size(), 11u);
        ASSERT_TRUE(rider->shawdow);
        EXPECT_FALSE(rider->shawdow->activeSelf());
        // A curve needs at least two keys to change over time, and a flicker that stays constant
        // would not be seen.
        EXPECT_GT(rider->flickeringCurve.length(), 1);
        EXPECT_FALSE(rider->play);
    }
}

}  // namespace

namespace {

// Follows both pieces of gear onto a built rider: the suit arrives as a material that spreads over
// the body, the helmet as an object that is hung on the head's anchor.
TEST(RiderCatalogTemplate, SuitAndHelmetGoOntoTheRiderModel) {
    engine::testing::TestWorld tw;
    content::RegisterRiderTemplates();
    auto suitLook = std::make_shared<engine::Material>(nullptr, "Test Suit");
    // The factory holds a share of the material, so it stays alive for as long as the template
    // does, and the test can recognise it later by its pointer.
    engine::Resources::RegisterTemplate("Prefab/Suit/Test Only", [suitLook] {
        auto* go = engine::GameObject::Create("Test Suit");
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(suitLook);
        return go;
    });
    auto* rider = SceneObjectTool::InstantiateResources<RiderController>("Prefab/Rider/RiderLeo", false);
    ASSERT_NE(rider, nullptr);
    GameData::SetSuitToRider(rider->gameObject(), engine::Resources::LoadTemplate("Prefab/Suit/Test Only"));
    // The suit part itself must carry the new material at once, before any step has run.
    auto* suitPart = rider->modelOriginal->suit->GetComponent<engine::Renderer>();
    EXPECT_EQ(suitPart->sharedMaterial(), suitLook);
    tw.Step();  // the suit dresses the rest of the body
    int dressed = 0;
    for (auto* r : rider->modelOriginal->GetComponentsInChildren<engine::MeshRenderer>(true))
        dressed += r->sharedMaterial() == suitLook;
    // More than five matches prove that the material went beyond the suit part, which alone would
    // count as one.
    EXPECT_GT(dressed, 5);

    auto* helmet = engine::GameObject::Create("Helmet");
    // The helmet starts far off and at double size, so the zero position and unit scale expected
    // below can only come from being put on the rider.
    helmet->transform()->SetPosition(engine::Vector3(4, 5, 6));
    helmet->transform()->SetLocalScale(engine::Vector3(2, 2, 2));
    GameData::SetHelmetToRider(rider->gameObject(), helmet);
    // The same object is expected here, not a copy, so the rider wears the very helmet that was
    // passed in.
    EXPECT_EQ(rider->modelOriginal->helmet.get(), helmet);
    EXPECT_EQ(helmet->transform()->parent(), rider->modelOriginal->helmetPosition.get());
    EXPECT_TRUE(helmet->transform()->localPosition() == engine::Vector3::zero());
    EXPECT_TRUE(helmet->transform()->localScale() == engine::Vector3::one());
}

}  // namespace
