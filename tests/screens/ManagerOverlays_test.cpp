// The game manager's overlays: the blocker, the waiting overlay, the floating text and the cash blast.
#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/CTime.h"
#include "foundation/ParticleHoming.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own world and a manager built over freshly loaded player data, then calls one
// overlay, moves time on with the world's steps and reads the manager's widgets back. Input is
// tried through a driver that reports whether a press arrived or was blocked, and the money test
// also reads the stored value and the captured analytics. Nothing moves between steps, so a check
// made straight after a call shows what the call itself did, and a check after a step shows what
// the running animation did.
class ManagerOverlays : public ::testing::Test {
protected:
    void SetUp() override {
        CTime::instance();
        // The order matters: the store is restarted before the player data is loaded from it, and
        // the data is saved before the manager is built on top of it.
        Vor::PlayerPrefs::Restart();  // the store of this test's data folder
        GameData::instance()->Load();
        GameData::instance()->Save();  // a player whose whole state is in the store
        manager = content::BuildGameManager();
        // A fatal failure here keeps the test body from running, so the tests use the manager
        // without checking it again.
        ASSERT_NE(manager, nullptr);
    }
    engine::testing::TestWorld world;
    VeskManager* manager = nullptr;
};

TEST_F(ManagerOverlays, TheBlockerStopsPressesEverywhere) {
    auto* canvas = engine::UIFactory::NewCanvas("Screen");
    auto* button = engine::UIFactory::NewButton("Race", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {300, 120}), "RACE");
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    world.Step();
    engine::testing::UIDriver ui(world);
    // The streamed press runs only when the check fails, so a passing test presses the button once
    // here.
    EXPECT_EQ(ui.press("Race").outcome, engine::testing::PressResult::Outcome::Pressed) << ui.press("Race").describe();
    manager->SetBlocker(true);
    // The press is tried a frame after the blocker changes, both when it goes up and when it comes
    // down.
    world.Step();
    EXPECT_EQ(ui.press("Race").outcome, engine::testing::PressResult::Outcome::Blocked);
    manager->SetBlocker(false);
    world.Step();
    EXPECT_EQ(ui.press("Race").outcome, engine::testing::PressResult::Outcome::Pressed) << ui.press("Race").describe();
}

TEST_F(ManagerOverlays, ShowingTheWaitDuringItsFadeOutKeepsItUp) {
    manager->ShowWaiting();
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(manager->waitCG->alpha, 1);
    manager->HideWaiting();
    // A full hide ends within 0.6 s, as the end of this test shows, so 0.2 s lands in the middle
    // of the fade.
    world.StepSeconds(0.2f);
    manager->ShowWaiting();
    // Long enough for the interrupted hide to have finished: if it were still running, it would
    // have switched the object off by now.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(manager->waitGO->activeSelf());
    EXPECT_FLOAT_EQ(manager->waitCG->alpha, 1);
    manager->HideWaiting();
    world.StepSeconds(0.6f);
    EXPECT_FALSE(manager->waitGO->activeSelf());
}

TEST_F(ManagerOverlays, ASecondTextRestartsTheFloatingMessage) {
    auto* label = manager->tempText->GetComponent<engine::Text>();
    manager->ShowText("FIRST");
    world.StepSeconds(1.2f);
    manager->ShowText("SECOND");
    // No step lies between the call and this read, so the new text must be opaque at once.
    EXPECT_FLOAT_EQ(label->color.a, 1);
    world.StepSeconds(0.6f);  // past the first message's 1.5 s: its fade never runs
    EXPECT_EQ(label->text, "SECOND");
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_NEAR(manager->tempText->transform()->localScale().x, 1, 1e-4);
    // Now 2.1 s after the second call, by which time its own fade is over.
    world.StepSeconds(1.5f);
    EXPECT_NEAR(label->color.a, 0, 1e-4);
}

TEST_F(ManagerOverlays, TheCashBlastCreditsAtOnceAndTheCoinsOnlyShowIt) {
    testsupport::AnalyticsCapture analytics(world);
    auto* canvas = engine::UIFactory::NewCanvas("Top");
    auto* coinIcon = engine::UIFactory::NewNode("Coin Icon", canvas->transform(), engine::UIPlace::At({0.9f, 0.95f}, {}, {60, 60}));
    GameData* data = GameData::instance();
    const int before = data->coin.value();
    manager->PlayFxCashBlast(coinIcon->transform(), {960, 540, 0}, "finish_game", 250, "reward");
    // Checked before a step, so the credit can't depend on a coin arriving.
    EXPECT_EQ(data->coin.value(), before + 250);
    Vor::PlayerPrefs::Restart();  // what the store file holds now
    // The test doesn't save after the blast, so finding the new amount here means the blast wrote
    // it to the store itself.
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] coin.value"), before + 250);
    const auto events = analytics.EventTexts();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "cash|type=_in|position=finish_game|level=" + std::to_string(data->numLevelUnlock) + "|cost=250");
    EXPECT_GT(manager->fx_cash_blast->flying(), 0);
    // Enough time for the coins still in flight to arrive and leave the count at zero.
    world.StepSeconds(2.5f);
    EXPECT_EQ(manager->fx_cash_blast->flying(), 0);

    manager->PlayFxCashBlast(coinIcon->transform(), {100, 100, 0}, "");  // no place: no event, 1000 credited
    // The two blasts add up: 250 from the first and 1000 from the call that names no amount.
    EXPECT_EQ(data->coin.value(), before + 1250);
    EXPECT_EQ(analytics.EventTexts().size(), events.size());
}

}  // namespace
