// Decals: the chosen slot's material lands in the places it names, ids are clamped, and a bike
// without slots is left as it is.
#include "BikeRig.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "vehicle/MotorbikeCustomizer.h"

#include <gtest/gtest.h>

namespace {

// Checks how a decal choice reaches the renderers of a bike. The fixture builds a Street300 in its
// own test world and stops a test early if the bike has no customizer or not six decals. The tests
// choose with SetDecal and then read the shared materials back from the renderers. Two of them
// edit decalHolders first, to try a missing material slot and an empty list.
class Customizer : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    MotorbikeCustomizer* customizer = nullptr;
    void SetUp() override {
        MotorbikeController* bike = bikerig::MakeBike("Street300");
        customizer = bike->GetComponentInChildren<MotorbikeCustomizer>(true);
        ASSERT_NE(customizer, nullptr);
        ASSERT_EQ(customizer->DecalCount(), 6);
    }
    // The decal each named place wears, -1 for a material of no decal.
    int Worn(size_t place) const {
        // Places are read from the first holder, whichever decal is worn, so the other holders
        // serve here just to turn the material found back into an id.
        const auto& first = customizer->DecalHolders()[0].meshRenderers[place];
        const auto material = first.mr->sharedMaterials()[static_cast<size_t>(first.matId)];
        for (int id = 0; id < customizer->DecalCount(); ++id)
            if (customizer->DecalHolders()[static_cast<size_t>(id)].material == material) return id;
        return -1;
    }
};

TEST_F(Customizer, TheDecalLandsOnItsSlotsAndIdsAreClamped) {
    // Six decals make 0 to 5 the valid ids, so -1 gives 0, while 6 and 99 give 5. The repeated 3
    // checks that choosing the worn decal again changes nothing.
    struct Case {
        int id, worn;
    } cases[] = {{1, 1}, {2, 2}, {-1, 0}, {5, 5}, {6, 5}, {99, 5}, {0, 0}, {3, 3}, {3, 3}};
    for (const Case& c : cases) {
        customizer->SetDecal(c.id);
        for (size_t place = 0; place < customizer->DecalHolders()[0].meshRenderers.size(); ++place)
            EXPECT_EQ(Worn(place), c.worn) << "decal " << c.id << " place " << place;
    }
}

TEST_F(Customizer, OnlyTheNamedSlotIsReplaced) {
    auto* renderer = engine::GameObject::Create("Two Slots")->AddComponent<engine::MeshRenderer>();
    auto keep = std::make_shared<engine::Material>(nullptr, "Keep");
    auto old = std::make_shared<engine::Material>(nullptr, "Old");
    renderer->SetSharedMaterials({keep, old});
    MotorbikeCustomizer::RenderPair pair;
    pair.material = std::make_shared<engine::Material>(nullptr, "Decal");
    pair.meshRenderers.push_back({renderer, 1});
    pair.meshRenderers.push_back({renderer, 5});  // no such slot: left alone, logged
    // With one holder left, 0 is the sole valid id.
    customizer->decalHolders = {pair};
    engine::testing::LogCapture log;
    customizer->SetDecal(0);
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0], keep);
    EXPECT_EQ(renderer->sharedMaterials()[1], pair.material);
    EXPECT_TRUE(log.Contains("no material slot 5"));
}

TEST_F(Customizer, ABikeWithoutDecalSlotsIsLeftAsItIs) {
    const auto& place = customizer->DecalHolders()[0].meshRenderers[0];
    engine::MeshRenderer* renderer = place.mr.get();
    // The renderer pointer and this copy of its materials are taken before the holders are
    // cleared, because the place reference does not outlive them.
    const auto before = renderer->sharedMaterials();
    customizer->decalHolders.clear();
    engine::testing::LogCapture log;
    customizer->SetDecal(0);
    customizer->SetDecal(-1);
    EXPECT_EQ(renderer->sharedMaterials(), before);
    // The call with -1 is logged as well, so an empty list gives one message per call.
    EXPECT_EQ(log.Count("has no decal slots"), 2);
}

}  // namespace
