// Race set-up and garage display of a bike, and the bike templates.
#include "BikeRig.h"

#include "data/GamePlaying.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "foundation/AudioController.h"
#include "vehicle/MotorbikeCustomizer.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

// Returns the address of the catalogue's own entry, not a copy, because the tests compare it with
// bike->data to tell a shared record from a private one. An unknown name gives nullptr, and the
// first match wins.
MotorbikeData* Record(const std::string& name) {
    for (MotorbikeData& r : GameData::instance()->motorbikeDatas)
        if (r.name == name) return &r;
    return nullptr;
}

GameObject* GroundBox(Vector3 centre, Vector3 size, int layer = bikerig::kNormalLayer) {
    GameObject* g = GameObject::Create("Ground");
    g->SetLayer(layer);
    g->transform()->SetPosition(centre);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

// Passing true takes in inactive objects too, which matters because the garage model is inactive
// during a race but its shadow is still counted. Names must match exactly.
int CountNamed(const std::string& name) {
    int n = 0;
    engine::World::current()->ForEachGameObject(true, [&](GameObject* g) {
        if (g->name() == name) ++n;
        return true;
    });
    return n;
}

// Supplies the world and nothing else. Each test lays its own ground, or none where missing ground
// is the point, before it calls InitializePlay, since the set-up places the bike on whatever
// ground it finds at that moment.
class BikeSetUp : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
};

// The last argument of InitializePlay marks the player's bike. That path reads the catalogue
// statistics, keeps pointing at the shared record, and makes the bike the current one in
// GamePlaying.
TEST_F(BikeSetUp, PlayerBikeTakesItsCatalogueStatistics) {
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Apex1000");
    ASSERT_NE(bike, nullptr);
    MotorbikeData* record = Record("Apex1000");
    ASSERT_EQ(bike->data, record);
    bike->InitializePlay(Vector3(3, 0, 7), Vector3::forward(), true);
    ASSERT_TRUE(bike->play);
    EXPECT_FLOAT_EQ(bike->speed.top, 253);
    EXPECT_FLOAT_EQ(bike->torque, 72);
    EXPECT_FLOAT_EQ(bike->brakeTorque, 49.3f);
    EXPECT_FLOAT_EQ(bike->curveResistance, 576);
    EXPECT_FLOAT_EQ(bike->torqueCache, 72);
    EXPECT_FLOAT_EQ(bike->brakeCache, 49.3f);
    EXPECT_EQ(bike->data, record) << "the player's bike reads the shared record";
    const auto& t = bike->v->m_changeGearSpeeds;
    ASSERT_EQ(t.size(), 6u);
    // The shift thresholds are the top speed times the ratio of each gear, so they have to be
    // computed after the top speed is known.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(t[i], 253 * bike->changeGearSpeedRatios[i]);
    EXPECT_EQ(GamePlaying::instance()->currentMotorbike.get(), bike);
    EXPECT_NE(bike->model->audioListener->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(BikeSetUp, ComputerBikeTakesTheFixedStatisticsIntoItsOwnRecord) {
    bikerig::FlatRoad();
    MotorbikeData* record = Record("Apex1000");
    ASSERT_NE(record, nullptr);
    // A copy by value, taken before any set-up, because comparing the record with itself would
    // prove nothing.
    const MotorbikeData before = *record;
    MotorbikeController* bike = bikerig::MakeBike("Apex1000");
    // A second bike of the same model that never races. It shows that the first one's private
    // record does not reach bikes sharing the catalogue entry.
    MotorbikeController* garage = bikerig::MakeBike("Apex1000");
    bike->InitializePlay(Vector3(0, 0, 0), Vector3::forward(), false);
    ASSERT_TRUE(bike->play);
    EXPECT_FLOAT_EQ(bike->speed.top, 181);
    EXPECT_FLOAT_EQ(bike->torque, 40);
    EXPECT_FLOAT_EQ(bike->brakeTorque, 31.7f);
    EXPECT_FLOAT_EQ(bike->curveResistance, 416);
    ASSERT_NE(bike->data, nullptr);
    EXPECT_NE(bike->data, record);
    EXPECT_FLOAT_EQ(bike->data->upgradeSpeed, 80);
    EXPECT_FLOAT_EQ(bike->data->upgradeTorque, 20.8f);
    EXPECT_FLOAT_EQ(bike->data->upgradeCurve, 257);
    EXPECT_FLOAT_EQ(bike->data->upgradeBrake, 20.8f);
    EXPECT_EQ(bike->data->ID, record->ID) << "a copy of its own model's record";
    // The catalogue and every other bike of the model keep the authored steps.
    EXPECT_FLOAT_EQ(record->upgradeSpeed, before.upgradeSpeed);
    EXPECT_FLOAT_EQ(record->upgradeTorque, before.upgradeTorque);
    EXPECT_FLOAT_EQ(record->upgradeCurve, before.upgradeCurve);
    EXPECT_FLOAT_EQ(record->upgradeBrake, before.upgradeBrake);
    EXPECT_EQ(garage->data, record);
    // A second race keeps using the bike's own copy.
    MotorbikeData* own = bike->data;
    // The copy is made once: a repeated set-up must keep the same address, and the shared record
    // must still be untouched afterwards.
    bike->InitializePlay(Vector3(0, 0, 0), Vector3::forward(), false);
    EXPECT_EQ(bike->data, own);
    EXPECT_FLOAT_EQ(record->upgradeSpeed, before.upgradeSpeed);
    EXPECT_FLOAT_EQ(bike->torqueCache, 40);
}

// A computer bike has a top speed of 181, so an offset of 19 gives 200, and the fourth threshold
// with its ratio of 0.5 becomes 100. The offset has to be in place before InitializePlay, which
// works out the thresholds.
TEST_F(BikeSetUp, OffsetsSetBeforeTheSetUpMoveTheGearThresholds) {
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->speed.topOffset1 = 19;
    bike->InitializePlay(Vector3::zero(), Vector3::forward(), false);
    EXPECT_FLOAT_EQ(bike->v->m_changeGearSpeeds[3], 200 * 0.5f);
    EXPECT_FLOAT_EQ(bike->v->w_torque, 40 * 0.05f);
}

TEST_F(BikeSetUp, ResetsTheRaceRecordsAndTheLapBoard) {
    bikerig::FlatRoad();
    bikerig::Racer racer;
    racer.SetUp("Street300", false, Vector3(0, 0, -100));
    racer.Go();
    racer.Pedal(1);
    tw.Step(60 * 8);
    MotorbikeController* b = racer.bike;
    // Makes sure the ride really left first gear; otherwise the later check for gear 1 would pass
    // without any reset.
    ASSERT_GT(b->gearPosition, 2);
    // These values all differ from what a fresh set-up gives, so each check below can only pass if
    // InitializePlay wrote the field again.
    b->resultBoard.lap = 3;
    b->resultBoard.wrongLap = 0;
    b->resultBoard.start = true;
    int finishes = 0;
    b->resultBoard.onFinish.Add([&](MotorbikeController*, bool, bool) { ++finishes; });
    b->positionValue = 3000000;
    b->InitializePlay(Vector3(0, 0, -100), Vector3::forward(), false);
    EXPECT_EQ(b->speed.now, 0);
    EXPECT_EQ(b->gearPosition, 1);
    // The gear is held both on the bike and in its v object, and the two have to be reset
    // together.
    EXPECT_EQ(b->v->m_gearPosition, 1);
    EXPECT_EQ(b->clutch, 1);
    EXPECT_EQ(b->mileage, 0);
    EXPECT_EQ(b->positionValue, 0);
    EXPECT_FALSE(b->accelerationBrakeHandleEnable);
    EXPECT_FALSE(b->turnOn());
    EXPECT_FALSE(b->neutralRPMEnable());
    EXPECT_EQ(b->fuelInjection, 0);
    EXPECT_EQ(b->resultBoard.lap, 1);
    EXPECT_EQ(b->resultBoard.wrongLap, 1);
    EXPECT_FALSE(b->resultBoard.start);
    EXPECT_TRUE(b->resultBoard.onFinish.Empty()) << "the finish callback is cleared";
    // The bike rode away from its start for 480 steps, so this shows that the new race model
    // stands at the requested place again.
    EXPECT_FLOAT_EQ(b->model->root->position().z, -100);
}

TEST_F(BikeSetUp, TwoSetUpsLeaveOneRaceModelAndOneRender) {
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializePlay(Vector3::zero(), Vector3::forward(), false);
    // A Ref tests false once its object is destroyed, so it can be kept across the second set-up
    // to see whether the first model went away.
    engine::Ref<MotorbikeModel> first = bike->model;
    bike->InitializePlay(Vector3(0, 0, 5), Vector3::forward(), false);
    // Gives destruction that waits for the end of a frame the chance to happen before objects are
    // counted.
    tw.Step();
    EXPECT_FALSE(first) << "the earlier race model is gone";
    EXPECT_EQ(CountNamed("<Model> Street300"), 1);
    EXPECT_EQ(CountNamed("<Render> Street300"), 1);
    EXPECT_EQ(CountNamed("racer start"), 2) << "start markers are never removed";
    EXPECT_EQ(CountNamed("Shadow"), 2) << "the garage model's and one holder of the race shadow";
    EXPECT_FALSE(bike->modelOriginal->gameObject()->activeSelf()) << "the garage model hides in a race";
}

TEST_F(BikeSetUp, PlacementTakesTheHighestGroundAndTheLowerWheel) {
    bikerig::FlatRoad();  // the road far below
    GroundBox(Vector3(0, 7.5f, 0), Vector3(20, 1, 20));  // a bridge over it
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    // The requested height of 3 is below the bridge, whose top is at 7.5 + 0.5 = 8. Ending at 8
    // shows that the search for ground starts well above the bike and takes the first surface from
    // the top.
    bike->InitializePlay(Vector3(0, 3, 0), Vector3::forward(), false);
    EXPECT_NEAR(bike->model->root->position().y, 8.0f, 1e-4f);
    EXPECT_EQ(bike->wheelOnGround, 3);

    // Front wheel over a higher slab: the root takes the lower of the two heights.
    GroundBox(Vector3(0, 8.25f, 32.5f), Vector3(20, 1, 3));  // top at 8.75, under the front only
    // This slab spans z 20 to 40 with its top at 8 and carries both wheels. The higher one covers
    // z 31 to 34, ahead of the rear wheel at z 30, so the wheels find 8 and 8.75 and the root
    // takes 8.
    GroundBox(Vector3(0, 7.5f, 30), Vector3(20, 1, 20));
    bike->InitializePlay(Vector3(0, 3, 30), Vector3::forward(), false);
    EXPECT_NEAR(bike->model->root->position().y, 8.0f, 1e-4f);
}

TEST_F(BikeSetUp, NoGroundLeavesTheBikeAtItsGridHeightAndLogs) {
    // The capture has to exist before the set-up runs, since the message is logged during
    // InitializePlay.
    engine::testing::LogCapture log;
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializePlay(Vector3(1, 4, 2), Vector3::forward(), false);
    // Missing ground is not a reason to refuse the race: the bike still plays, at the height it
    // was given, and the render position must stay a finite number.
    ASSERT_TRUE(bike->play);
    EXPECT_NEAR(bike->model->root->position().y, 4.0f, 1e-4f) << "not 6000 m down";
    EXPECT_TRUE(log.Contains("no ground under either wheel"));
    EXPECT_TRUE(std::isfinite(bike->model->render->position().y));
}

TEST_F(BikeSetUp, OneWheelOverNothingPlacesTheBikeByTheOther) {
    GroundBox(Vector3(0, 0.5f, -10), Vector3(20, 1, 20));  // ends at z = 0, under the rear wheel only
    engine::testing::LogCapture log;
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    // The root sits at the rear wheel, so at z -0.5 that wheel is over the box, whose top is 1,
    // while the front one is past its edge at z 0. The wheel without a hit must not take part in
    // the height, or the bike would not rest at 1.
    bike->InitializePlay(Vector3(0, 3, -0.5f), Vector3::forward(), false);
    EXPECT_NEAR(bike->model->root->position().y, 1.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("no ground under the front wheel"));
}

TEST_F(BikeSetUp, StartMarkerLiesOnTheRoadSurfaceOrAtTheBike) {
    // The marker looks for the road by layer name, so the name must be assigned before the first
    // set-up.
    engine::LayerMask::SetLayerName(bikerig::kNormalLayer, MotorbikeController::ROAD_LAYER_NAME);
    bikerig::FlatRoad();
    // The top of the dirt is at 4. The bike may stand on layer 14, but the marker skips it, which
    // is how one set-up gives two different heights here.
    GroundBox(Vector3(50, 3.5f, 0), Vector3(10, 1, 10), 14);  // dirt above the road, not the ordinary road
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializePlay(Vector3(0, 1, 0), Vector3::forward(), false);
    GameObject* marker = GameObject::Find("racer start");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->transform()->position().y, bikerig::kGroundHeight + 0.25f, 1e-4f);
    // Markers stay in the world after later set-ups, and Find looks up by name. Renaming the old
    // one makes the next Find return the new marker.
    marker->SetName("first marker");

    // Over dirt the marker goes through to the road below, within reach.
    bike->InitializePlay(Vector3(50, 5, 0), Vector3::forward(), false);
    marker = GameObject::Find("racer start");
    ASSERT_NE(marker, nullptr);
    // The search starts at 5 + 3 = 8 and reaches down to -2, so it finds the road at 2.5; the
    // marker then lies 0.25 above it.
    EXPECT_NEAR(marker->transform()->position().y, 2.75f, 1e-4f);
    EXPECT_NEAR(bike->model->root->position().y, 4.0f, 1e-4f) << "the bike stands on the dirt";
    marker->SetName("second marker");

    // Nothing within 10 m below the point 3 m above: at the bike's position.
    bike->InitializePlay(Vector3(0, 20, 0), Vector3::forward(), false);
    marker = GameObject::Find("racer start");
    ASSERT_NE(marker, nullptr);
    // From 23 the search ends at 13, far above the road. The fallback is the bike's own position,
    // without the lift of 0.25.
    EXPECT_NEAR(marker->transform()->position().y, 20.0f, 1e-4f);
}

// Each refusal leaves play false and logs its own message, so the single capture can tell the
// cases apart. The first two bikes are also stepped, because a refused bike stays in the world and
// keeps being updated.
TEST_F(BikeSetUp, RefusesABikeWithoutWheelBaseOrModel) {
    bikerig::FlatRoad();
    engine::testing::LogCapture log;
    MotorbikeController* flat = bikerig::MakeBike("Street300");
    flat->wheelBase = 0;
    flat->InitializePlay(Vector3::zero(), Vector3::forward(), false);
    EXPECT_FALSE(flat->play);
    EXPECT_FALSE(flat->model);
    EXPECT_TRUE(log.Contains("wheel base of 0"));
    tw.Step(3);

    MotorbikeController* bare = bikerig::MakeBike("Street300");
    // The garage model is the source of the race model, so without it the set-up has nothing to
    // build from and must stop before the bike is marked as racing.
    SceneObjectTool::DestroyImmediate(bare->modelOriginal->gameObject());
    bare->InitializePlay(Vector3::zero(), Vector3::forward(), false);
    EXPECT_FALSE(bare->play);
    EXPECT_TRUE(log.Contains("no complete bike model"));
    tw.Step(3);

    MotorbikeController* noRecord = bikerig::MakeBike("Street300");
    noRecord->data = nullptr;
    noRecord->InitializePlay(Vector3::zero(), Vector3::forward(), true);
    EXPECT_FALSE(noRecord->play);
    EXPECT_TRUE(log.Contains("no catalogue record"));

    auto* missing = SceneObjectTool::InstantiateResources<MotorbikeController>("Prefab/Motorbike/NoSuchBike", false);
    EXPECT_EQ(missing, nullptr);
    auto* driver = GameObject::Create("Driver")->AddComponent<ScriptedInputController>();
    // A failed template load hands a null bike on to the link, which has to return null and log
    // instead of using it.
    EXPECT_EQ(LinkController::InitializePlay(missing, 0, Vector3::zero(), Vector3::forward(), nullptr, driver, true),
              nullptr);
    EXPECT_TRUE(log.Contains("no bike to build a racer from"));
}

TEST_F(BikeSetUp, ShowModeDiscardsTheRaceModel) {
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializePlay(Vector3::zero(), Vector3::forward(), false);
    ASSERT_TRUE(bike->model);
    // Switching from a race to the garage has to undo the set-up: the race model and its render
    // go, and the hidden garage model becomes active again.
    bike->InitializeShow(Vector3(1, 2, 3), Vector3(0, 90, 0), true);
    tw.Step();
    EXPECT_FALSE(bike->play);
    EXPECT_FALSE(bike->model);
    EXPECT_TRUE(bike->modelOriginal->gameObject()->activeSelf());
    EXPECT_NEAR(bike->transform()->localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(bike->transform()->localEulerAngles().y, 90, 1e-3f);
    // No rider has been put on this bike; the sag of 0.055 m is applied by InitializeShow itself.
    EXPECT_NEAR(bike->modelOriginal->body->transform()->localPosition().y, -0.055f, 1e-5f) << "the rider's sag";
    EXPECT_EQ(CountNamed("<Render> Street300"), 0);
}

TEST_F(BikeSetUp, EngineSoundsPlayOnTheModelFromTheSetUp) {
    bikerig::FlatRoad();
    MotorbikeController* bike = bikerig::MakeBike("Street300");
    bike->InitializePlay(Vector3::zero(), Vector3::forward(), true);
    // The sounds are already there before the engine is switched on, and all five hang below the
    // race model's listener, so they move with the bike.
    for (MotorbikeController::Audio* a : {&bike->engineAudio1, &bike->engineAudio2, &bike->tireBrakeSkidAudio,
                                          &bike->tireCurveSkidAudio, &bike->windAudio}) {
        ASSERT_TRUE(a->obj) << a->ID;
        EXPECT_NE(a->_baseItem, nullptr) << a->ID;
        EXPECT_TRUE(a->obj.gameObject()->transform()->IsChildOf(bike->model->audioListener.get())) << a->ID;
    }
    bike->SetTurnOn(true);
    // A volume above zero is set first, so the zero read below has to come from switching off.
    bike->engineAudio1.SetVolume(0.7f);
    bike->SetTurnOn(false);
    EXPECT_EQ(bike->engineAudio1.obj.volume(), 0) << "switching off silences the engine";
    EXPECT_EQ(bike->engineAudio2.obj.volume(), 0);
}

// Goes through the whole catalogue, so a bike added there without a usable template fails here
// under its own name. It does not use the fixture or MakeBike and therefore registers the audio
// and bike templates itself before loading anything.
TEST(BikeTemplatesTest, EveryCatalogueBikeHasATemplateThatCanRace) {
    engine::testing::TestWorld tw;
    content::RegisterAudioControllerTemplate();
    BikeTemplates::RegisterAll();
    const auto& records = GameData::instance()->motorbikeDatas;
    ASSERT_FALSE(records.empty());
    AudioController* audio = AudioController::instance();
    ASSERT_NE(audio, nullptr);
    // Bound by reference because bike->data is compared with the address of the record below; a
    // copy in the loop would have another address.
    for (const MotorbikeData& r : records) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(engine::Resources::LoadTemplate(r.template_), nullptr);
        ASSERT_NE(engine::Resources::LoadTemplate(r.model), nullptr);
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(r.template_, false);
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->gameObject()->name(), r.name);
        EXPECT_EQ(bike->data, &r);
        EXPECT_GT(bike->wheelBase, 0);
        EXPECT_GT(bike->bodyHeight, 0);
        // Layers 11 to 15 must all count as ground, or a wheel would find nothing on that surface.
        // Layer 14, for example, is the dirt in the marker test.
        for (int layer = 11; layer <= 15; ++layer) EXPECT_TRUE(bike->groundLayerMask & (1 << layer));
        for (int layer : {10, 20, 21}) EXPECT_TRUE(bike->forwardLayerMask & (1 << layer));
        EXPECT_EQ(bike->CVT, r.type == MotorbikeData::MotorbikeType::Scooter);
        for (const MotorbikeController::Audio* a : {&bike->engineAudio1, &bike->engineAudio2, &bike->gearUpAudio,
                                                    &bike->gearDownAudio, &bike->tireBrakeSkidAudio,
                                                    &bike->tireCurveSkidAudio})
            EXPECT_NE(audio->IDToBaseItem(a->ID), nullptr) << a->ID;
        // Samples both ends and the middle of the engine graphs. Volume and pitch have to stay
        // within 0 to 1 at these points, and the pitch must be higher at the end than at the
        // start.
        for (float p : {0.0f, 0.5f, 1.0f}) {
            const float vol = bike->engineCrossAudioVolumeGraph.Evaluate(p);
            const float pitch = bike->enginePitchGraph.Evaluate(p);
            EXPECT_TRUE(vol >= 0 && vol <= 1) << vol;
            EXPECT_TRUE(pitch >= 0 && pitch <= 1) << pitch;
        }
        EXPECT_LT(bike->enginePitchGraph.Evaluate(0), bike->enginePitchGraph.Evaluate(1));
        EXPECT_NE(bike->riderPosition.BIP_L_THIGH, Vector3::zero());

        MotorbikeModel* m = bike->modelOriginal.get();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->rigidbody.get(), nullptr);
        EXPECT_NE(m->bodyBoxColider.get(), nullptr);
        EXPECT_EQ(m->gameObject()->layer(), 9);
        // These parts are looked up by path, so renaming or moving a node in a template breaks the
        // lookup even if the model looks the same.
        for (const char* part : {"Render/Body/Frame", "Render/Body/Decal Tank", "Render/Body/Seat", "Render/Body/Muffler",
                                 "Render/Body/Lamp", "Render/Body/Decal Side Left", "Render/Body/Decal Side Right",
                                 "Render/Front Fork/Front Wheel/Tire", "Render/Swing Arm/Rear Wheel/Tire",
                                 "Render/Handle/Bar", "Position/Front", "Position/Front Wheel Bottom"})
            EXPECT_NE(m->transform()->Find(part), nullptr) << part;
        // The model's origin lies at the rear wheel and the front contact point is one wheel base
        // ahead along z. Placement under each wheel relies on these two agreeing.
        EXPECT_NEAR(m->position.frontWheelBottom->localPosition().z, bike->wheelBase, 1e-5f);
        for (auto* ref : {m->frontWheel.get(), m->rearWheel.get(), m->muffler.get(), m->audioListener.get(),
                          m->riderPosition.get(), m->leftHandPosition.get(), m->rightHandPosition.get()})
            EXPECT_NE(ref, nullptr);
        EXPECT_NE(m->body.get(), nullptr);
        EXPECT_NE(m->frontFork.get(), nullptr);
        EXPECT_NE(m->swingArm.get(), nullptr);
        EXPECT_NE(m->handle.get(), nullptr);
        auto* decals = m->gameObject()->GetComponent<MotorbikeCustomizer>();
        ASSERT_NE(decals, nullptr);
        // One slot per decal the bike's shop sells.
        EXPECT_EQ(decals->DecalCount(), 6);
        for (const auto& pair : decals->DecalHolders()) {
            EXPECT_NE(pair.material, nullptr);
            // Each decal is drawn in two places, and both renderers must be set for it to show on
            // both.
            ASSERT_EQ(pair.meshRenderers.size(), 2u);
            for (const auto& place : pair.meshRenderers) EXPECT_TRUE(place.mr);
        }
    }
}

TEST(BikeTemplatesTest, BikesArePaintedInTheirOwnColours) {
    engine::testing::TestWorld tw;
    BikeTemplates::RegisterAll();
    // Builds a bike from its template and reads the colour from the tank, so the check covers the
    // finished material and not just the paint value in the template table.
    auto paint = [](const std::string& name) {
        auto* bike = SceneObjectTool::InstantiateResources<MotorbikeController>(BikeTemplates::TemplatePath(name), false);
        auto* tank = bike->modelOriginal->transform()->Find("Render/Body/Decal Tank");
        return tank->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    };
    EXPECT_NE(paint("Street300"), paint("Apex1000"));
    EXPECT_EQ(paint("Street300"), BikeTemplates::Find("Street300")->paint);
}

}  // namespace
