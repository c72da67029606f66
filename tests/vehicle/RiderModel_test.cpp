/*
 * Checks which clip player a RiderModel reports. clipPlayer looks on subRoot at each call and
 * gives null when subRoot is unset, destroyed or has no Animation, whereas the animation field is
 * filled by Refresh from the model's own object.
 */
#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

TEST(RiderModelRecord, ItsClipPlayerIsTheOneOnSubRootAndItsDefaultsStand) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::Create("Rider");
    auto* model = go->AddComponent<RiderModel>();
    EXPECT_EQ(model->bipObjectFirstWord, "Bip");
    EXPECT_FALSE(model->update);
    EXPECT_FALSE(model->updateReplaceTemplate);
    EXPECT_EQ(model->clipPlayer(), nullptr);
    go->AddComponent<engine::Animation>();  // on the model's own object, not on subRoot
    auto* sub = engine::GameObject::Create("Sub Root", go->transform());
    model->subRoot = sub->transform();
    EXPECT_EQ(model->clipPlayer(), nullptr);
    auto* player = sub->AddComponent<engine::Animation>();
    EXPECT_EQ(model->clipPlayer(), player);
    // DestroyImmediate takes effect without a frame, so the very next call has to cope with a
    // subRoot that is gone.
    engine::Object::DestroyImmediate(sub);
    EXPECT_EQ(model->clipPlayer(), nullptr);
}

TEST(RiderModelRecord, ItsComponentCacheFindsAClipPlayerOnItsOwnObject) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::Create("Rider");
    auto* player = go->AddComponent<engine::Animation>();
    auto* model = go->AddComponent<RiderModel>();
    model->Refresh();
    EXPECT_EQ(model->animation.get(), player);
}
