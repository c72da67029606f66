// The race intro: the curtain, the camera flight around the player's bike and the hand-over to the HUD.
#include "content/screens/ScreenTemplates.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Selectable.h"
#include "foundation/CTime.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "screens/UI_Curtain.h"
#include "screens/UI_InGame_Intro.h"
#include "screens/UI_InGame_Main.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// Builds a one-bike race with a camera for the intro to fly, and follows the intro until it opens
// the HUD. The race type and options are set before the intro is shown, because they decide what
// it offers, such as the tutorial panel or the automatic driving switch. The tests then step the
// world and watch the flight, the skip flag and the HUD's instance, which appears either when the
// flight time is up or after a tap on the background. The last test needs no screen and checks the
// path calculation alone.
class RaceIntro : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        content::RegisterScreenTemplates();
        auto* manager = GameObject::Create("InGameManager")->AddComponent<InGameManager>();
        manager->lapCount = 2;
        auto link = std::make_shared<LinkController>();
        GameObject* bikeGo = GameObject::Create("Player");
        link->motorbike = bikeGo->AddComponent<MotorbikeController>();
        link->motorbike->model = bikeGo->AddComponent<MotorbikeModel>();
        bikeRoot = GameObject::Create("Root")->transform();
        // The bike stands about 58 units from the origin, so a camera within 20 of it cannot also
        // be circling the origin.
        bikeRoot->SetLocalPosition({30, 0, 50});
        link->motorbike->model->root = bikeRoot;
        manager->userLink = link;
        manager->allLinks.push_back(link);
        manager->allLinkCount = 1;
        auto* effect = GameObject::Create("InGameCameraEffect")->AddComponent<InGameCameraEffect>();
        effect->camera = GameObject::Create("RaceCamera")->AddComponent<engine::Camera>();
        // The test keeps the transform of the same camera the effect holds, to see where the
        // flight puts it.
        camera = effect->camera->transform();
    }

    engine::testing::TestWorld world;
    engine::Transform* bikeRoot = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(RaceIntro, FliesAroundTheBikeThenOpensTheHudWhenTheFlightEnds) {
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    UI_InGame_Intro* intro = UI::Show<UI_InGame_Intro>();
    ASSERT_NE(intro, nullptr);
    world.Step(1);
    // The flight exists once the first frame has run, so it is read after the step.
    ASSERT_NE(intro->flight(), nullptr);
    const float pathTime = intro->flight()->pathTime;
    EXPECT_GT(pathTime, 1);
    // The camera flies near the bike, not near the world's origin.
    EXPECT_LT((camera->position() - bikeRoot->position()).magnitude(), 20);
    EXPECT_FALSE(intro->UI_automaticDriving);  // not offered in a tournament race

    // Starts at one frame because the step above already used up that much of the flight.
    float t = world.frameTime();
    // The extra second bounds the loop, so a HUD that never opens fails the assertion below
    // instead of hanging the test.
    while (!UI_InGame_Main::Instance() && t < pathTime + 1) {
        world.Step(1);
        t += world.frameTime();
    }
    ASSERT_NE(UI_InGame_Main::Instance(), nullptr);
    EXPECT_NEAR(t, pathTime, 0.1f);
    EXPECT_TRUE(intro->isClose);
    // The curtain stays at the bottom of the stack, lifted.
    std::vector<UI*> stack = UI::stack();
    ASSERT_FALSE(stack.empty());
    // The cast gives null for any other screen, so this also checks that the curtain is what lies
    // at the bottom.
    auto* curtain = dynamic_cast<UI_Curtain*>(stack.front());
    ASSERT_NE(curtain, nullptr);
    EXPECT_FLOAT_EQ(curtain->value(), 0);
}

TEST_F(RaceIntro, ATapOnTheBackgroundEndsTheFlightAtOnce) {
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    InGameManager::instance()->StopAllCoroutines();  // its own set-up would open a second intro
    UI_InGame_Intro* intro = UI::Show<UI_InGame_Intro>();
    world.StepSeconds(0.5f);
    // Half a second in, the flight is still running, so the HUD that opens later must come from
    // the tap.
    ASSERT_EQ(UI_InGame_Main::Instance(), nullptr);
    engine::testing::UIDriver ui(world);
    // A tournament race opens with its knockout tutorial over the flight: the first tap closes it.
    ASSERT_TRUE(ui.shown("UI_InGame_Intro/TournamentTutorialPanel"));
    ASSERT_TRUE(ui.press("UI_InGame_Intro/TournamentTutorialPanel"));
    // The tap that closes the tutorial must not also count as a skip.
    EXPECT_FALSE(intro->skip);
    EXPECT_FALSE(ui.shown("UI_InGame_Intro/TournamentTutorialPanel"));
    ASSERT_TRUE(ui.press("UI_InGame_Intro/Shadow")) << ui.press("UI_InGame_Intro/Shadow").describe();
    EXPECT_TRUE(intro->skip);
    // Two frames are far less than the flight, which lasts over a second, so the HUD is here
    // because of the skip.
    world.Step(2);
    EXPECT_NE(UI_InGame_Main::Instance(), nullptr);
    EXPECT_TRUE(intro->isClose);
}

TEST_F(RaceIntro, PracticeKeepsTheAutomaticDrivingSwitchWithTheOption) {
    GamePlaying::instance()->raceType = GameData::RaceType::Practice;
    GameSetting::instance()->automaticDriving = true;
    UI_InGame_Intro* intro = UI::Show<UI_InGame_Intro>();
    world.Step(2);
    // The switch is null where it is not offered, as in a tournament, so it is checked before its
    // state is read.
    ASSERT_TRUE(intro->UI_automaticDriving);
    EXPECT_TRUE(intro->UI_automaticDriving->isOn());
}

}  // namespace

namespace {

TEST(RaceIntroFlight, FollowsTheTrackLinesDownToTheBike) {
    engine::testing::TestWorld world;
    auto* road = engine::GameObject::Create("Road")->AddComponent<RoadData>();
    road->datas.resize(30);
    for (int i = 0; i < 30; ++i) {
        // A track running along world x; the bike faces along it (yaw 90).
        road->datas[static_cast<size_t>(i)].lineLeft = engine::Vector3(5.0f * i, 0, 4);
        road->datas[static_cast<size_t>(i)].lineRight = engine::Vector3(5.0f * i, 0, -4);
    }
    const engine::Vector3 bike(10, 0, 0);
    auto points = UI_InGame_Intro::RoadFlight(*road, bike, engine::Quaternion::Euler({0, 90, 0}), 80);
    // Four points are the fewest for which the loop below compares at least one pair.
    ASSERT_GE(points.size(), 4u);
    // Starts far ahead of the bike in its own space, high, and closes in to behind it.
    EXPECT_GT(points.front().position.z, 60);
    // Seen from the bike, the middle of the track has no sideways offset; a path left in world
    // space would show its distance along x here.
    EXPECT_NEAR(points.front().position.x, 0, 1e-3);
    EXPECT_FLOAT_EQ(points.front().position.y, 4);
    // The last two points are left out of the steady approach; the final one is checked
    // separately, behind the bike. Writing i + 2 on the left also keeps the unsigned size from
    // wrapping below zero.
    for (size_t i = 1; i + 2 < points.size(); ++i) EXPECT_LT(points[i].position.z, points[i - 1].position.z);
    EXPECT_LT(points.back().position.z, 0);
    // A road without lines gives an empty path, not a made-up one.
    EXPECT_TRUE(UI_InGame_Intro::RoadFlight(RoadData(), bike, engine::Quaternion::identity()).empty());
}

}  // namespace
