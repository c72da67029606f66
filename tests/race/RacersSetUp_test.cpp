// A race scene's racers as the set-up leaves them (the player's rider view, the riders' list, the
// start markers on the road), and a bike that leaves the circuit over a drop coming back.
#include "support/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kRoad = 11;
constexpr int kImmune = 7;
// A ready-made mask of layers 10 to 15. kRoad and kImmune are layer numbers, so a ray against the
// road needs 1 << kRoad, while an object's layer is compared with kImmune directly.
constexpr int kGroundOrWall = (1 << 10) | (1 << 11) | (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15);

class RacersSetUp : public ::testing::Test {
protected:
    // Builds a new race with a fixed level, lap count and seed, so that only the number of racers
    // differs between tests. m is borrowed from the race and is set only once the load has
    // succeeded.
    void Load(int racers = 4) {
        racefixture::Options o;
        o.level = 2;
        o.racers = racers;
        o.laps = 3;
        o.seed = 5;
        race = std::make_unique<racefixture::RaceFixture>(o);
        ASSERT_TRUE(race->Load());
        m = race->manager();
    }
    std::unique_ptr<racefixture::RaceFixture> race;
    InGameManager* m = nullptr;
};

// Adds the object itself and then its children, depth first. A null object adds nothing.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (!go) return;
    out.push_back(go);
    for (engine::Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

// Every object of a racer's rider, its race copy included.
std::vector<GameObject*> RiderObjects(LinkController& link) {
    // The race copy is collected apart from the rider's own tree, as it need not hang under it. An
    // object reached both ways would be listed twice, which does no harm to callers that check
    // each layer or look for at least one match.
    std::vector<GameObject*> out;
    Collect(link.rider->gameObject(), out);
    if (link.rider->model) Collect(link.rider->model->gameObject(), out);
    return out;
}

TEST_F(RacersSetUp, OnlyThePlayersRiderGetsItsOwnFlickerMaterials) {
    Load();
    RiderController& player = *m->userLink->rider;
    ASSERT_NE(player.suitMaterial, nullptr) << "the player's rider view is prepared";
    ASSERT_TRUE(player.model);
    EXPECT_FLOAT_EQ(player.suitMaterial->GetFloat("_Alpha"), 1);
    // Half a second is fed in by hand, so the alpha can be compared with the curve at that very
    // time without stepping the race.
    player.UpdateFlickering(0.5f);
    EXPECT_FLOAT_EQ(player.suitMaterial->GetFloat("_Alpha"), player.flickeringCurve.Evaluate(0.5f));
    // A null suitMaterial shows that the computer riders were not given flicker materials of their
    // own.
    for (const auto& link : m->AILinks) EXPECT_EQ(link->rider->suitMaterial, nullptr);
}

TEST_F(RacersSetUp, EveryRidersRaceCopyIsListedOnce) {
    Load(4);
    ASSERT_EQ(m->listRiders.size(), 4u);
    for (const auto& link : m->allLinks) {
        const GameObject* copy = link->rider->model ? link->rider->model->gameObject() : nullptr;
        ASSERT_NE(copy, nullptr);
        int listed = 0;
        // Riders are matched by object, not by name, so a copy that is missing counts 0 and one
        // added twice counts 2. Together with the list's size of 4, this leaves no room for
        // strangers in the list.
        for (const auto& r : m->listRiders) listed += r.get() == copy ? 1 : 0;
        EXPECT_EQ(listed, 1) << copy->name();
        EXPECT_EQ(copy->name(), "<Model> " + link->rider->gameObject()->name());
    }
}

TEST_F(RacersSetUp, StartMarkersLieOnTheRoadBelowEachSlot) {
    Load(4);
    std::vector<GameObject*> markers;
    engine::World::current()->ForEachGameObject(true, [&](GameObject* g) {
        if (g->name() == "racer start") markers.push_back(g);
        return true;
    });
    ASSERT_EQ(markers.size(), 4u);
    for (GameObject* marker : markers) {
        const Vector3 p = marker->transform()->position();
        engine::RaycastHit hit;
        // The ray starts 3 above the marker and reaches 10, so it finds road down to 7 below it. A
        // marker in its right place, 0.25 above the surface, gives a hit 3.25 down the ray.
        ASSERT_TRUE(engine::Physics::Raycast(p + Vector3(0, 3, 0), Vector3::down(), hit, 10, 1 << kRoad));
        EXPECT_NEAR(p.y, hit.point.y + 0.25f, 1e-3f) << "the road look-up by the layer's name found the road";
    }
}

// A bike put past the wall over the drop at speed, facing away from the circuit: at the first
// line from its own where the drop beside the road has nothing below and no line within 30 m.
// Returns the line it left from.
int DriveOffTheCircuit(MotorbikeController& bike, RoadData& road) {
    for (int k = 0; k < road.count; ++k) {
        const int line = (bike.roadLineIndex + k) % road.count;
        const RoadData::Data& d = road.datas[static_cast<std::size_t>(line)];
        Vector3 out = d.lineRight - d.lineLeft;
        // Dropping the height before normalizing keeps the direction level on a banked road, so
        // the 40 units below are measured flat.
        out.y = 0;
        out = out.normalized();
        for (float side : {1.0f, -1.0f}) {
            // For side -1 the offset is negative, which moves the left edge further left. On both
            // sides the point ends up 40 beyond the road's edge and half a unit above it.
            const Vector3 at = (side > 0 ? d.lineRight : d.lineLeft) + out * (side * 40) + Vector3(0, 0.5f, 0);
            engine::RaycastHit hit;
            // The ray runs from 50 above the point to 100 below it. A hit on any ground or wall
            // layer there means that the bike would land or be blocked, so this side is passed
            // over.
            if (engine::Physics::Raycast(at + Vector3(0, 50, 0), Vector3::down(), hit, 150, kGroundOrWall)) continue;
            bool near = false;
            // The circuit may bend back beside itself, so the point is measured against every
            // line's middle driving point, not just the line it was taken from.
            for (const auto& other : road.datas) near = near || Vector3::Distance(other.drivings[1].point, at) < 30;
            if (near) continue;
            engine::Transform* t = bike.model->transform();
            t->SetPosition(at);
            t->SetRotation(engine::Quaternion::LookRotation(out * side));
            bike.OnRespawned();  // the probes start here: no sweep through the wall from the road
            bike.speed.SetNow(150, 0);
            // The line found may lie well ahead of the one the bike was on, so the index is moved
            // along with the bike and agrees with the returned line.
            bike.roadLineIndex = line;
            return line;
        }
    }
    // No line fits, and the bike has not been moved. Callers must check for a negative result
    // before going on.
    return -1;
}

// The ray covers 2 above to 2 below the bike's root, so a bike falling or flying higher than that
// over the road does not count as on it.
bool OnTheRoad(MotorbikeController& bike) {
    engine::RaycastHit hit;
    const Vector3 p = bike.model->root->position();
    return engine::Physics::Raycast(p + Vector3(0, 2, 0), Vector3::down(), hit, 4, 1 << kRoad);
}

TEST_F(RacersSetUp, ABikeOffTheCircuitOverADropIsBackOnItsLastLine) {
    Load(3);
    race->StartSignal();
    race->world().StepSeconds(4);
    MotorbikeController& bike = *m->AILinks[0]->motorbike;
    const int line = DriveOffTheCircuit(bike, *m->roadData);
    ASSERT_GE(line, 0) << "a drop beside the road";
    race->world().Step();
    // Shows that the bike has truly left the road, so that finding it there later can only come
    // from its being put back.
    ASSERT_FALSE(OnTheRoad(bike));
    // Twenty metres of falling take about two seconds.
    bool back = false;
    for (int i = 0; i < 4 * 60 && !back; ++i) {
        race->world().Step();
        // Both are needed: recovering alone could be true before the bike is set down, and road
        // below it alone would not show that a recovery took place.
        back = bike.model->recovering() && OnTheRoad(bike);
    }
    ASSERT_TRUE(back) << "put back on the road within four seconds of leaving it";
    EXPECT_NEAR(bike.roadLineIndex, line, 3);
    Vector3 p, f;
    ASSERT_TRUE(m->roadData->GetPositionAndDirectionOfLine(line, p, f));
    race->world().StepSeconds(3);
    EXPECT_TRUE(OnTheRoad(bike)) << "it stays on the road";
    // The ray test would accept any road below the bike. Comparing heights with the line it left
    // also rules out its having dropped to a lower stretch.
    EXPECT_GT(bike.model->root->position().y, p.y - 3);
}

TEST_F(RacersSetUp, AComputerBikesFallLeavesThePlayersRiderAlone) {
    Load(3);
    race->StartSignal();
    race->world().StepSeconds(2);
    LinkController& fallen = *m->AILinks[0];
    ASSERT_GE(DriveOffTheCircuit(*fallen.motorbike, *m->roadData), 0);
    // Waits at most 240 steps and stops as soon as the recovery begins, so that the layers are
    // read while the bike is still immune.
    for (int i = 0; i < 4 * 60 && !fallen.motorbike->model->recovering(); ++i) race->world().Step();
    ASSERT_TRUE(fallen.motorbike->model->recovering());
    race->world().Step();
    for (GameObject* go : RiderObjects(*m->userLink)) EXPECT_NE(go->layer(), kImmune) << go->name();
    int immune = 0;
    for (GameObject* go : RiderObjects(fallen)) immune += go->layer() == kImmune ? 1 : 0;
    // One immune object is enough here, since not every part of the rider has to change its layer.
    // The player's rider is held to the stricter rule that none may.
    EXPECT_GT(immune, 0) << "the fallen bike's own rider is immune with it";
}

}  // namespace
