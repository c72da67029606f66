// How a race looks after its set-up: the bikes' levels of detail and the lens flare measured from
// the race camera, the far level of a bike with fewer parts shown by distance, and the flare kept
// towards the sun from the camera.
#include "support/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "race/DistanceLOD.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/LensFlareHelper.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

namespace {

// The level-of-detail component sits on the bike's model object, not on its controller.
DistanceLOD* LodOf(MotorbikeController* bike) { return bike->model->GetComponent<DistanceLOD>(); }

// Counts the renderers of one level that are switched on. A null entry counts as off, so a level
// with one could not match its full renderers.size() in the test below.
int Enabled(const DistanceLOD::Data& level) {
    int n = 0;
    for (const auto& r : level.renderers) n += r && r->enabled();
    return n;
}

TEST(RaceLook, TheSetUpAimsDetailAndFlareAtTheRaceCamera) {
    racefixture::Options o;
    o.racers = 3;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    ASSERT_TRUE(InGameCameraEffect::instance);
    engine::Transform* rig = InGameCameraEffect::instance->transform();
    // The target is static, so this one check covers the levels of detail of all the bikes.
    EXPECT_EQ(DistanceLOD::target.get(), rig);
    InGameManager* m = race.manager();
    ASSERT_TRUE(m->lensFlare);
    auto* helper = m->lensFlare->GetComponent<LensFlareHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->target.get(), rig);
    ASSERT_NE(m->lensFlare->GetComponent<engine::LensFlare>(), nullptr);

    race.StartSignal();
    race.world().StepSeconds(2);
    // The flare rides with the camera, on the line towards the sun.
    const engine::Vector3 toward = (m->lensFlare->transform()->position() - rig->position()).normalized();
    // The light's forward runs along its rays, away from the sun, so the sun lies the opposite
    // way.
    const engine::Vector3 sun = -m->light->transform()->forward();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them.
    // Above 0.999 means less than about 2.6 degrees apart.
    EXPECT_GT(engine::Vector3::Dot(toward, sun), 0.999f);
}

TEST(RaceLook, BikesShowTheirFarDetailByDistance) {
    racefixture::Options o;
    o.racers = 8;
    o.seed = 5;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    InGameManager* m = race.manager();
    for (const auto& link : m->allLinks) {
        DistanceLOD* lod = LodOf(link->motorbike.get());
        ASSERT_NE(lod, nullptr);
        ASSERT_EQ(lod->datas.size(), 2u);
        // Multiplying instead of dividing keeps this in whole numbers: the far level must have
        // less than a quarter of the near one's parts. With 40 near parts, 9 far ones pass (36 <
        // 40) and 10 do not.
        EXPECT_LT(lod->datas[1].renderers.size() * 4, lod->datas[0].renderers.size()) << "the far level has fewer parts";
    }
    race.StartSignal();
    bool farSeen = false;
    for (int frame = 0; frame < 60 * 40 && !farSeen; ++frame) {
        race.world().Step();
        if (frame % 30 != 0) continue;
        for (const auto& link : m->allLinks) {
            DistanceLOD* lod = LodOf(link->motorbike.get());
            // The expected level comes from the component's own _distance, and a distance equal to
            // the near limit still counts as near. With two levels, 1 - expected is the other one,
            // which must be wholly hidden.
            const int expected = lod->_distance <= lod->datas[0].distance ? 0 : 1;
            ASSERT_EQ(lod->level(), expected) << link->motorbike->name() << " at " << lod->_distance;
            EXPECT_EQ(Enabled(lod->datas[expected]), static_cast<int>(lod->datas[expected].renderers.size()));
            EXPECT_EQ(Enabled(lod->datas[1 - expected]), 0);
            farSeen = farSeen || expected == 1;
        }
        // The loop ends at the first sample with a far bike, but only after the checks on all the
        // links and this one have run for that sample.
        EXPECT_EQ(LodOf(m->userLink->motorbike.get())->level(), 0) << "the player's bike under the camera";
    }
    EXPECT_TRUE(farSeen) << "the field spreads past the near level";
}

}  // namespace
