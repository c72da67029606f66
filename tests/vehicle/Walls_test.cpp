// Walls and crashes: a table of approaches to a wall, the wall response's own cases, the crash
// test of each contact layer, and a crash that respawns the bike on the line ahead.
#include "BikeRig.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collision.h"
#include "engine/testing/TestWorld.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "data/GamePlaying.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using bikerig::Racer;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Runs bikes into walls, obstacles and the ground and checks the speed lost, the tail kick, when a
// crash counts and how the bike comes back. The parameterised test drives a bike into a real wall
// at several yaws. The other tests bring a bike up to speed, then call the wall response directly
// or hand the model a made-up contact, so angle and layer are exact. Crash tests then step the
// world past the respawn and the immunity after it. Log messages, collected by a listener, stand
// as evidence for adverts, finish checks and the path taken without a race manager.
constexpr float kWallZ = -1400;  // the wall's face toward the bikes

GameObject* Block(const char* name, Vector3 centre, Vector3 size, int layer, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(centre);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
}

// The box is 2 m deep and centred 1 m behind kWallZ, so its near face lies exactly at -1400. It
// spans x from -200 to 200, wide enough for the slanted approaches.
GameObject* Wall() { return Block("Wall", Vector3(0, 3, kWallZ + 1), Vector3(400, 6, 2), 10); }

// Signed pitch, positive with the nose down. Euler angles run from 0 to 360, so 350 becomes -10
// and differences between two pitches stay meaningful.
float Pitch(const MotorbikeController& b) {
    float x = b.model->root->localEulerAngles().x;
    return x > 180 ? x - 360 : x;
}

struct Approach {
    float yaw;  // degrees from straight at the wall
};

class IntoTheWall : public ::testing::TestWithParam<Approach> {};

// Runs once per yaw. The bike starts 60 m short of the wall with full throttle and has 12 s to hit
// it, lose speed and settle along or against it.
TEST_P(IntoTheWall, SlowsIsPushedBackNeverGainsSpeedAndNeverEndsBeyondIt) {
    engine::testing::TestWorld tw{1.0f / 60.0f};
    bikerig::FlatRoad();
    Wall();
    Racer racer;
    const float yaw = GetParam().yaw;
    racer.SetUp("Street300", false, Vector3(0, 0, kWallZ - 60));
    MotorbikeController* b = racer.bike;
    b->model->root->SetRotation(Quaternion::Euler(0, yaw, 0));
    // The travel direction and its target are held apart from the model's rotation, so all three
    // are set to the same heading before the run starts.
    b->translateForward = b->model->root->forward();
    b->v->m_translateForwardTarget = b->translateForward;
    b->model->_AIController = GameObject::Create("AI")->AddComponent<AIController>();
    racer.Go();
    racer.Pedal(1);
    bool hit = false;
    float before = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        before = b->speed.now;
        tw.Step();
        // The tail kick tips the nose briefly toward the wall; the rear, sliding along it once the
        // bike has turned parallel, never gets through it.
        ASSERT_LE(b->model->position.front->position().z, kWallZ + 0.3f) << "yaw " << yaw << " frame " << i;
        ASSERT_LT(b->model->root->position().z, kWallZ + 0.1f) << "yaw " << yaw << " frame " << i;
        // Only the first frame with a loss enters here. The throttle closes at once, so that later
        // speed checks are not fighting the engine.
        if (b->v->rl_reduceSpeed > 0 && !hit) {
            hit = true;
            racer.Pedal(0);
            // The loss is queued and taken at the next speed update.
            const float loss = b->v->rl_reduceSpeed;
            // The ratio falls evenly from 1 head-on to 0 parallel: yaw 20 gives 70 / 90 = 0.78 and
            // yaw 70 gives 20 / 90 = 0.22. The sign of the yaw does not matter, so -35 gives 0.61.
            EXPECT_NEAR(b->v->rl_frontHitAngleRatio, (90 - std::fabs(yaw)) / 90, 0.05f);
            tw.Step();
            // The bound starts from the speed before the hit frame, with 1 km/h of slack, and
            // stops at zero because a loss larger than the speed must not be expected to reverse
            // the bike.
            EXPECT_LE(b->speed.now, std::max(before - loss + 1, 0.0f)) << "yaw " << yaw;
        }
        if (hit) {
            // One frame of acceleration is allowed for, since the drive may still add that much
            // within a step.
            EXPECT_LE(std::fabs(b->speed.now), std::fabs(before) + 1e-3f + b->accelerationForce / 60) << "yaw " << yaw;
            EXPECT_GT(b->speed.now, -0.5f) << "stopped, not thrown backwards";
        }
    }
    EXPECT_TRUE(hit) << "yaw " << yaw;
    // Half a second lets the tail kick die away, after which the front must keep to 1 cm instead
    // of the 30 cm allowed during the hit.
    tw.Step(30);
    EXPECT_LE(b->model->position.front->position().z, kWallZ + 0.01f) << "yaw " << yaw;
    EXPECT_EQ(b->model->crashCount, 0) << "a computer bike only slows";
}

INSTANTIATE_TEST_SUITE_P(Angles, IntoTheWall,
                         ::testing::Values(Approach{0}, Approach{20}, Approach{45}, Approach{70}, Approach{-35}));

class Walls : public ::testing::Test {
protected:
    engine::testing::TestWorld tw{1.0f / 60.0f};
    Racer racer;
    std::vector<std::string> logs;
    int listener = 0;

    void SetUp() override {
        bikerig::FlatRoad();
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        listener = engine::Debug::AddListener([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override { engine::Debug::RemoveListener(listener); }
    // Counts messages that contain the text, not occurrences: a message holding it twice still
    // adds one.
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The contact the physics reports when the collision body touches `other`.
    static engine::Collision Contact(GameObject* other, Vector3 normal, Vector3 point) {
        engine::Collision c;
        c.collider = other->GetComponent<engine::Collider>();
        engine::ContactPoint p;
        p.point = point;
        // The normal points from the touched body toward the bike: minus the bike's forward is
        // head-on, its right is grazing and straight up is the ground.
        p.normal = normal;
        p.otherCollider = c.collider;
        c.contacts.push_back(p);
        return c;
    }
    // Accelerates from z = -1500 until the speed is reached or 30 s have passed. It returns in
    // either case with the throttle still open, so tests that need the exact speed read it from
    // the bike, and those that need it to stay put close the throttle.
    MotorbikeController* DriveTo(float kph, bool user) {
        racer.SetUp("Street300", user, Vector3(0, 0, -1500));
        racer.Go();
        racer.Pedal(1);
        MotorbikeController* b = racer.bike;
        for (int i = 0; i < 60 * 30 && b->speed.now < kph; ++i) tw.Step();
        return b;
    }
};

TEST_F(Walls, HeadOnLosesAllTheSpeedAndKicksTheTailUpByTheFullAngle) {
    MotorbikeController* b = DriveTo(120, false);
    const float speed = b->speed.now;
    const float pitch = Pitch(*b);
    b->RoadLimitProcess(-b->model->root->forward(), Vector3::zero(), 0, false);
    EXPECT_NEAR(b->v->rl_frontHitAngleRatio, 1, 1e-4f);
    // No step has run since the hit, so the whole loss is still waiting in reduce and can be
    // compared with the speed read before.
    EXPECT_NEAR(b->speed.reduce, speed, 1e-2f);
    EXPECT_NEAR(b->v->rl_jackknifeRatio, 1, 1e-4f);
    EXPECT_NEAR(Pitch(*b) - pitch, 45, 0.05f) << "tail up is nose down";
    EXPECT_EQ(b->wheelOnGround, 1) << "no drive until the ground step runs again";
    EXPECT_NEAR(b->GetHitImpluse(Vector3::zero(), Vector3::zero()), speed, 1e-2f);
}

TEST_F(Walls, MovingAwayOrGrazingNeverAddsSpeedOrTipsTheTailDown) {
    MotorbikeController* b = DriveTo(80, false);
    struct Case {
        const char* name;
        // 180 degrees would be head-on. At 90 the bike runs parallel to the wall, and below 90 it
        // is already leaving it.
        float angle;  // between the wall normal and the bike's forward
    };
    for (const Case c : {Case{"moving away", 10}, Case{"parallel, moving away", 60}, Case{"grazing", 90}}) {
        const Vector3 forward = b->model->root->forward();
        const Vector3 normal = Quaternion::AngleAxis(c.angle, Vector3::up()) * forward;
        const float pitch = Pitch(*b);
        // Clears the queued loss so that one case cannot show up in the next.
        b->speed.reduce = 0;
        b->RoadLimitProcess(normal, Vector3::zero(), 0, false);
        EXPECT_GE(b->v->rl_frontHitAngleRatio, 0.0f) << c.name;
        EXPECT_GE(b->speed.reduce, 0.0f) << c.name;
        EXPECT_NEAR(b->speed.reduce, 0.0f, 1e-3f) << c.name;
        // Nose down is positive, so a smaller pitch would mean the tail was pushed down.
        EXPECT_GE(Pitch(*b), pitch - 1e-3f) << c.name;
    }
}

TEST_F(Walls, OnlyAHardContactOfThePlayersBikeCrashesAndTheGroundNeverDoes) {
    // Wall and obstacle stand 40 m to either side of the bike's straight path, so the only
    // contacts with them are the ones handed over below.
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    GameObject* ground = GameObject::Find("Road");
    GameObject* obstacle = Block("Obstacle", Vector3(-40, 3, -1300), Vector3(2, 2, 2), 8);
    MotorbikeController* b = DriveTo(60, true);
    MotorbikeModel* m = b->model.get();
    const Vector3 at = m->position.front->position();
    const Vector3 back = -m->root->forward();

    // A head-on wall hit leaves its ratio behind; the ground touched from above is judged by its
    // own contact and never crashes.
    b->RoadLimitProcess(back, at, 0, false);
    m->OnCollisionEnter(Contact(ground, Vector3::up(), at));
    EXPECT_EQ(m->crashCount, 0);
    // A grazing wall contact costs almost nothing and never crashes.
    m->OnCollisionEnter(Contact(wall, m->root->right(), at));
    EXPECT_EQ(m->crashCount, 0);
    // A head-on obstacle crashes by its own angle.
    m->OnCollisionEnter(Contact(obstacle, back, at));
    EXPECT_EQ(m->crashCount, 1);
    EXPECT_TRUE(m->isCrashed);
    EXPECT_FALSE(m->canCrash);
    // While crashed nothing crashes again.
    m->OnCollisionEnter(Contact(wall, back, at));
    EXPECT_EQ(m->crashCount, 1);
    // A single message shows that the second contact was dropped before it could start another
    // crash, not merely left uncounted.
    EXPECT_EQ(Count("without a race manager"), 1);
}

TEST_F(Walls, AComputerBikeNeverCrashes) {
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    MotorbikeController* b = DriveTo(100, false);
    MotorbikeModel* m = b->model.get();
    auto* ai = GameObject::Create("AI")->AddComponent<AIController>();
    // The attached AIController marks the bike as computer-driven; the same head-on contact
    // crashes a player's bike in the other tests.
    m->_AIController = ai;
    m->OnCollisionEnter(Contact(wall, -m->root->forward(), m->position.front->position()));
    EXPECT_EQ(m->crashCount, 0);
    // The bike was brought to about 100 km/h and a head-on hit queues nearly all of it as loss.
    EXPECT_GT(b->speed.reduce, 90.0f) << "but slows";
}

// A straight track of lines every 10 m along z at road height, with a finish trigger.
RoadData* Track() {
    auto* road = GameObject::Create("Track")->AddComponent<RoadData>();
    for (int i = 0; i < 30; ++i) {
        RoadData::Data d;
        // The 30 lines run from z = -1560 to -1270, so there are lines both behind and ahead of a
        // bike that starts at -1500.
        const float z = -1560.0f + 10.0f * static_cast<float>(i);
        d.lineLeft = {-6, bikerig::kGroundHeight, z};
        d.lineRight = {6, bikerig::kGroundHeight, z};
        d.drivings.assign(3, {});
        for (int j = 0; j < 3; ++j) {
            // Three driving points per line, at x = -3, 0 and 3.
            d.drivings[static_cast<std::size_t>(j)].point = {-3.0f + 3.0f * static_cast<float>(j), bikerig::kGroundHeight, z};
            d.drivings[static_cast<std::size_t>(j)].distance = 10;
        }
        d.lineForwardDirection = {0, 0, 1};
        road->datas.push_back(d);
    }
    // These totals are filled in by hand and must match the data above: 30 lines, last index 29,
    // three driving points each.
    road->count = 30;
    road->lastIndex = 29;
    road->drivingsLength = 3;
    return road;
}

TEST_F(Walls, AHardHitCrashesRespawnsOnTheNearestLineAheadWithImmunityAndCountsNoLap) {
    RoadData* road = Track();
    MotorbikeController* b = DriveTo(60, true);
    MotorbikeModel* m = b->model.get();
    const Vector3 crashAt = m->root->position();
    // The finish line lies between the crash and the line the bike is put back on.
    Vector3 respawn;
    Vector3 direction;
    // Asks the track for the respawn place from the crash position beforehand, giving the expected
    // values for the checks after the respawn.
    road->GetPositionAndDirectionFromBike(crashAt, respawn, direction);
    ASSERT_GT(respawn.z, crashAt.z + 2);
    Block("Finish", Vector3(0, 3, (crashAt.z + respawn.z) * 0.5f + 1.5f), Vector3(20, 6, 0.2f), 20, true);
    // With the throttle closed the bike stays where it is put, so position and zero speed can be
    // checked a moment after the respawn.
    racer.Pedal(0);
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    m->OnCollisionEnter(Contact(wall, -m->root->forward(), m->position.front->position()));
    ASSERT_EQ(m->crashCount, 1);
    // Drops everything logged during the approach and the hit, so the counts below cover only the
    // wait, the respawn and the immunity.
    logs.clear();

    tw.StepSeconds(2.9f);
    EXPECT_TRUE(m->isCrashed) << "3 s on the ground first";
    // 2.9 s and then 3.1 s after the crash bracket the respawn at 3 s.
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(m->isCrashed);
    // Only x and z are compared here; that the wheels stand on the road is checked once the
    // immunity has ended.
    EXPECT_NEAR(m->root->position().x, respawn.x, 1e-3f);
    EXPECT_NEAR(m->root->position().z, respawn.z, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(m->root->forward(), direction), 0, 0.5f);
    EXPECT_EQ(b->speed.now, 0.0f);
    EXPECT_EQ(m->gameObject()->layer(), MotorbikeModel::RESPAWN_IMMUNITY_LAYER);
    EXPECT_EQ(m->render->gameObject()->layer(), MotorbikeModel::RESPAWN_IMMUNITY_LAYER) << "the whole bike is immune";
    EXPECT_FALSE(m->canCrash);
    EXPECT_EQ(Count("interstitial \"crash_Campaign\""), 1) << "offered at every crash by default";

    tw.StepSeconds(RemoteConfigControl::respawn_immunitytime + 0.2f);
    EXPECT_EQ(m->gameObject()->layer(), MotorbikeModel::BIKE_LAYER);
    // The render object's ordinary layer is not assumed, only that it has left the immunity layer.
    EXPECT_NE(m->render->gameObject()->layer(), MotorbikeModel::RESPAWN_IMMUNITY_LAYER);
    EXPECT_TRUE(m->canCrash);
    EXPECT_EQ(b->wheelOnGround, 3) << "settled on the road";
    EXPECT_EQ(Count("CheckFinish"), 0) << "no sweep from the crash to the respawn point";
}

TEST_F(Walls, WithNoLineAheadTheBikeStaysWhereItIsFacingItsWay) {
    MotorbikeController* b = DriveTo(50, true);
    MotorbikeModel* m = b->model.get();
    racer.Pedal(0);
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    m->OnCollisionEnter(Contact(wall, -m->root->forward(), m->position.front->position()));
    // Taken after the contact, when the nose may already be tipped by the hit. The 46 degrees
    // allowed below are the full 45 degree kick plus one.
    const Vector3 forward = m->root->forward();
    tw.StepSeconds(3.2f);
    const Vector3 f = m->root->forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
    EXPECT_NEAR(Vector3::Angle(f, forward), 0, 46) << "keeps its heading (the tail kick aside)";
    EXPECT_FALSE(std::isnan(m->root->position().x));
}

TEST_F(Walls, WithTheRaceManagerTheDriverIsPausedAndTheRiderIsImmuneWithTheBike) {
    auto* manager = GameObject::Create("InGameManager")->AddComponent<InGameManager>();
    MotorbikeController* b = DriveTo(50, true);
    // The crash handling reaches the driver and rider through the manager's link, so it must be
    // set before the contact.
    manager->userLink = racer.link;
    MotorbikeModel* m = b->model.get();
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    m->OnCollisionEnter(Contact(wall, -m->root->forward(), m->position.front->position()));
    ASSERT_EQ(m->crashCount, 1);
    EXPECT_EQ(Count("without a race manager"), 0);
    tw.Step();
    EXPECT_FALSE(racer.driver->enabled()) << "no input reaches the rider";
    tw.StepSeconds(3.2f);
    EXPECT_TRUE(racer.driver->enabled());
    // The rider is an object of its own with its own layer, so it is checked apart from the bike,
    // both during the immunity and after it.
    EXPECT_EQ(racer.rider->gameObject()->layer(), MotorbikeModel::RESPAWN_IMMUNITY_LAYER);
    tw.StepSeconds(RemoteConfigControl::respawn_immunitytime + 0.2f);
    EXPECT_NE(racer.rider->gameObject()->layer(), MotorbikeModel::RESPAWN_IMMUNITY_LAYER);
    EXPECT_TRUE(m->canCrash) << "the driver is back and enabled";
    // The fixture destroys the racer before the world that holds the manager, so the manager's
    // hold on the link is dropped first.
    manager->userLink.reset();
}

TEST_F(Walls, TheAdvertIsOfferedEveryFewCrashesUpToItsLimit) {
    RemoteConfigControl::inter_per_crash = 2;
    RemoteConfigControl::inter_crash_max = 5;
    // The race type is part of the advert's name: crash_Tournament here, crash_Campaign in the
    // respawn test.
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    MotorbikeController* b = DriveTo(30, true);
    MotorbikeModel* m = b->model.get();
    GameObject* wall = Block("Wall", Vector3(40, 3, -1300), Vector3(2, 6, 2), 10);
    std::vector<int> offered;
    for (int crash = 1; crash <= 6; ++crash) {
        const int before = Count("interstitial \"crash_Tournament\"");
        // A respawn leaves the bike at zero speed, so each round sets 50 again to make every hit
        // equally hard.
        b->speed.SetNow(50, tw.frameTime());
        m->OnCollisionEnter(Contact(wall, -m->root->forward(), m->position.front->position()));
        ASSERT_EQ(m->crashCount, crash);
        // Waits out the time on the ground and the immunity, with half a second to spare, because
        // the next contact counts only once canCrash is true again.
        tw.StepSeconds(3.2f + RemoteConfigControl::respawn_immunitytime + 0.5f);
        ASSERT_TRUE(m->canCrash);
        if (Count("interstitial \"crash_Tournament\"") > before) offered.push_back(crash);
    }
    // Every second crash would be 2, 4 and 6, but 6 lies beyond the limit of 5.
    EXPECT_EQ(offered, (std::vector<int>{2, 4}));
    // These settings are static and outlive the test, so they are set again for the tests that run
    // after it.
    RemoteConfigControl::inter_per_crash = 1;
    RemoteConfigControl::inter_crash_max = -1;
}

}  // namespace
