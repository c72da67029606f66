// Show mode: the idle clips by bike type and show type, the weights of the idle choices, the bike
// body under the rider's weight, and the race start's ready pose on the lobby rider.
#include "RiderRig.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "engine/anim/Animation.h"
#include "foundation/TransformHelper.h"

#include <gtest/gtest.h>

#include <map>

using engine::Vector3;
using Type = MotorbikeData::MotorbikeType;
using Show = RiderController::ShowType;

namespace {

// Each test gets its own TestWorld and a fresh RiderLeo. The world is a member, so it exists
// before SetUp instantiates the rider and is torn down after the test body ends. The rider is not
// yet in show mode when a test starts: the test first makes a bike with ShowBike and then hands it
// to InitializeShow, which seats or places the rider and picks the clips. Results are read through
// clips() and body() or straight from the controllers.
class RiderShow : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    RiderController* rider = nullptr;
    void SetUp() override { rider = riderrig::MakeRider(); }
    // The result of MakeBike is used at once, so the name must be one that has a bike template.
    // The bike is put at the origin unturned, which lets tests read the rider's placement without
    // a bike offset.
    MotorbikeController* ShowBike(const std::string& name) {
        MotorbikeController* bike = bikerig::MakeBike(name);
        bike->InitializeShow(Vector3::zero(), Vector3::zero(), true);
        return bike;
    }
    engine::Animation* clips() { return rider->modelOriginal->clipPlayer(); }
    engine::Transform* body(MotorbikeController* bike) { return bike->modelOriginal->body->transform(); }
};

// One rider goes through all the cases, so each case also tests the change from the previous one.
// The last case follows a rider playing "Start" and expects silence, so InitializeShow with
// Show::None has to stop a running clip as well as start none.
TEST_F(RiderShow, SingleClipShowsByBikeType) {
    struct Case {
        const char* bike;
        Show type;
        const char* clip;  // null: nothing plays
    } cases[] = {
        {"Scout125", Show::IdleOnly, "Idle Base5"}, {"Street300", Show::IdleOnly, "Idle Base1"},
        {"Furia950", Show::IdleOnly, "Idle Base1"}, {"Street300", Show::Ride, "Start"},
        {"Street300", Show::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bike);
        MotorbikeController* bike = ShowBike(c.bike);
        rider->InitializeShow(bike, c.type);
        tw.Step();
        EXPECT_FALSE(rider->play);
        if (c.clip) {
            EXPECT_TRUE(clips()->IsPlaying(c.clip));
        } else {
            EXPECT_FALSE(clips()->isPlaying());
        }
        // Seated on the bike's mount, the bike's body pressed down by the seat offset.
        engine::Transform* mount = bike->modelOriginal->riderPosition.get();
        EXPECT_LT(Vector3::Distance(rider->transform()->position(), mount->position()), 1e-4f);
        TransformHelper* b = bike->modelOriginal->body.get();
        EXPECT_LT(Vector3::Distance(b->transform()->localPosition(),
                                    b->defaultPosition() + MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET), 1e-5f);
        EXPECT_FALSE(rider->shawdow->activeSelf());
        // The same rider is seated again in the next case, so it has to outlive the bike it sat
        // on.
        engine::Object::DestroyImmediate(bike->gameObject());
    }
}

TEST_F(RiderShow, NewPoseStandsBesideTheBikeWithItsShadow) {
    MotorbikeController* bike = ShowBike("Street300");
    rider->InitializeShow(bike, Show::NewPose);
    tw.Step();
    EXPECT_TRUE(rider->shawdow->activeSelf());
    // The pose is measured in local space: 0.8 along negative x and 0.35 along positive z, turned
    // 60 degrees about y and scaled to 95 percent.
    EXPECT_LT(Vector3::Distance(rider->transform()->localPosition(), Vector3(-0.8f, 0, 0.35f)), 1e-5f);
    EXPECT_NEAR(rider->transform()->localEulerAngles().y, 60, 1e-3f);
    EXPECT_LT(Vector3::Distance(rider->transform()->localScale(), Vector3::one() * 0.95f), 1e-6f);
    EXPECT_TRUE(clips()->IsPlaying("Idle Loop"));
    tw.StepSeconds(3 * 5 + 0.5f);  // at most five loops, then "Idle"
    bool sawIdle = false;
    for (int i = 0; i < 60 * 20 && !sawIdle; ++i) {
        tw.Step();
        // Both conditions are needed because two clips can play at once during a blend. The change
        // counts once "Idle" runs and the loop has ended.
        sawIdle = clips()->IsPlaying("Idle") && !clips()->IsPlaying("Idle Loop");
    }
    EXPECT_TRUE(sawIdle);
}

TEST(RiderShowChoices, BaseIdlesAndVariationsFollowTheirWeights) {
    // The fixed seed makes the draws the same on every run. With 30000 draws the standard
    // deviation of a share of 0.4 is about 0.003, so the tolerance of 0.015 leaves about five
    // deviations of room while still telling 1/6 from 2/6.
    engine::Random::InitState(11);
    constexpr int kDraws = 30000;
    std::map<int, int> other, scooter;
    for (int i = 0; i < kDraws; ++i) {
        ++other[RiderController::IdleBaseNumber(Type::Touring)];
        ++scooter[RiderController::IdleBaseNumber(Type::Scooter)];
    }
    EXPECT_EQ(other.count(5), 0u) << "base idle 5 is the scooter's";
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NEAR(other[n] / double(kDraws), 0.2, 0.015) << n;
        EXPECT_NEAR(scooter[n] / double(kDraws), 0.2, 0.015) << n;
    }
    EXPECT_NEAR(other[4] / double(kDraws), 0.4, 0.015) << "twice as often as each other base idle";
    EXPECT_NEAR(scooter[5] / double(kDraws), 0.2, 0.015);

    struct Case {
        Type type;
        // Shares are in sixths. Touring gives one to each of the six clips. Sport has no clip 2
        // and gives clip 3 two sixths; Scooter does the same and also has no clip 6, with two
        // sixths for clip 5.
        std::map<int, double> share;  // clip number -> expected share without a previous pick
    } cases[] = {
        {Type::Touring, {{1, 1 / 6.0}, {2, 1 / 6.0}, {3, 1 / 6.0}, {4, 1 / 6.0}, {5, 1 / 6.0}, {6, 1 / 6.0}}},
        {Type::Sport, {{1, 1 / 6.0}, {3, 2 / 6.0}, {4, 1 / 6.0}, {5, 1 / 6.0}, {6, 1 / 6.0}}},
        {Type::Scooter, {{1, 1 / 6.0}, {3, 2 / 6.0}, {4, 1 / 6.0}, {5, 2 / 6.0}}},
    };
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[RiderController::IdleVariationNumber(c.type, -1)];
        // Only clips that came up are visited, yet a missing one still fails the test: its share
        // of at least 1/6 would be spread over at most five others, which lifts one of them by
        // 0.033 or more, beyond the tolerance.
        for (const auto& [clip, count] : seen) {
            ASSERT_TRUE(c.share.count(clip)) << "variation " << clip << " on type " << static_cast<int>(c.type);
            EXPECT_NEAR(count / double(kDraws), c.share.at(clip), 0.015) << clip;
        }
        // Never the one chosen just before.
        for (const auto& [previous, share] : c.share)
            for (int i = 0; i < 200; ++i) ASSERT_NE(RiderController::IdleVariationNumber(c.type, previous), previous);
    }
}

TEST_F(RiderShow, AllModeCyclesBaseIdlesAndVariationsAndNeverPlaysTheScootersOnes) {
    engine::Random::InitState(5);
    MotorbikeController* bike = ShowBike("Street300");  // a Sport bike
    rider->InitializeShow(bike, Show::All);
    tw.Step();
    EXPECT_TRUE(clips()->IsPlaying("Idle Base1"));
    std::map<std::string, int> started;
    // Remembers whether each clip was dominant on the previous step, so that a start is counted
    // once, when the clip's weight passes 0.5, and not on every step it plays. Idle Base1 is
    // already running and counts on the first pass; the sum of bases below therefore takes only 2
    // to 4.
    std::map<std::string, bool> was;
    for (int i = 0; i < 60 * 240; ++i) {
        tw.Step();
        for (const auto& state : clips()->states()) {
            const bool now = state->enabled && state->weight > 0.5f;
            if (now && !was[state->name()]) ++started[state->name()];
            was[state->name()] = now;
        }
    }
    EXPECT_EQ(started["Idle Base5"], 0);
    EXPECT_EQ(started["Idle2"], 0) << "a Sport rider never plays variation 2";
    int variations = 0;
    for (int n : {1, 3, 4, 5, 6}) variations += started["Idle" + std::to_string(n)];
    EXPECT_GT(variations, 3) << "variations come up now and then";
    int bases = 0;
    for (int n : {2, 3, 4}) bases += started["Idle Base" + std::to_string(n)];
    EXPECT_GT(bases, 3);
}

TEST_F(RiderShow, TheBikeRisesWhileTheRiderLeavesTheSeatAndSinksAgain) {
    MotorbikeController* bike = ShowBike("Street300");
    rider->InitializeShow(bike, Show::All);
    tw.Step();
    TransformHelper* b = bike->modelOriginal->body.get();
    const Vector3 rest = b->defaultPosition();
    // Playing the clip directly avoids waiting for a random pick. The rise takes 0.055 / 0.2 =
    // 0.275 s after the 0.1 s delay, so it is over at 0.375 s, ahead of the check at 0.6 s.
    clips()->Play("Idle6");
    tw.StepSeconds(0.6f);  // 0.1 s, then 0.055 m at 0.2 m/s
    EXPECT_LT(rider->_motorbikeSeatSuspensionPositionOffset.sqrMagnitude(), 1e-10f);
    EXPECT_LT(Vector3::Distance(b->transform()->localPosition(), rest), 1e-5f);
    // This check falls at 5.1 s. Counting the 4.9 s hold from the end of the rise, the body starts
    // down at about 5.275 s and is seated by 5.55 s, before the last check at 6.1 s.
    tw.StepSeconds(4.5f);
    EXPECT_LT(Vector3::Distance(b->transform()->localPosition(), rest), 1e-5f) << "held for 4.9 s";
    tw.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(rider->_motorbikeSeatSuspensionPositionOffset,
                                MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET), 1e-5f);
    EXPECT_LT(Vector3::Distance(b->transform()->localPosition(), rest + MotorbikeController::SEAT_SUSPENSION_POSITION_OFFSET),
              1e-5f);
}

TEST_F(RiderShow, MovingToAnotherBikeKeepsTheClipsAndTheStartCallsPlayTheirClips) {
    MotorbikeController* first = ShowBike("Street300");
    rider->InitializeShow(first, Show::IdleOnly);
    // Lets the clip move off time zero, so that a restart on the second bike would show up as a
    // different time.
    tw.Step(20);
    const float time = clips()->GetState("Idle Base1")->time;
    MotorbikeController* second = ShowBike("Furia950");
    second->transform()->SetPosition(Vector3(5, 0, 0));
    rider->InitializeMotorbikeShow(second);
    EXPECT_LT(Vector3::Distance(rider->transform()->position(), second->modelOriginal->riderPosition->position()), 1e-4f);
    EXPECT_TRUE(clips()->IsPlaying("Idle Base1"));
    // No step lies between the two readings, so the times must be equal and not merely close.
    EXPECT_FLOAT_EQ(clips()->GetState("Idle Base1")->time, time) << "the clip runs on";
    rider->PlayStartAnim();
    EXPECT_TRUE(clips()->IsPlaying("Idle2"));
    rider->ReadyPlayMotion();
    EXPECT_TRUE(clips()->IsPlaying("Start"));
}

TEST_F(RiderShow, StartingARaceShowsTheLobbyRidersReadyPose) {
    GameData* data = GameData::instance();
    ASSERT_NE(data, nullptr);
    // Clearing the selection first makes the result independent of what was selected earlier. The
    // rider checked here comes from GameData, not from the fixture.
    data->selectPurchaseRiderIndex(-1);
    data->AddPurchaseRider(0);
    data->selectPurchaseRiderIndex(0);
    ASSERT_NE(data->selectRider(), nullptr);
    auto* lobbyRider = data->selectRider()->GetComponent<RiderController>();
    ASSERT_NE(lobbyRider, nullptr);
    MotorbikeController* bike = ShowBike("Street300");
    lobbyRider->InitializeShow(bike, Show::IdleOnly);
    tw.Step();
    GamePlaying* playing = GamePlaying::instance();
    ASSERT_NE(playing, nullptr);
    GameData::RaceData race;
    race.mapID = 1;
    playing->raceData = race;
    playing->realRaceData = &race;
    playing->raceType = GameData::RaceType::Practice;
    playing->StartRace(0, nullptr);
    // Checked without a step in between, so StartRace itself has to start the clip.
    EXPECT_TRUE(lobbyRider->modelOriginal->clipPlayer()->IsPlaying("Start"));
    data->selectPurchaseRiderIndex(-1);
}

}  // namespace
