// The catalogue riders: every rider record's template builds a rider controller bound to its
// record, holding its model with the ragdoll tied back to it.
#include "content/rider/RiderTemplate.h"
#include "data/GameData.h"
#include "engine/testing/TestWorld.h"
#include "foundation/SceneObjectTool.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

namespace {

TEST(RiderCatalogTemplate, EveryRiderRecordBuildsItsRider) {
    engine::testing::TestWorld tw;
    content::RegisterRiderTemplates();
    GameData* data = GameData::instance();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->riderDatas.empty());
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
        EXPECT_GT(rider->flickeringCurve.length(), 1);
        EXPECT_FALSE(rider->play);
    }
}

}  // namespace
