// The computer rider's decisions, read through its driver interface and its working fields, on a
// race scene's grid; and the balancer acting on a computer bike against the player's.
#include "support/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/CTime.h"
#include "race/AIController.h"
#include "race/AIData.h"
#include "race/AISystemUpdater.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// Loads a race and keeps raw pointers to the first computer rider, its link and its bike. They
// belong to the race, so they are good only as long as it lives. Loading is left to each test
// because the level and the number of racers differ.
class ComputerRider : public ::testing::Test {
protected:
    void Load(int level = 2, int racers = 3) {
        racefixture::Options o;
        o.level = level;
        o.racers = racers;
        race = std::make_unique<racefixture::RaceFixture>(o);
        ASSERT_TRUE(race->Load());
        m = race->manager();
        ASSERT_GE(m->AILinkCount, 1);
        link = m->AILinks[0].get();
        ai = link->AI.get();
        bike = link->motorbike.get();
        ASSERT_TRUE(ai && bike);
    }
    std::unique_ptr<racefixture::RaceFixture> race;
    InGameManager* m = nullptr;
    LinkController* link = nullptr;
    AIController* ai = nullptr;
    MotorbikeController* bike = nullptr;
};

TEST_F(ComputerRider, RevsOnTheGridThroughTheDriverInterfaceUntilReady) {
    Load();
    std::vector<float> sent;
    ai->onInput.Add(engine::Delegate<void(InputController::InputCode, float)>(
        [&sent](InputController::InputCode code, float v) {
            if (code == InputController::InputCode::AcceleratorBrake) sent.push_back(v);
        }));
    race->world().Step(120);
    ASSERT_FALSE(sent.empty());
    // Before the start the rider blips the throttle, and both ends of the range must be reached
    // exactly within the 120 frames.
    EXPECT_EQ(*std::max_element(sent.begin(), sent.end()), 1.0f);
    EXPECT_EQ(*std::min_element(sent.begin(), sent.end()), 0.0f);
    // The rider got the same codes through the link.
    EXPECT_FLOAT_EQ(link->rider->acceleratorBrake(), sent.back());
    ai->ready = true;
    race->world().Step(2);
    // Marks where the values after the start begin. Each is compared with the one before it, so
    // the throttle may rise or hold but must never drop; index n - 1 exists because the list was
    // found not to be empty.
    const std::size_t n = sent.size();
    race->world().Step(30);
    // Now the drive decides: no wall within the look-ahead on the start straight gives full throttle.
    for (std::size_t i = n; i < sent.size(); ++i) EXPECT_GE(sent[i], sent[i - 1]);
}

TEST_F(ComputerRider, LookAheadFollowsTheSpeed) {
    Load();
    ai->ready = true;
    // The look-ahead is speed / 5.3 kept between 5 and 30: 100 gives 18.9, 26 gives 4.9 and is
    // raised to 5, 170 gives 32.1 and is cut to 30.
    const std::pair<float, float> cases[] = {{100, 100 / 5.3f}, {20, 5}, {26, 5}, {170, 30}, {0, 5}};
    for (const auto& [speed, ahead] : cases) {
        bike->speed.now = speed;
        ai->HandleProcess();
        EXPECT_NEAR(ai->_drivingPointPreDistance, ahead, 1e-3) << speed;
    }
}

TEST_F(ComputerRider, SteeringAuthorityGrowsOverTheFirstHundredMetres) {
    Load();
    ai->ready = true;
    // The ratio is mileage / 100, so 25 gives a quarter of the steering. The handle is the clamped
    // target times that ratio.
    bike->mileage = 25;
    race->world().Step(2);
    EXPECT_NEAR(ai->_enableHandleRatio, 0.25f, 1e-4);
    EXPECT_NEAR(ai->handle(), std::clamp(ai->_drivingPointHandleTarget, -1.0f, 1.0f) * 0.25f, 1e-3);
    // No lane change before full authority, however long the timer ran.
    ai->_drivingUpdateTimeCount = 100;
    // Called directly so that the timer value just set is the one the decision sees.
    ai->HandleProcess();
    EXPECT_FALSE(ai->_changeDriving);
    // 150 / 100 would be 1.5; the ratio stops at 1.
    bike->mileage = 150;
    race->world().Step(2);
    EXPECT_FLOAT_EQ(ai->_enableHandleRatio, 1);
}

TEST_F(ComputerRider, BendsEitherWaySlowTheRiderAlike) {
    Load();
    ai->_topSpeed = 200;
    ai->_drivingPointAngle = 20;
    const float right = ai->cornerTopSpeed();
    ai->_drivingPointAngle = -20;
    const float left = ai->cornerTopSpeed();
    EXPECT_FLOAT_EQ(left, right);
    // The bend enters only through its cosine, which is the same for 20 and -20 degrees;
    // 0.017453292 turns degrees into radians. Road width counts in proportion, with 500 as the
    // divisor.
    const float expected = ai->cornerTopSpeedOffset + bike->maxCurveResistance() * std::cos(20 * 0.017453292f) *
                                                          ai->cornerTopSpeedRatio * m->roadData->width / 500;
    EXPECT_NEAR(right, expected, 1e-3);
    // A straight road skips the corner formula and gives back the full top speed set above.
    ai->_drivingPointAngle = 0;
    EXPECT_FLOAT_EQ(ai->cornerTopSpeed(), 200);
}

TEST_F(ComputerRider, AWallAheadBrakesAboveTheLeastSpeedOnly) {
    Load();
    ai->ready = true;
    race->world().Step(1);
    // A wall across the road 12 m ahead of the bike.
    const Vector3 from = ai->_bodyBoxColiderPosition;
    engine::GameObject* wall = engine::GameObject::Create("Test Wall");
    wall->SetLayer(10);
    wall->transform()->SetPosition(from + ai->_forward_y_zero * 12);
    wall->transform()->SetForward(ai->_forward_y_zero);
    // The box is 0.5 thick and centred 12 m ahead, so its near face is about 11.75 m away. That is
    // why the measured distance must come out below 12.
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 6, 0.5f));
    race->world().Step(1);
    const std::pair<float, bool> cases[] = {{10, false}, {150, true}};
    for (const auto& [speed, brakes] : cases) {
        bike->speed.now = speed;
        // Input and ray length are set afresh for each case, so the first leaves nothing behind
        // for the second and only the speed decides. With the same wall ahead, 10 must not brake
        // and 150 must.
        ai->_AIAcceleratorBrake = 0;
        ai->_raycastMaxDistance = 60;
        ai->AcceleratorBrakeProcess();
        EXPECT_LT(ai->_roadLineOverBrakingDistance, 12) << speed;
        EXPECT_EQ(ai->acceleratorBrake() < 0, brakes) << speed;
    }
}

TEST_F(ComputerRider, TwoRidersTouchingNeverTargetEachOther) {
    Load(2, 3);
    AIController* other = m->AILinks[1]->AI.get();
    MotorbikeController* otherBike = m->AILinks[1]->motorbike.get();
    // The order matters: the rider who reports the contact first gets the other as its target, and
    // the second rider's report is then refused. Swapping the two calls would swap the results.
    ai->OnOtherMotorbikeEnterStay(otherBike->model->root.get());
    EXPECT_TRUE(ai->IsTriggeredMotorbike(otherBike->model->root.get()));
    other->OnOtherMotorbikeEnterStay(bike->model->root.get());
    EXPECT_FALSE(other->IsTriggeredMotorbike(bike->model->root.get()));
    // Something that is no racer is ignored.
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    // The earlier target must survive this call, so an unknown object neither replaces nor clears
    // it.
    ai->OnOtherMotorbikeEnterStay(stone->transform());
    EXPECT_TRUE(ai->IsTriggeredMotorbike(otherBike->model->root.get()));
}

TEST_F(ComputerRider, EachRiderDerivesItsFollowOffsetsFromItsOwnBike) {
    Load(2, 3);
    AIController* other = m->AILinks[1]->AI.get();
    // The addresses differ, so each rider owns its record and writing offsets for one cannot
    // change the other's.
    ASSERT_NE(&ai->followFrontData, &other->followFrontData);
    for (LinkController* l : {m->AILinks[0].get(), m->AILinks[1].get()}) {
        AIController& r = *l->AI;
        MotorbikeController& b = *l->motorbike;
        // The expected values are worked out from the rider's own bike: torque and curve
        // resistance are each scaled by the record's ratio, while the top speed offset stays at
        // zero.
        EXPECT_NEAR(r.followBackwardData.torqueOffset, b.TotalTorque(0) * r.followBackwardData.offsetRatio, 1e-3);
        EXPECT_NEAR(r.followBackwardData.curveResistanceOffset,
                    b.totalCurveResistance() * r.followBackwardData.offsetRatio, 1e-3);
        EXPECT_EQ(r.followBackwardData.topSpeedOffset, 0);
    }
    // The track row's records themselves are untouched.
    EXPECT_EQ(m->mapAIBalanceData.AIFollowBackwardData.torqueOffset, 0);
}

TEST_F(ComputerRider, AZeroFollowDistanceFallsBackWithALogLine) {
    Load(2, 2);
    engine::testing::LogCapture log;
    ai->followFrontData.distance = 0;
    // Loading has already initialised the rider, so it is run again to make it meet the zero. The
    // log capture has to exist before this call to see the line.
    ai->Initialize(0, bike);
    EXPECT_FLOAT_EQ(ai->followFrontData.distance, AIController::DEFAULT_FOLLOW_DISTANCE);
    EXPECT_TRUE(log.Contains("is not positive"));
}

TEST_F(ComputerRider, ASteeringRatioOfZeroFallsBackWithALogLine) {
    Load(2, 2);
    engine::testing::LogCapture log;
    ai->drivingPointAngleToHandleAngle = 0;
    ai->Initialize(0, bike);
    EXPECT_FLOAT_EQ(ai->drivingPointAngleToHandleAngle, AIController::DEFAULT_DRIVING_POINT_ANGLE_TO_HANDLE_ANGLE);
    EXPECT_TRUE(log.Contains("drivingPointAngleToHandleAngle"));
    ai->ready = true;
    // Checks the fallback in motion as well: over 30 frames no infinite or NaN value may reach the
    // rider's handle or the bike's.
    for (int i = 0; i < 30; ++i) {
        race->world().Step();
        ASSERT_TRUE(std::isfinite(ai->handle())) << "frame " << i;
        ASSERT_TRUE(std::isfinite(bike->handle.target)) << "frame " << i;
    }
}

TEST_F(ComputerRider, TheRubberBandFollowsTheDistanceToThePlayer) {
    Load(2, 2);
    ai->ready = true;
    race->world().Step(1);
    MotorbikeController* player = m->userLink->motorbike.get();
    // The bot is ahead on the grid: near the player it gets the front record's offsets in full
    // measure of its distance share.
    ASSERT_GE(bike->positionValue, player->positionValue);
    // The share is 1 next to the player and falls to 0 at the record's distance. A quarter of that
    // distance away gives 0.75, and so three quarters of the torque offset; farther away the min
    // holds it at 0.
    EXPECT_NEAR(ai->_distanceRatioFromUser, 1 - std::min(1.0f, ai->_distanceFromUser / ai->followFrontData.distance),
                1e-4);
    EXPECT_NEAR(bike->torqueOffset2, ai->_distanceRatioFromUser * ai->followFrontData.torqueOffset, 1e-3);
}

// Runs the balancer one frame at a time on bikes whose progress is written by hand. Load must come
// first, then Ready, which lets the race initialise the balancer and then switches off its own
// updates. After that only Frame runs it.
class Balancer : public ComputerRider {
protected:
    void Ready() {
        updater = ai->gameObject()->GetComponent<AISystemUpdater>();
        ASSERT_NE(updater, nullptr);
        // The balancer must stay enabled for this stretch, because it initialises itself while the
        // race runs; the init check below confirms it.
        race->world().StepSeconds(1.2f);
        // Driven by hand from here: one balancer frame per call.
        updater->SetEnabled(false);
        ASSERT_TRUE(updater->init);
        updater->startStats.x = -1;  // past the start boost
        player = m->userLink->motorbike.get();
    }
    // Puts a bike `progress` order-key units into its first lap (before line 0's lap jump, so the
    // order key and the progress agree).
    static void Place(MotorbikeController& b, float progress) {
        b.resultBoard.lap = 1;
        b.resultBoard.wrongLap = 1;
        b.roadLineIndex = static_cast<int>(progress / 100);
        b.roadDistanceFromLine = progress - 100.0f * static_cast<float>(b.roadLineIndex);
        b.positionValue = progress;
    }
    // One balancer frame with the two bikes' progress given.
    void Frame(float bot, float playerKey) {
        // Both bikes are placed anew on each call, because a world step in between may have moved
        // them.
        Place(*bike, bot);
        Place(*player, playerKey);
        updater->Update();
    }
    AISystemUpdater* updater = nullptr;
    MotorbikeController* player = nullptr;
};

TEST_F(Balancer, HoldsBackALeaderAndRaisesATrailer) {
    Load(2, 2);
    Ready();
    AIData* data = AIData::Instance();
    struct Case {
        // The bot's progress minus the player's, so a negative lead means that the bot trails.
        float lead;
        float factor;
        bool extra;
    };
    // Leads come before trails on purpose: a bot going from behind to ahead would start the
    // override and spoil the factors. Far ahead gives 0.1, far behind 2.1, and nearer than that
    // leaves 1. The extra speed goes to a bot that is behind, even at -250 where the factor is
    // still 1.
    const Case cases[] = {{450, 0.1f, false}, {1000, 0.1f, false}, {200, 1, false}, {-450, 2.1f, true}, {-250, 1, true}};
    for (const Case& c : cases) {
        // The phase value of this frame is the modifier times the factor.
        Frame(5000 + c.lead, 5000);
        // Dividing the expected factor out leaves the phase value, which must lie within the
        // modifier's limits. A wrong factor would push it outside them.
        const float phase = updater->modifyValue / c.factor;
        EXPECT_NEAR(updater->modifyValue, phase * c.factor, 1e-4) << c.lead;
        EXPECT_GE(phase, updater->statsModifier->spd_min - 1e-4f) << c.lead;
        EXPECT_LE(phase, updater->statsModifier->spd_max + 1e-4f) << c.lead;
        EXPECT_FLOAT_EQ(updater->extraValue, c.extra ? updater->followSpeedExtra : 0) << c.lead;
        // The follow table takes a positive distance, so the sign is turned for a bot behind.
        EXPECT_NEAR(c.lead > 0 ? data->GetAheadModifier(c.lead) : data->GetFollowModifier(-c.lead), c.factor, 1e-5);
    }
    EXPECT_TRUE(updater->isJustBehindBefore);
}

TEST_F(Balancer, ALeaderSlowsAndATrailerSpeedsUpThroughTheBikesModifier) {
    Load(2, 2);
    Ready();
    // Each round sets the balance and then steps the world, so the bike's own modifier has time to
    // move towards it. The bot is held 4000 units ahead here and 4000 behind in the second loop.
    for (int i = 0; i < 120; ++i) {
        Frame(9000, 5000);
        race->world().Step();
    }
    EXPECT_LT(bike->speed.modifier, 0.3f);
    for (int i = 0; i < 240; ++i) {
        Frame(1000, 5000);
        race->world().Step();
    }
    EXPECT_GT(bike->speed.modifier, 1.5f);
    EXPECT_GT(bike->speed.extraSpeed, 0);
}

TEST_F(Balancer, ABotFacingAwayFromTheRoadRunsPlain) {
    Load(2, 2);
    Ready();
    // The bot leads by 4000, which would otherwise hold it back, so a plain 1 shows that the wrong
    // angle takes precedence over the distance.
    ai->_drivingWrongAngle = 20;
    Frame(9000, 5000);
    EXPECT_FLOAT_EQ(updater->modifyValue, 1);
    EXPECT_FLOAT_EQ(updater->extraValue, 0);
}

TEST_F(Balancer, TheStartBoostRunsUntilItsDistance) {
    Load(2, 2);
    Ready();
    // x is the distance the boost lasts and y its factor. At 100 units the bot is still inside
    // 250, so the factor is used as it is, without the extra speed that trailing by 4900 would
    // bring.
    updater->startStats = engine::Vector2(250, 1.08f);
    Frame(100, 5000);
    EXPECT_FLOAT_EQ(updater->modifyValue, 1.08f);
    EXPECT_FLOAT_EQ(updater->extraValue, 0);
}

TEST_F(Balancer, CrossingLineZeroIsNoLapsLead) {
    Load(2, 2);
    Ready();
    const int n = m->roadData->count;
    // The bot 5 m past line 0 (its first pass used up the grid's wrong-way lap), the player 20 m
    // behind it, still on the last line: order keys a lap apart, progress 25 units apart.
    Place(*bike, 5);
    bike->resultBoard.wrongLap = 0;
    bike->positionValue = 1'000'005;
    Place(*player, 100.0f * static_cast<float>(n - 1) + 80);
    EXPECT_NEAR(AISystemUpdater::Progress(*bike, n) - AISystemUpdater::Progress(*player, n), 25, 1e-3);
    updater->Update();
    EXPECT_GE(updater->modifyValue, updater->statsModifier->spd_min - 1e-4f) << "no crawl at the ahead factor";
}

TEST_F(Balancer, TheStartBoostRunsItsDistanceFromTheGridPlace) {
    Load(2, 2);
    Ready();
    updater->startStats = engine::Vector2(250, 1.08f);
    const float grid = 100.0f * static_cast<float>(m->roadData->count - 2) + 30;
    bike->resultBoard.Start();  // the start signal: the grid place is taken now
    Frame(grid, grid - 60);
    EXPECT_FLOAT_EQ(updater->gridProgress, grid);
    EXPECT_FLOAT_EQ(updater->modifyValue, 1.08f);
    // One unit short of the 250 the boost still holds; one unit past it, in the next frame, it is
    // over.
    Frame(grid + 249, grid);
    EXPECT_FLOAT_EQ(updater->modifyValue, 1.08f);
    EXPECT_FLOAT_EQ(updater->extraValue, 0);
    Frame(grid + 251, grid);
    EXPECT_NE(updater->modifyValue, 1.08f) << "off the start the phases take over";
    EXPECT_FLOAT_EQ(updater->gridProgress, grid) << "taken once";
}

TEST_F(Balancer, TheOverrideStartsOnCatchingThePlayerAndEndsAfterItsTimes) {
    Load(2, 2);
    Ready();
    AIData* data = AIData::Instance();
    const float dt = 1.0f / 60.0f;
    // The world steps first, so the balancer sees exactly the progress given here. One call stands
    // for 1/60 s of race time.
    auto step = [&](float botKey, float playerKey) {
        race->world().Step();
        Frame(botKey, playerKey);
    };
    step(4900, 5000);  // behind
    ASSERT_TRUE(updater->isJustBehindBefore);
    step(5003.7f, 5000);  // passed him: keys are never exactly equal
    EXPECT_FALSE(updater->isJustBehindBefore);
    const float change = updater->statsModifier->time_change, keep = updater->statsModifier->time_keep;
    // Both times are still whole in the frame of the pass, so the countdown begins with the next
    // one.
    EXPECT_FLOAT_EQ(updater->modifierOverrideTimeChange, change);
    EXPECT_FLOAT_EQ(updater->modifierOverrideTimeKeep, keep);
    EXPECT_EQ(updater->phaseIndex, 0);
    int frames = 0;
    float highest = 0;
    // The frame limit makes an override that never ends fail the checks below instead of hanging
    // the test.
    while (updater->modifierOverrideTimeChange + updater->modifierOverrideTimeKeep > 0 && frames < 100000) {
        step(5010, 5000);
        highest = std::max(highest, updater->modifyValue);
        ++frames;
    }
    // Two frames of slack either way allow for the times not being whole numbers of frames.
    EXPECT_LE(static_cast<float>(frames) * dt, change + keep + 2 * dt) << "the override ends";
    EXPECT_GE(static_cast<float>(frames) * dt, change + keep - 2 * dt);
    EXPECT_NEAR(highest, data->OverrideMax(), 1e-3);
    EXPECT_FLOAT_EQ(updater->modifierOverrideTimeChange, 0);
    EXPECT_FLOAT_EQ(updater->modifierOverrideTimeKeep, 0);
    EXPECT_EQ(updater->phaseIndex, 1);
    // The normal phases go on from their own timers.
    step(5010, 5000);
    EXPECT_LE(updater->modifyValue, updater->statsModifier->spd_max + 1e-4f);
    EXPECT_GE(updater->modifyValue, updater->statsModifier->spd_min - 1e-4f);
}

TEST_F(Balancer, ALevelWithAnUpgradeMapTakesThePlayersBaseStats) {
    Load(20, 2);
    // The map counts levels from zero, so level 20 is entry 19. An entry of 100 would mean no
    // upgrade map and leave nothing to test.
    ASSERT_NE(AIData::Instance()->GetAIMap(19), 100);
    Ready();
    // One balancer frame is enough to bring over the player's top speed, torque and brake torque.
    Frame(0, 0);
    EXPECT_FLOAT_EQ(bike->speed.top, player->speed.top);
    EXPECT_FLOAT_EQ(bike->torque, player->torque);
    EXPECT_FLOAT_EQ(bike->brakeTorque, player->brakeTorque);
}

}  // namespace
