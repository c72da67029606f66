// The racer link, the driver interface, the rider's input half and automatic driving.
#include "BikeRig.h"

#include "data/GameEnvironment.h"
#include "devtools/CheatManager.h"
#include "devtools/ZoreConsoleUtility.h"
#include "engine/scene/Resources.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "race/AIController.h"
#include "race/ResultBoard.h"

#include <gtest/gtest.h>

using bikerig::Racer;
using Code = InputController::InputCode;

namespace {

// Exercises the chain that carries input to the bike: a driver raises codes, the link passes
// steering and pedal codes to the rider, and the rider turns them into handle, throttle, brake or
// reverse on the bike. The tests swap the driver on a live link, by hand and through automatic
// driving, and check who is still heard. Each starts on a flat road with a player's racer already
// set up. Replaced drivers stay alive until the frame ends, so a step is needed before their
// removal can be seen.
class RacerLink : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    Racer racer;
    void SetUp() override {
        bikerig::FlatRoad();
        racer.SetUp("Street300", true);
    }
};

TEST_F(RacerLink, BuildsTheRacerInOrder) {
    EXPECT_EQ(racer.link->motorbike.get(), racer.bike);
    EXPECT_EQ(racer.link->rider.get(), racer.rider);
    EXPECT_EQ(racer.link->input.get(), racer.driver);
    EXPECT_FALSE(racer.link->AI);
    EXPECT_TRUE(racer.bike->play) << "the bike was set up";
    EXPECT_TRUE(racer.rider->play);
    EXPECT_TRUE(racer.bike->turnOn()) << "the rider switched the engine on";
    // The rider's pedals stay closed after set-up; tests that need them open the flag themselves.
    EXPECT_FALSE(racer.rider->accelerationBrakeHandleEnable);
    EXPECT_EQ(racer.driver->initializeCalls, 1);
    EXPECT_EQ(racer.driver->lastPositionIndex, 0);
}

TEST_F(RacerLink, RoutesSteeringAndPedalsToTheRiderAndIgnoresTheRest) {
    racer.driver->Send(Code::Handle, -0.75f);
    EXPECT_FLOAT_EQ(racer.bike->handle.target, -0.75f);
    EXPECT_FLOAT_EQ(racer.rider->handleTarget(), -0.75f);
    racer.driver->Send(Code::AcceleratorBrake, 0.4f);
    EXPECT_FLOAT_EQ(racer.rider->acceleratorBrake(), 0.4f);
    // Start and Escape carry 1 and -1, values that would show at once if either were taken for a
    // pedal or the steering.
    racer.driver->Send(Code::Start, 1);
    racer.driver->Send(Code::Escape, -1);
    EXPECT_FLOAT_EQ(racer.rider->acceleratorBrake(), 0.4f);
    EXPECT_FLOAT_EQ(racer.bike->handle.target, -0.75f);
}

TEST_F(RacerLink, NewDriverStartsWithTheRouterAloneAndTheOldOneIsSilencedAtOnce) {
    ScriptedInputController* old = racer.driver;
    int oldListener = 0;
    old->onInput.Add([&](Code, float) { ++oldListener; });
    auto* next = engine::GameObject::Create("Next Driver")->AddComponent<ScriptedInputController>();
    int stale = 0;
    // Subscribed before the link takes the driver over, so it must be dropped when the link
    // installs its own router.
    next->onInput.Add([&](Code, float) { ++stale; });
    racer.link->InitializeInput(0, next);
    EXPECT_EQ(racer.link->input.get(), next);
    EXPECT_EQ(next->initializeCalls, 1);

    // In the frame of the swap the old driver still exists but reaches nobody through the link.
    old->Send(Code::AcceleratorBrake, 1);
    old->Send(Code::Handle, 1);
    // The old driver has just sent 1 on both codes, so the zeros show that neither got through and
    // that the swap left no earlier input behind.
    EXPECT_EQ(racer.rider->acceleratorBrake(), 0);
    EXPECT_EQ(racer.bike->handle.target, 0);
    next->Send(Code::Handle, 0.5f);
    EXPECT_FLOAT_EQ(racer.bike->handle.target, 0.5f);
    EXPECT_EQ(stale, 0) << "the new driver's earlier subscribers were removed";
    // The reference is taken before the step because it turns empty when the object is destroyed,
    // which a raw pointer cannot show.
    engine::Ref<ScriptedInputController> oldRef = old;
    tw.Step();
    EXPECT_FALSE(oldRef) << "destroyed at the end of the frame";
    // Sent once more after the old driver is gone, to show that its destruction does not cut the
    // new one's route.
    next->Send(Code::Handle, -0.5f);
    EXPECT_FLOAT_EQ(racer.bike->handle.target, -0.5f);
}

TEST_F(RacerLink, RiderTurnsTheCodeIntoThrottleBrakeOrReverse) {
    RiderController* r = racer.rider;
    MotorbikeController* b = racer.bike;
    r->accelerationBrakeHandleEnable = true;
    // Setting a code only stores it; the second call acts on it. Doing both here makes each code
    // take effect without stepping the world.
    auto code = [&](float value) {
        r->SetAcceleratorBrake(value);
        r->AcceleratorBrakeProcess();
    };
    // Before "GO!": a negative code brakes at a standstill, a positive one revs.
    code(-1);
    EXPECT_FLOAT_EQ(b->brake(), 1);
    code(0.8f);
    EXPECT_FLOAT_EQ(b->accelerator(), 0.8f);
    EXPECT_EQ(b->brake(), 0);

    // At a standstill with the controls open: from +1 straight to -1 changes nothing...
    b->accelerationBrakeHandleEnable = true;
    // A jump from +1 to -1 skips the released pedal, so the bike keeps its full throttle and gets
    // neither brake nor reverse. Passing through 0 first is what opens the way to reverse.
    code(1);
    code(-1);
    EXPECT_FLOAT_EQ(b->accelerator(), 1);
    EXPECT_EQ(b->brake(), 0);
    EXPECT_FALSE(r->_reverse);
    // ...from 0 to -1 asks for reverse.
    code(0);
    EXPECT_EQ(b->accelerator(), 0);
    code(-1);
    EXPECT_TRUE(r->_canReverse);
    EXPECT_TRUE(r->_reverse);

    // A code set twice is acted on once.
    code(0.5f);
    // The brake is set behind the rider's back as a marker. Acting on a positive code clears the
    // brake, as 0.8 did above, so 0.2 surviving the second 0.5 shows that an unchanged code is
    // skipped.
    b->SetBrake(0.2f);
    code(0.5f);
    EXPECT_FLOAT_EQ(b->brake(), 0.2f);

    // Rolling forwards, a negative code brakes.
    b->speed.now = 30;
    code(-0.6f);
    EXPECT_FLOAT_EQ(b->brake(), 0.6f);
}

TEST_F(RacerLink, RiderIgnoresCodesUntilTheStartSignalBegins) {
    racer.Pedal(1);
    // The closed flag holds the code back without losing it: the pedal is not sent again before
    // the throttle opens below.
    tw.Step(3);
    EXPECT_EQ(racer.bike->accelerator(), 0);
    racer.rider->accelerationBrakeHandleEnable = true;
    tw.Step(2);
    EXPECT_FLOAT_EQ(racer.bike->accelerator(), 1) << "the pending change is acted on once enabled";
}

TEST_F(RacerLink, AutomaticDrivingWithoutARaceManagerOrTemplatesLeavesTheDriver) {
    engine::testing::LogCapture log;
    // This overload needs a race manager to find its racer, while the one taking a link goes
    // straight to loading a template. Each reports its own missing piece and leaves the link
    // alone.
    MotorbikeController::SupportAutoDriving(true);
    EXPECT_TRUE(log.Contains("no race manager"));
    MotorbikeController::SupportAutoDriving(racer.link.get(), true);
    EXPECT_TRUE(log.Contains("no computer driver template"));
    EXPECT_EQ(racer.link->input.get(), racer.driver);
    MotorbikeController::SupportAutoDriving(racer.link.get(), false);
    EXPECT_EQ(racer.link->input.get(), racer.driver) << "disabling a human driver does nothing";
}

TEST_F(RacerLink, AutomaticDrivingSwapsToAComputerDriverAndBack) {
    const auto& env = GameEnvironment::instance()->motorbike;
    // Both templates are registered under the paths the game's settings name, since the swap
    // creates its drivers from there.
    engine::Resources::RegisterTemplate(env.AIController, [] {
        auto* go = engine::GameObject::Create("AIController");
        go->AddComponent<AIController>();
        return go;
    });
    // A scripted driver stands under the player's path, so the cast after switching back can tell
    // that this template was used.
    engine::Resources::RegisterTemplate(env.userInputControllerPath, [] {
        auto* go = engine::GameObject::Create("UserInputController");
        go->AddComponent<ScriptedInputController>();
        return go;
    });
    engine::testing::LogCapture log;
    MotorbikeController::SupportAutoDriving(racer.link.get(), true);
    AIController* ai = racer.link->AI.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(racer.link->input.get(), ai);
    EXPECT_TRUE(ai->ready);
    EXPECT_EQ(log.Count("auto driving on"), 1);
    // The second request must neither replace the computer driver nor log again.
    MotorbikeController::SupportAutoDriving(racer.link.get(), true);
    EXPECT_EQ(racer.link->AI.get(), ai) << "enabling twice makes one computer driver";
    EXPECT_EQ(log.Count("auto driving on"), 1);

    // The computer driver's inputs reach the rider through the same link.
    ai->onInput.Invoke(Code::Handle, 0.25f);
    EXPECT_FLOAT_EQ(racer.bike->handle.target, 0.25f);

    MotorbikeController::SupportAutoDriving(racer.link.get(), false);
    // Reading through the raw pointer works only because the replaced driver lives until the end
    // of the frame; after the step below only aiRef may be asked.
    EXPECT_FALSE(ai->ready);
    EXPECT_FALSE(racer.link->AI);
    auto* human = dynamic_cast<ScriptedInputController*>(racer.link->input.get());
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->initializeCalls, 1);
    EXPECT_EQ(log.Count("auto driving off"), 1);
    engine::Ref<AIController> aiRef = ai;
    tw.Step();
    EXPECT_FALSE(aiRef);
}

TEST_F(RacerLink, ThePlayersBikeListensForTheDeveloperRequests) {
    EventDispatcher* bus = EventDispatcher::Instance();
    ASSERT_NE(bus, nullptr);
    // Exactly one listener each: none would leave the commands without effect, two would run each
    // request twice.
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOn), 1u);
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOff), 1u);
    engine::testing::LogCapture log;
    // The command both sets the shared flag and reaches the bike over the event bus; the bike's
    // log line proves the second half.
    ZoreConsoleUtility::GamePlay().Execute({"auto_drive_on"});
    EXPECT_TRUE(CheatManager::isAutoPlay);
    EXPECT_TRUE(log.Contains("SupportAutoDriving(true)"));
    ZoreConsoleUtility::GamePlay().Execute({"auto_drive_off"});
    EXPECT_FALSE(CheatManager::isAutoPlay);
    EXPECT_TRUE(log.Contains("SupportAutoDriving(false)"));

    // A computer bike does not listen; a second set-up does not listen twice.
    Racer computer;
    computer.SetUp("Street300", false, engine::Vector3(10, 0, -1500));
    // Set up again as the player's bike, which must leave the count at 1.
    racer.bike->InitializePlay(engine::Vector3(0, 0, -1500), engine::Vector3::forward(), true);
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOn), 1u);
    // A destroyed bike takes its listeners with it.
    SceneObjectTool::Destroy(racer.bike->gameObject());
    // The listeners are counted after a step, when the destruction has taken effect.
    tw.Step();
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOn), 0u);
    EXPECT_EQ(bus->NonParamsListenerCount(EventKey::RequestAutoDriveOff), 0u);
}

TEST(ResultBoardLaps, ResetPutsTheBoardOnTheGrid) {
    ResultBoard board;
    // All three fields start away from their grid values, so one that Reset skipped would be
    // noticed. Afterwards the lap part is 1 - 1 = 0.
    board.lap = 4;
    board.wrongLap = -2;
    board.start = true;
    board.Reset();
    EXPECT_EQ(board.lap, 1);
    EXPECT_EQ(board.wrongLap, 1);
    EXPECT_FALSE(board.start);
    EXPECT_EQ(board.lap - board.wrongLap, 0) << "the order key's lap part is 0 on the grid";
}

}  // namespace
