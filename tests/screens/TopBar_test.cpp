// The lobby's top bar: its level and cash labels and their sounds, the helmet recharge, the one bar
// at a time, the cash request and the quit button.
#include "support/TopBarRig.h"

#include "data/GameRealtimeManager.h"
#include "data/GameSetting.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Masks.h"
#include "engine/ui/Text.h"
#include "foundation/Int32Tool.h"
#include "lobby/PopupOfferCash.h"
#include "screens/UI_Top.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::PressResult;

// Shows the bar on a rig that supplies the game data, the manager, a canvas and a parent screen,
// then changes the data and reads the labels, sounds and popups that follow. The bar picks up
// changes as frames run, so a step lies between a change and its check; StepCountingSounds makes
// that step and returns how often each sound played in it. A quit request is application-wide
// state, so TearDown resets it for the next test.
class TopBar : public ::testing::Test {
protected:
    void TearDown() override { engine::Application::ResetForNewRun(); }
    UI_Top* ShowBar(UI_Top::Callback onQuit = nullptr) {
        // The last argument is the quit flag: with true the quit button ends the game, with false
        // it only runs the callback.
        UI_Top* bar = UI_Top::Show("LOBBY", nullptr, std::move(onQuit), rig.screen, true);
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    engine::testing::TestWorld world;
    testsupport::TopBarRig rig{world};
    engine::testing::UIDriver ui{world};
};

TEST_F(TopBar, ShowsTheOpenLevelsAndTheCashInThousands) {
    rig.UnlockLevels(12);
    rig.data->coin.value(1234567);
    UI_Top* bar = ShowBar();
    rig.StepCountingSounds();
    EXPECT_EQ(ui.text("UI_Top/Level/LevelLabel"), "LEVEL 12");
    EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), "1,234,567");
    EXPECT_TRUE(ui.shown("UI_Top/Coin/RequestCashButton"));
    // The bar was shown with the title LOBBY, yet it reads back empty, and setting another title
    // changes nothing.
    EXPECT_EQ(bar->title(), "");
    bar->title("IGNORED");
    EXPECT_EQ(bar->title(), "");
    EXPECT_EQ(bar->transform()->parent(), rig.screen->transform());

    rig.UnlockLevels(13);
    rig.StepCountingSounds();
    EXPECT_EQ(ui.text("UI_Top/Level/LevelLabel"), "LEVEL 13");
}

TEST(Int32Tool, NumbersInTheInvariantN0Form) {
    // The values sit on both sides of the first separator, 999 and 1,000, and -1000 checks that
    // the sign is not counted as a digit. INT64_MIN has no positive counterpart in 64 bits, so a
    // conversion that negates the number first would overflow on it.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1000, "-1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Int32Tool::ToStringN0(value), text) << value;
}

TEST_F(TopBar, ACashChangeOfAnySizeRewritesTheLabelAndPlaysTheCoinSoundOnce) {
    ShowBar();
    rig.StepCountingSounds(2);  // the first frame takes the helmet count in
    // Small and large steps in both directions are used, so a change of 1 must be noticed as
    // surely as one of 250000.
    const int changes[] = {1, -5, 250000, -250000};
    for (int change : changes) {
        rig.data->coin.value(static_cast<std::int64_t>(rig.data->coin.value()) + change);
        auto plays = rig.StepCountingSounds();
        EXPECT_EQ(plays["efx_ui_coin_01"], 1) << change;
        EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), Int32Tool::ToStringN0(rig.data->coin.value())) << change;
        // Three more frames without a change must stay silent, which shows that the sound belongs
        // to the change and not to the frames after it.
        plays = rig.StepCountingSounds(3);
        EXPECT_EQ(plays["efx_ui_coin_01"], 0) << change;
    }
}

TEST_F(TopBar, AHelmetChangePlaysItsSoundAndRechargesAtOnce) {
    TimeItemData& helmet = rig.data->helmet;
    // With 10 s for a charge and room for 5, the count of 1 set below leaves space to recharge, so
    // a rise cannot be hidden by the limit.
    helmet.chargeTime = 10;
    helmet.maxCharge = 5;
    helmet.Initialize();
    helmet.value(1);
    ShowBar();
    auto plays = rig.StepCountingSounds();  // the bar takes the count in and starts the recharge
    EXPECT_EQ(plays["efx_ui_helmet_change_01"], 1);
    ASSERT_EQ(helmet.value(), 1);
    // 25 s of wall clock inside one frame: the 0.5 s period has not come round, nothing recharges.
    world.clock().AdvanceSeconds(25);
    rig.StepCountingSounds();
    EXPECT_EQ(helmet.value(), 1);
    // A change (one helmet used) recharges in the same frame: the two whole periods that passed.
    helmet.value(0);
    plays = rig.StepCountingSounds();
    EXPECT_EQ(plays["efx_ui_helmet_change_01"], 1);
    // The 25 s hold two whole periods of 10 s, so the count goes from 0 to 2; the 5 s left over
    // give no third helmet.
    EXPECT_EQ(helmet.value(), 2);
}

TEST_F(TopBar, HiddenAndShownAgainItShowsTheCurrentValuesWithoutASound) {
    UI_Top* bar = ShowBar();
    rig.StepCountingSounds(2);
    bar->gameObject()->SetActive(false);
    // Cash and level change while the bar is inactive, so it has to catch up when it is shown
    // again. It must take the new cash in as its starting value, not as a change that calls for
    // the coin sound.
    rig.data->coin.value(rig.data->coin.value() + 700);
    rig.UnlockLevels(4);
    rig.StepCountingSounds(2);
    bar->gameObject()->SetActive(true);
    const auto plays = rig.StepCountingSounds(3);
    // The map is const here, so count is used; operator[] would have to insert a missing entry.
    EXPECT_EQ(plays.count("efx_ui_coin_01"), 0u);
    EXPECT_EQ(ui.text("UI_Top/Coin/CoinLabel"), Int32Tool::ToStringN0(rig.data->coin.value()));
    EXPECT_EQ(ui.text("UI_Top/Level/LevelLabel"), "LEVEL 4");
}

TEST_F(TopBar, TheInstanceIsTheStartedBarAndGoesWithIt) {
    UI_Top* bar = ShowBar();
    EXPECT_FALSE(UI_Top::Instance) << "set when the bar first runs";
    world.Step();
    EXPECT_EQ(UI_Top::Instance.get(), bar);
    engine::Object::Destroy(bar->gameObject());
    // The instance is cleared as the destroyed bar goes, so it is checked after a step and not
    // right after Destroy.
    world.Step();
    EXPECT_FALSE(UI_Top::Instance);
}

TEST_F(TopBar, ThereIsOneBarAtATime) {
    UI_Top* first = ShowBar();
    world.Step();
    auto* other = engine::UIFactory::NewNode("Other Screen", rig.canvas->transform(), engine::UIPlace::Fill());
    int quits = 0;
    // The second call differs in parent, callback and quit flag. It must hand back the existing
    // bar, move it under the new parent and replace both the callback and the flag, so the click
    // below raises quits to 1 and ends nothing.
    UI_Top* again = UI_Top::Show("", nullptr, [&] { ++quits; }, other, false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->transform()->parent(), other->transform());
    EXPECT_EQ(engine::FindObjectsOfType<UI_Top>(true).size(), 1u);
    first->UI_OnQuitClick();
    EXPECT_EQ(quits, 1);
    world.Step(2);
    EXPECT_FALSE(engine::Application::quitRequested()) << "a bar shown without the quit flag only calls back";
}

TEST_F(TopBar, TheRequestCashButtonOpensTheOfferToContinueShopping) {
    ShowBar();
    world.Step();
    const PressResult pressed = ui.press("UI_Top/Coin/RequestCashButton");
    ASSERT_TRUE(pressed) << pressed.describe();
    PopupOfferCash* offer = rig.manager->offerCash.get();
    ASSERT_NE(offer, nullptr);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ui.shown("PopupOfferCash/Main/Content"));
    EXPECT_EQ(ui.text("PopupOfferCash/Main/Content"), "TO CONTINUE SHOPPING");
    ASSERT_TRUE(ui.press("PopupOfferCash/Main/CloseButton"));
    // Closing only switches the offer off. The object stays, which is why the next ShowPopup can
    // return the same pointer with new text: UPGRADE becomes TO CONTINUE UPGRADE.
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    // Asked again, the same offer comes back.
    rig.manager->ShowPopup("UPGRADE");
    EXPECT_EQ(rig.manager->offerCash.get(), offer);
    EXPECT_EQ(offer->textContent->text, "TO CONTINUE UPGRADE");
}

TEST_F(TopBar, TheQuitButtonSavesAndQuitsTheGameAndLeavesTheLobbyUp) {
    GameSetting* options = GameSetting::instance();
    options->Load();
    ASSERT_NE(GameRealtimeManager::instance(), nullptr);
    int callbacks = 0;
    ShowBar([&] { ++callbacks; });  // the lobby's callback hides the lobby: not run when quitting
    world.Step();
    // One value of the player state and one option are changed in memory only, so finding them
    // later shows that the quit wrote both.
    rig.data->isTutAcclerateDone = true;
    options->camera = GameSetting::Camera::CloseUp;
    const PressResult pressed = ui.press("UI_Top/QuitButton");
    ASSERT_TRUE(pressed) << pressed.describe();
    EXPECT_EQ(callbacks, 0);
    world.Step(2);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(rig.screen->gameObject()->activeInHierarchy()) << "the lobby is never hidden by the quit";
    world.world().Shutdown();  // the engine stops: the quit writes the options and the player state
    // The store is restarted before it is read, so the values come from what was saved and not
    // from what was still held in memory.
    Vor::PlayerPrefs::Restart();
    EXPECT_EQ(Vor::PlayerPrefs::GetInt("[GameData] isTutAcclerateDone"), 1);
    // A fresh GameSetting is loaded because the shared instance still holds CloseUp from above and
    // would pass without any save.
    GameSetting again;
    again.Load();
    EXPECT_EQ(again.camera, GameSetting::Camera::CloseUp);
}

TEST(TopBarAlone, WithoutAGameManagerItShowsThePlayerStatesLevel) {
    engine::testing::TestWorld world;
    Vor::PlayerPrefs::Restart();
    GameData::instance()->Load();
    GameData::instance()->numLevelUnlock = 5;
    auto* canvas = engine::UIFactory::NewCanvas("Top");
    auto* go = engine::GameObject::Create("Bar", canvas->transform());
    // The bar is kept inactive until its two labels are assigned, so they exist when it first
    // runs. Its other controls and the manager are left out, and the level must then come from
    // numLevelUnlock: 5 gives LEVEL 5.
    go->SetActive(false);
    auto* bar = go->AddComponent<UI_Top>();
    bar->UI_informationLevelLabel = engine::UIFactory::NewText("Level", go->transform(), engine::UIPlace::Fill(), "");
    bar->UI_informationCoinLabel = engine::UIFactory::NewText("Coin", go->transform(), engine::UIPlace::Fill(), "");
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(bar->UI_informationLevelLabel->text, "LEVEL 5");
    EXPECT_EQ(bar->UI_informationCoinLabel->text, Int32Tool::ToStringN0(GameData::instance()->coin.value()));
    bar->UI_OnBackClick();  // no callbacks: nothing happens
}

TEST(TopBarLayout, AnItemIsRightAlignedAtItsBase) {
    engine::testing::TestWorld world;
    auto* canvas = engine::UIFactory::NewCanvas("Bar");
    auto* button = engine::UIFactory::NewNode("Button", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {10, 10}));
    auto* icon = engine::UIFactory::NewNode("Icon", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {40, 40}));
    engine::Text* label = engine::UIFactory::NewText("Label", canvas->transform(), engine::UIPlace::At({0.5f, 0.5f}, {}, {200, 40}), "1,000", 30);
    // The width of the text depends on the font, so it is measured and the expected positions are
    // built from it.
    const float w = label->preferredWidth();
    const engine::Vector3 base = UI_Top::INFORMATION_BASE_POSITION;
    const float width = UI_Top::UpdateUIPositionItem(base, button->transform(), 20, icon->transform(), 40, 4, label, 6);
    // The label adds 10 + w + 6 and the icon 35 + 40 + 4. The 35 is not passed in; it is a fixed
    // part of the icon's share, as the case without a label shows: 35 + 40 = 75.
    EXPECT_FLOAT_EQ(width, 10 + w + 6 + 35 + 40 + 4);
    EXPECT_EQ(label->transform()->localPosition(), base);
    // The icon sits 20 left of the base, moved further by the label's share of 10 + w + 6; without
    // a label only the 20 remains.
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, base.x - (20 + 10 + w + 6));
    EXPECT_FLOAT_EQ(button->transform()->localPosition().x, base.x - width);
    const auto* box = button->gameObject()->GetComponent<engine::UIHitArea>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, width + 20);
    EXPECT_FLOAT_EQ(box->size.y, 60);
    // The hit area is wider than the item by 20 and its centre is shifted by 17.5: a width of 180
    // would give a size of 200 and a centre at 117.5.
    EXPECT_FLOAT_EQ(box->center.x, (width + 20) * 0.5f + 17.5f);
    // Without a label the item is the icon alone.
    EXPECT_FLOAT_EQ(UI_Top::UpdateUIPositionItem(base, nullptr, 0, icon->transform(), 40, 0, nullptr, 0), 75);
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, base.x - 20);
}

}  // namespace
