// The upgrade panel: buying upgrade levels, the recommendation bands, the race button and the
// under-powered warning.
#include "content/lobby/LobbyPanels.h"
#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/EventDispatcher.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/MotorUpgradeStats.h"
#include "lobby/ui_lobby_kid.h"
#include "lobby/ui_upgrade_panel.h"
#include "lobby/ZoreButton.h"
#include "lobby/ui_upgrade_warning.h"
#include "screens/UI_Top.h"
#include "race/LobbyCameraController.h"
#include "engine/render/Camera.h"
#include "platform/network/Reachability.h"
#include "services/InternetConnectionManager.h"
#include "support/AnalyticsCapture.h"
#include "vehicle/PowerHelper.h"
#include "content/lobby/TopBarContent.h"
#include "lobby/PopupOfferCash.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <vector>

namespace {

using engine::testing::PressResult;

// Counts the events of one key.
struct EventCount {
    int plain = 0;
    std::vector<int> payloads;
    void OnEvent() { ++plain; }
    // The cast throws for any other type, so an event that carries something other than an int
    // fails the test.
    void OnPayload(const std::any& value) { payloads.push_back(std::any_cast<int>(value)); }
};

// Builds the panel alone under a bare canvas, without the lobby around it. The two events by which
// the panel asks for the garage or the map are counted here in the lobby's place.
class UpgradePanel : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        data = GameData::instance();
        // Plain showroom bikes: selecting an owned bike makes its model.
        for (const auto& bike : data->motorbikeDatas)
            engine::Resources::RegisterTemplate(bike.template_, [name = bike.name] { return engine::GameObject::Create(name); });
        // The starting state is loaded and written back here, before any test takes its own count
        // of store writes.
        data->Load();
        data->Save();
        manager = content::BuildGameManager();
        ASSERT_NE(manager, nullptr);
        content::RegisterTopBarTemplates();  // the not-enough-cash offer
        canvas = engine::UIFactory::NewCanvas("Lobby Canvas");
        bus = EventDispatcher::Instance();
        // The delegates hold the addresses of members of this fixture. TearDown has to drop the
        // same pairs, or the dispatcher would go on pointing into a fixture that is gone.
        bus->addListener(ui_upgrade_panel::EVENT_GET_NEW_BIKE, EventDispatcherDelegateNonParams{&newBike, &EventCount::OnEvent});
        bus->addListener(ui_upgrade_panel::EVENT_OPEN_MAP, EventDispatcherDelegate{&openMap, &EventCount::OnPayload});
    }
    void TearDown() override {
        bus->dropListener(ui_upgrade_panel::EVENT_GET_NEW_BIKE, EventDispatcherDelegateNonParams{&newBike, &EventCount::OnEvent});
        bus->dropListener(ui_upgrade_panel::EVENT_OPEN_MAP, EventDispatcherDelegate{&openMap, &EventCount::OnPayload});
        platform::Reachability::Clear();
    }

    // Follows the pointer without a check, so it may be called only while a bike is selected. It
    // looks the bike up each time, which keeps it right after a reload.
    GameData::PurchaseMotorbike& bike() { return *data->selectPurchaseMotorbike(); }
    // The order is speed, torque, curve, brake; the panel's bars for them are topSpeedBar,
    // accelBar, handlingBar and brakeBar. Only memory changes, and an open panel is not redrawn.
    void SetLevels(std::array<int, 4> levels) {
        bike().upgradeSpeedLevel = levels[0];
        bike().upgradeTorqueLevel = levels[1];
        bike().upgradeCurveLevel = levels[2];
        bike().upgradeBrakeLevel = levels[3];
    }
    std::array<int, 4> Levels() {
        return {bike().upgradeSpeedLevel, bike().upgradeTorqueLevel, bike().upgradeCurveLevel, bike().upgradeBrakeLevel};
    }
    // Opens the panel as the lobby's stack does: built hidden, then shown.
    void Open() {
        panelGO = content::BuildUpgradePanel(canvas->transform());
        panel = panelGO->GetComponent<ui_upgrade_panel>();
        // This leaves Open alone and not the test, so the lines after an Open call would still
        // run.
        ASSERT_NE(panel, nullptr);
        panelGO->SetActive(true);
        world.Step();
    }
    // A bar counts as selected only if the panel points at it and its frame is lit, so a pointer
    // and a picture that disagree are noticed.
    bool Selected(const engine::Ref<MotorUpgradeStats>& bar) { return panel->currentrSelectedStats == bar && bar->activeFrameGO->activeSelf(); }
    // The helper's name hides the engine's class of the same name inside the fixture, so the class
    // is written with its namespace.
    std::string Text(const engine::Ref<engine::Text>& t) { return t->text; }
    int Writes() const { return Vor::PlayerPrefs::fileWriteCount(); }
    // A failed press is reported but doesn't stop the test; the result goes back to callers that
    // want to look at it.
    PressResult Press(const std::string& path) {
        PressResult r = ui.press(path);
        EXPECT_TRUE(r) << path << ": " << r.describe();
        return r;
    }

    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
    GameData* data = nullptr;
    VeskManager* manager = nullptr;
    engine::Canvas* canvas = nullptr;
    EventDispatcher* bus = nullptr;
    EventCount newBike, openMap;
    engine::GameObject* panelGO = nullptr;
    ui_upgrade_panel* panel = nullptr;
};

// Each case opens a new panel, buys, and then reads the store again as a fresh start would.
// Levels, cash and the number of file writes must agree both before and after the reload.
TEST_F(UpgradePanel, EachUpgradeIsOneStoreWriteAndOnlyWhatCanBeBought) {
    struct Case {
        const char* name;
        std::array<int, 4> levels;
        int cash;
        int presses;
        std::array<int, 4> after;
        int paid;
        int writes;
        bool totalMax;
    };
    // Bike 0's steps cost 200, 300, 500, 700 and 900.
    const Case cases[] = {
        {"5554", {5, 5, 5, 4}, 5000, 1, {5, 5, 5, 5}, 900, 1, true},
        {"all at 5", {5, 5, 5, 5}, 5000, 1, {5, 5, 5, 5}, 0, 0, true},
        {"short of cash", {0, 0, 0, 0}, 150, 1, {0, 0, 0, 0}, 0, 0, false},
        {"double press at 4", {4, 4, 4, 4}, 5000, 2, {5, 4, 4, 4}, 900, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevels(c.levels);
        // The levels are stored as well, so that the reload at the end of a case that buys nothing
        // finds this case's levels and not those of the case before.
        data->SavePurchaseMotorbikes();
        data->coin.value(c.cash);
        Open();
        engine::testing::LogCapture log;
        // Counted after the preparation and the opening, so that the saves made there stay out of
        // the result.
        const int before = Writes();
        for (int i = 0; i < c.presses; ++i) {
            // At the maximum the button is hidden; the operation itself must refuse too.
            if (ui.check("UpgradePanel/Body/Upgrade/Upgrade Button"))
                Press("UpgradePanel/Body/Upgrade/Upgrade Button");
            else
                panel->Upgrade();
        }
        EXPECT_EQ(Levels(), c.after);
        EXPECT_EQ(data->coin.value(), c.cash - c.paid);
        EXPECT_EQ(Writes() - before, c.writes);
        EXPECT_EQ(panel->totalMaxGO->activeSelf(), c.totalMax);
        // 200 is the cheapest step, so this picks out the case with 150, where the refused press
        // must open the cash offer and name the upgrade as its reason.
        if (c.cash < 200) {
            PopupOfferCash* offer = manager->offerCash.get();
            ASSERT_NE(offer, nullptr);
            EXPECT_TRUE(offer->gameObject()->activeInHierarchy());
            EXPECT_EQ(offer->textContent->text, std::string(PopupOfferCash::TEXT_PREFIX) + "UPGRADE");
        }
        // What was bought is what a new start reads.
        Vor::PlayerPrefs::Restart();
        data->Load();
        EXPECT_EQ(Levels(), c.after);
        EXPECT_EQ(data->coin.value(), c.cash - c.paid);
        // The panel goes at once, without waiting for a frame, so the next case's panel is the
        // only one under that path.
        engine::Object::DestroyImmediate(panelGO);
    }
}

TEST_F(UpgradePanel, AlmostFullBikeOpensOnBrakeAndEndsOnTheNextBikeOffer) {
    // Speed, acceleration and handling are full, so the first bar with something left to buy is
    // the brake.
    SetLevels({5, 5, 5, 4});
    data->coin.value(5000);
    Open();
    EXPECT_TRUE(Selected(panel->brakeBar));
    EXPECT_FALSE(panel->topSpeedBar->activeFrameGO->activeSelf());
    // The brake stands at 4, and the fifth entry of the price list is 900.
    EXPECT_EQ(Text(panel->upgradeCashText), "900");
    EXPECT_TRUE(panel->brakeVfxGO->activeSelf());
    EXPECT_FALSE(panel->topSpeedVfxGO->activeSelf());
    EXPECT_FALSE(panel->getNewBikeBtnGO->activeSelf());
    Press("UpgradePanel/Body/Upgrade/Upgrade Button");
    EXPECT_TRUE(panel->statMaxGO->activeSelf());
    EXPECT_TRUE(panel->totalMaxGO->activeSelf());
    EXPECT_FALSE(panel->upgradeGO->activeSelf());
    ASSERT_TRUE(ui.shown("UpgradePanel/Body/Get New Bike")) << ui.dump();
    // The next bike sold for cash after bike 0 is bike 1; the lobby opens the garage on it.
    Press("UpgradePanel/Body/Get New Bike");
    EXPECT_EQ(manager->motoIDShow, 1);
    EXPECT_EQ(newBike.plain, 1);
}

TEST_F(UpgradePanel, NoCashBikeAfterTheSelectedOneSendsNoGarageRequest) {
    // Every bike after the selected one is taken off sale, which leaves the search for a next bike
    // nothing to find.
    for (std::size_t i = 1; i < data->motorbikeDatas.size(); ++i)
        data->motorbikeDatas[i].buyType = MotorbikeData::BuyType::NOT_FOR_SALE;
    SetLevels({5, 5, 5, 5});
    Open();
    // Called directly, so the outcome doesn't depend on whether the button is showing.
    panel->OnClickGetNewBike();
    EXPECT_EQ(newBike.plain, 0);
    EXPECT_EQ(manager->motoIDShow, static_cast<int>(data->motorbikeDatas.size()) - 1);  // the last one looked at
}

TEST_F(UpgradePanel, StatisticsShowRoundedValuesAndThePreviewOfOneMoreLevel) {
    // Four different levels make a mix-up of two statistics visible in the checks below.
    SetLevels({2, 0, 1, 3});
    Open();
    const MotorbikeData& d = *bike().data;
    EXPECT_EQ(Text(panel->topSpeedBar->statsText), std::to_string(engine::Mathf::RoundToInt(d.speed + 2 * d.upgradeSpeed)));
    // Handling is shown as a tenth of the curve value. The division comes before the rounding, and
    // the one bought level is added before both.
    EXPECT_EQ(Text(panel->handlingBar->statsText),
              std::to_string(engine::Mathf::RoundToInt((d.curve + d.upgradeCurve) / 10)));
    EXPECT_EQ(panel->brakeBar->currentLevel, 3);
    // Pips below the level are lit.
    EXPECT_EQ(panel->brakeBar->progression[2]->color, panel->brakeBar->currentLevelColor);
    EXPECT_EQ(panel->brakeBar->progression[3]->color, panel->brakeBar->unActiveColor);
    // Speed (below 5) is selected first; the preview is one speed level more.
    EXPECT_TRUE(Selected(panel->topSpeedBar));
    EXPECT_EQ(Text(panel->currentPower), std::to_string(engine::Mathf::RoundToInt(PowerHelper::GetPower(bike()))));
    EXPECT_EQ(Text(panel->upgradePower),
              std::to_string(engine::Mathf::RoundToInt(PowerHelper::GetPowerExtra(bike(), 1, 0, 0, 0))));
    Press("UpgradePanel/Body/Stats/Brake");
    EXPECT_TRUE(Selected(panel->brakeBar));
    EXPECT_FALSE(panel->topSpeedBar->activeFrameGO->activeSelf());
    // The brake is at 3, so its next step is the fourth: 200, 300, 500, then 700.
    EXPECT_EQ(Text(panel->upgradeCashText), "700");
    EXPECT_EQ(Text(panel->upgradePower),
              std::to_string(engine::Mathf::RoundToInt(PowerHelper::GetPowerExtra(bike(), 0, 0, 0, 1))));
}

TEST_F(UpgradePanel, LevelsOutsideTheRangeAreClampedBeforeAnyPriceIsRead) {
    // One level lies below the range and one above it. They are shown as 0 and 5, and the price
    // for speed is then the first entry, 200; with -3 as it stands there would be no such entry.
    SetLevels({-3, 9, 5, 2});
    data->coin.value(5000);
    Open();
    EXPECT_EQ(panel->topSpeedBar->currentLevel, 0);
    EXPECT_EQ(panel->accelBar->currentLevel, 5);
    EXPECT_TRUE(Selected(panel->topSpeedBar));
    EXPECT_EQ(Text(panel->upgradeCashText), "200");
    // Speed was selected on opening. Choosing acceleration, clamped to its maximum, tests the
    // refusal while the 5000 in cash would pay for any step.
    panel->SelectAccel();
    const int before = Writes();
    panel->Upgrade();  // nothing left to buy on a statistic at its maximum
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(data->coin.value(), 5000);
}

TEST_F(UpgradePanel, NoSelectedBikeIsLoggedAndNothingIsBought) {
    // An index of -1 selects no bike. From here on the test must not call bike() or the level
    // helpers, which would follow a null pointer.
    data->selectPurchaseMotorbikeIndex(-1);
    engine::testing::LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains("no owned bike is selected"));
    const int before = Writes();
    // Both operations are called directly and have to come back without a bike to work on, and
    // without touching the store.
    panel->Upgrade();
    panel->Race();
    EXPECT_EQ(Writes(), before);
}

TEST_F(UpgradePanel, ShortColourListsSkipTheirColourWithOneLogLine) {
    Open();
    // Only entry 0 is left. The map asks for far more than the bike has, which is the third band
    // and needs entry 2.
    panel->recommendColors.resize(1);
    panel->mapPower = 100000;
    panel->mapPowerMin = 99999;
    // The log is captured after the opening, so the single line counted comes from this one call.
    engine::testing::LogCapture log;
    panel->UpdateMapPowerColor();
    EXPECT_EQ(log.Count("recommendColors has no entry 2"), 1);
    // Skipping the colour must not end the update: the race button still gets its under-powered
    // sprite.
    EXPECT_EQ(panel->raceImage->sprite, panel->raceUnderpower);
}

TEST_F(UpgradePanel, HalvesRoundToTheEvenNeighbourAndAFullBikeSelectsSpeed) {
    SetLevels({5, 5, 5, 5});
    Open();
    // With nothing left to buy, no bar qualifies by its level, and the choice falls back to speed.
    EXPECT_TRUE(Selected(panel->topSpeedBar));
    MotorUpgradeStats* bar = panel->brakeBar;
    // 99.5 and 100.5 both give 100, and 101.5 gives 102. Ordinary rounding upwards would show 101
    // for the middle one. The halves are exact as floats, so they are real ties.
    const std::pair<float, const char*> cases[] = {{99.5f, "100"}, {100.5f, "100"}, {101.5f, "102"}, {0.49f, "0"}};
    for (const auto& [value, text] : cases) {
        bar->UpdateInfo(value, 2, false);
        EXPECT_EQ(Text(bar->statsText), text) << value;
    }
    EXPECT_TRUE(bar->upgradeableGO->activeSelf());
    bar->UpdateInfo(10, 5, true);
    EXPECT_FALSE(bar->upgradeableGO->activeSelf());
}

TEST_F(UpgradePanel, EveryOpeningAsksForTheUpgradeViewAndRedrawsTheBike) {
    engine::GameObject* cameraGo = engine::GameObject::Create("Lobby Camera");
    // The camera object stays off until its controller has the camera and both masks, so that the
    // controller wakes fully set up.
    cameraGo->SetActive(false);
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    auto* controller = cameraGo->AddComponent<LobbyCameraController>();
    controller->mainCamera = camera;
    controller->viewUpgradeMask = 0x40;
    controller->viewMotorMask = 0x3;
    cameraGo->SetActive(true);
    // Cleared so that 0x40 can only come from the panel's opening. The other view has the mask
    // 0x3, so a request for the wrong view would show as well.
    camera->cullingMask = 0;
    SetLevels({1, 1, 1, 1});
    Open();
    EXPECT_EQ(camera->cullingMask, 0x40);
    EXPECT_EQ(panel->accelBar->currentLevel, 1);
    panelGO->SetActive(false);
    // Hiding the panel forgets the selection. The next opening therefore chooses again from the
    // levels of that moment.
    EXPECT_EQ(panel->currentrSelectedStats, nullptr);
    camera->cullingMask = 0;
    SetLevels({3, 5, 5, 5});  // bought elsewhere meanwhile
    panelGO->SetActive(true);
    // No frame has passed since the panel was switched on, so the view request and the redraw both
    // belong to the enabling itself.
    EXPECT_EQ(camera->cullingMask, 0x40);
    EXPECT_EQ(panel->topSpeedBar->currentLevel, 3);
    EXPECT_EQ(panel->accelBar->currentLevel, 5);
    EXPECT_TRUE(Selected(panel->topSpeedBar));
    // Speed now stands at 3, whose next step costs 700; at the first opening, with level 1, it
    // would have been 300.
    EXPECT_EQ(Text(panel->upgradeCashText), "700");
}

TEST_F(UpgradePanel, ThousandsSeparators) {
    // The sign doesn't count as a digit when the groups of three are made: -2500 becomes "-2,500",
    // and 900 gets no comma.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {900, "900"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(ui_upgrade_panel::FormatCash(value), text);
}

// A bike whose rating is exactly 300: 2 x 100 + 50 + 200 / 10 + 30.
class PowerBands : public UpgradePanel {
protected:
    void SetUp() override {
        UpgradePanel::SetUp();
        // This is the bike's catalogue entry, and its values are replaced here so that the bands
        // don't depend on the authored figures. With all levels at 0 no upgrade adds to the 300.
        MotorbikeData& d = *bike().data;
        d.speed = 100;
        d.torque = 50;
        d.curve = 200;
        d.brake = 30;
        SetLevels({0, 0, 0, 0});
        ASSERT_FLOAT_EQ(PowerHelper::GetPower(bike()), 300);
        // numLevelUnlock counts from one and the race data from zero, hence the minus one for the
        // current level.
        level = manager->GetRaceData(data->numLevelUnlock - 1);
        ASSERT_NE(level, nullptr);
    }
    // Belongs to the manager. Tests write its power and powerMin before Open, since the panel
    // takes both over when it opens.
    GameData::CampaignData* level = nullptr;
};

TEST_F(PowerBands, BoundariesOfTheRecommendationAndOfTheRaceCheck) {
    struct Case {
        int power, powerMin;
        int band;          // 0 enough, 1 playable, 2 under-powered
        bool toMap;        // Race goes to the season map (else the warning opens)
    };
    // The bike has 300. A power of 300 is met exactly and is enough; 301 is missed, but a minimum
    // of 300 or 299 keeps the race playable; 302 with a minimum of 301 fails both and opens the
    // warning. So both limits include the equal value.
    const Case cases[] = {
        {300, 250, 0, true}, {299, 250, 0, true}, {301, 300, 1, true}, {301, 299, 1, true}, {302, 301, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + "/" + std::to_string(c.powerMin));
        level->power = c.power;
        level->powerMin = c.powerMin;
        // The payload list and the ads flag live longer than one case, so both are cleared before
        // each.
        openMap.payloads.clear();
        LobbyMonitor::instance()->requestAdsBeforeRace = false;
        Open();
        EXPECT_EQ(Text(panel->mapPowerText), "RECOMMENDED PR: " + std::to_string(c.power));
        // The band is also the index into the two colour lists, one for the text and one for the
        // frame.
        EXPECT_EQ(panel->mapPowerText->color, panel->recommendTextColors[static_cast<std::size_t>(c.band)]);
        EXPECT_EQ(panel->mapPowerFrame->color, panel->recommendColors[static_cast<std::size_t>(c.band)]);
        // The frame is coloured in every band but shown only in the under-powered one.
        EXPECT_EQ(panel->mapPowerFrame->gameObject()->activeSelf(), c.band == 2);
        EXPECT_EQ(panel->raceImage->sprite, c.band == 2 ? panel->raceUnderpower : panel->raceBase);
        // The pressed look comes back to the band's sprite.
        EXPECT_EQ(panelGO->transform()->Find("Body/Race")->GetComponent<ZoreButton>()->normalSprite, panel->raceImage->sprite);
        Press("UpgradePanel/Body/Race");
        // Going to the map sends exactly one event with the payload -1; the warning sends none
        // until the player has chosen.
        EXPECT_EQ(openMap.payloads, c.toMap ? std::vector<int>{-1} : std::vector<int>{});
        EXPECT_EQ(LobbyMonitor::instance()->requestAdsBeforeRace, c.toMap);
        EXPECT_EQ(manager->powerWarning->isOpen(), !c.toMap);
        if (!c.toMap) {
            EXPECT_FALSE(ui.shown("UpgradePanel/Body/Race"));  // the panel steps aside for the warning
            // Only the case with 302 gets here, so the number is written out.
            EXPECT_EQ(Text(manager->powerWarning->mapPowerTexts[0]), "302");
            EXPECT_EQ(Text(manager->powerWarning->playerPowerTexts[0]), "300");
            EXPECT_TRUE(manager->powerWarning->upgradeGO->activeSelf());
            EXPECT_FALSE(manager->powerWarning->unlockGO->activeSelf());
            // Choosing to upgrade closes the warning and brings the hidden panel back, which the
            // Race button shows.
            Press("Power Warning/Root/Box/Upgrade Body/Upgrade");
            EXPECT_FALSE(manager->powerWarning->isOpen());
            EXPECT_TRUE(ui.shown("UpgradePanel/Body/Race"));
        }
        engine::Object::DestroyImmediate(panelGO);
    }
}

TEST_F(PowerBands, PlayAnywayGoesThroughTheMapAndAFullBikeIsOfferedAnother) {
    level->power = 400;
    level->powerMin = 350;
    SetLevels({5, 5, 5, 5});  // 300 + 5 x (2 x speed + torque + curve / 10 + brake) gains, still below 350
    ASSERT_LT(PowerHelper::GetPower(bike()), 350);
    Open();
    Press("UpgradePanel/Body/Race");
    ASSERT_TRUE(manager->powerWarning->isOpen());
    // A full bike has no step left to buy, so the warning shows its unlock half in place of the
    // upgrade half.
    EXPECT_TRUE(manager->powerWarning->unlockGO->activeSelf());
    EXPECT_FALSE(manager->powerWarning->upgradeGO->activeSelf());
    Press("Power Warning/Root/Box/Unlock Body/Play Anyway");
    EXPECT_FALSE(manager->powerWarning->isOpen());
    // Playing anyway takes the same way as a strong enough bike: one event with -1 and the ads
    // flag set.
    EXPECT_EQ(openMap.payloads, std::vector<int>{-1});
    EXPECT_TRUE(LobbyMonitor::instance()->requestAdsBeforeRace);

    // The panel can be pressed again after playing anyway, so the second choice of the warning is
    // tested without a new opening.
    Press("UpgradePanel/Body/Race");
    Press("Power Warning/Root/Box/Unlock Body/Get New Bike");
    EXPECT_EQ(newBike.plain, 1);
    EXPECT_EQ(manager->motoIDShow, 1);
}

TEST_F(PowerBands, TheTopBarStepsAsideWhileTheWarningShows) {
    engine::GameObject* bar = engine::GameObject::Create("UI_Top", canvas->transform());
    bar->AddComponent<UI_Top>();
    // The top bar is given a frame in which to register itself as the instance that the warning
    // will hide.
    world.Step();
    ASSERT_NE(UI_Top::Instance.get(), nullptr);
    level->power = 400;
    level->powerMin = 350;
    Open();
    Press("UpgradePanel/Body/Race");
    ASSERT_TRUE(manager->powerWarning->isOpen());
    // The bar's own object is switched off, and closing the warning by Upgrade switches it on
    // again.
    EXPECT_FALSE(bar->activeSelf());
    Press("Power Warning/Root/Box/Upgrade Body/Upgrade");
    EXPECT_TRUE(bar->activeSelf());
}

TEST_F(PowerBands, TheWarningClosesWithItsPanelAndCallsNothingBack) {
    level->power = 1000;
    level->powerMin = 900;
    Open();
    Press("UpgradePanel/Body/Race");
    ASSERT_TRUE(manager->powerWarning->isOpen());
    // Destroy takes effect at the end of the frame, unlike the DestroyImmediate used between
    // cases, so a frame has to pass before the popup is looked at.
    engine::Object::Destroy(panelGO);
    world.Step();
    EXPECT_FALSE(manager->powerWarning->isOpen());
    // The popup belongs to the manager and outlives the panel. A callback left in it would call
    // into a destroyed object, so both must be empty.
    EXPECT_FALSE(manager->powerWarning->onPlayAnyway);
    EXPECT_FALSE(manager->powerWarning->onClose);
    // Opened again without a panel behind it, its buttons only close it.
    manager->powerWarning->OpenUpgrade(1000, 300);
    world.Step();
    Press("Power Warning/Root/Box/Upgrade Body/Play Anyway");
    EXPECT_FALSE(manager->powerWarning->isOpen());
    EXPECT_TRUE(openMap.payloads.empty());
}

TEST_F(UpgradePanel, OfflinePressDoesNotLatchAndAStartIgnoresFurtherPresses) {
    // A tournament round prepared by the tournament panels, past the levels that need no network.
    data->numLevelUnlock = 5;
    GamePlaying* playing = GamePlaying::instance();
    playing->raceType = GameData::RaceType::Tournament;
    GameData::RaceData round;
    round.mapID = 1;
    round.mapName = "Round";
    // The playing state points at this local round and also keeps a copy of it. The round's name
    // is what later shows whether the race was swapped for another.
    playing->realRaceData = &round;
    playing->raceData.Copy(round);
    LobbyMonitor::instance()->requestRaceUpgrade = true;
    Open();

    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    engine::testing::LogCapture log;
    Press("UpgradePanel/Body/Race");
    EXPECT_TRUE(manager->internetRequire->isShowPopup);
    EXPECT_EQ(manager->internetRequire->contentText->text, ui_upgrade_panel::CONNECTION_MESSAGE);
    // A press refused for lack of a network must change nothing. Had the starting flag or the
    // upgrade request been altered here, the press after reconnecting would be ignored or would
    // lead elsewhere.
    EXPECT_FALSE(panel->isStartingRace);
    EXPECT_TRUE(LobbyMonitor::instance()->requestRaceUpgrade);
    EXPECT_TRUE(panelGO->GetComponent<ui_lobby_kid>()->showInterWhenClose);
    // The message is closed and given half a second to go before the network returns.
    manager->internetRequire->Close(true, false);
    world.StepSeconds(0.5f);

    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    panel->Race();
    EXPECT_TRUE(panel->isStartingRace);
    // Only a start that really goes ahead uses up the request.
    EXPECT_FALSE(LobbyMonitor::instance()->requestRaceUpgrade);
    EXPECT_FALSE(panelGO->GetComponent<ui_lobby_kid>()->showInterWhenClose);  // the race replaces the lobby
    EXPECT_EQ(playing->raceType, GameData::RaceType::Tournament);
    // A second press while the race loads would have turned the round into a campaign level.
    panel->Race();
    EXPECT_EQ(playing->raceType, GameData::RaceType::Tournament);
    ASSERT_TRUE(playing->realRaceData);
    EXPECT_EQ(playing->realRaceData->mapName, "Round");
    // The log was opened before the offline press and covers three attempts. A single line means
    // that the offline one and the repeated one both stopped before trying to load a race.
    EXPECT_EQ(log.Count("no race scene"), 1);
}

TEST_F(UpgradePanel, AfterATournamentRoundRaceStartsTheCurrentCampaignLevel) {
    GamePlaying* playing = GamePlaying::instance();
    playing->raceType = GameData::RaceType::Tournament;
    // The race type still says Tournament from the last round, but no upgrade before a race was
    // asked for. The request decides, so Race must choose the campaign.
    LobbyMonitor::instance()->requestRaceUpgrade = false;
    data->numLevelUnlock = 3;
    Open();
    panel->Race();
    EXPECT_EQ(playing->raceType, GameData::RaceType::Campaign);
    // With three levels unlocked the track index is 2, counted from zero, while the copied race
    // data carries level 3, counted from one.
    EXPECT_EQ(manager->currentTrackID, 2);
    EXPECT_EQ(playing->realRaceData.get(), manager->GetRaceData(2));
    EXPECT_EQ(playing->raceData.level, 3);
    // The race starts from the panel itself, so nobody is asked to open the map.
    EXPECT_TRUE(openMap.payloads.empty());
}

TEST_F(UpgradePanel, WithEveryLevelOpenTheLastLevelIsRecommended) {
    data->numLevelUnlock = 50;
    // An unmistakable value on the last race shows which one the panel read when every level is
    // unlocked.
    manager->GetLastRaceData()->power = 4321;
    Open();
    EXPECT_EQ(panel->mapPower, 4321);
}

// The events of the given names, in order, as "name|key=value|...".
std::vector<std::string> EventsNamed(testsupport::AnalyticsCapture& capture, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // The events lead the outer loop, so the result keeps their order in time and not the order of
    // the names. The bar after the name makes it match in full: "cash" takes "cash|..." but not a
    // longer name that begins with it.
    for (const auto& e : capture.EventTexts())
        for (const auto& n : names)
            if (e.rfind(n + "|", 0) == 0) out.push_back(e);
    return out;
}

TEST_F(PowerBands, TheWarningReportsWhatWasShownAndChosenAndTheRaceClickComesLast) {
    // The capture starts before the panel opens, so that nothing it reports is missed.
    testsupport::AnalyticsCapture analytics{world};
    level->power = 302;
    // Both limits lie just above the bike's 300, so Race leads to the warning.
    level->powerMin = 301;
    Open();
    Press("UpgradePanel/Body/Race");
    Press("Power Warning/Root/Box/Upgrade Body/Play Anyway");
    const auto events = EventsNamed(analytics, {"popup_recommend", "click_button"});
    // Fatal, because the next lines index three entries.
    ASSERT_EQ(events.size(), 3u) << ::testing::PrintToString(analytics.EventTexts());
    // Showing the warning is reported first, then the race click that caused it, then the player's
    // choice. The text searched for spans several fields, so their order within the event is
    // checked too.
    EXPECT_NE(events[0].find("PR_user=300|PR_opponent=302|action_type=_show|popup_type=_upgrade"), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("position=upgrade|button_name=race"), std::string::npos) << events[1];
    EXPECT_NE(events[2].find("action_type=_click|popup_type=_upgrade|action_name=_play_anyway"), std::string::npos) << events[2];
}

TEST_F(UpgradePanel, AnUpgradeReportsTheCashSpentThenTheNewLevel) {
    testsupport::AnalyticsCapture analytics{world};
    // Speed goes from 1 to 2, the second step, which costs 300. Its price must appear in the cash
    // event, and that event must come before the one for the upgrade.
    SetLevels({1, 0, 0, 0});
    data->coin.value(1000);
    Open();
    Press("UpgradePanel/Body/Upgrade/Upgrade Button");
    const auto events = EventsNamed(analytics, {"cash", "upgrade_moto"});
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(analytics.EventTexts());
    EXPECT_NE(events[0].find("type=_out"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("position=upgrade_moto"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("=300"), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("_speed"), std::string::npos) << events[1];
    EXPECT_EQ(Text(panel->upgradeCashText), "500");  // the next step's price
}

TEST_F(UpgradePanel, AFullBikeFromIdEighteenOnIsNeverOfferedAnother) {
    // Catalogue bikes up to ID 19 (copies of the last authored one), the player owning bike 18.
    while (data->motorbikeDatas.size() < 20) {
        // Copied first because the ID has to change. The current size serves as the new ID, so the
        // IDs run on without a gap up to 19.
        MotorbikeData copy = data->motorbikeDatas.back();
        copy.ID = static_cast<int>(data->motorbikeDatas.size());
        data->motorbikeDatas.push_back(copy);
    }
    // Loaded after the catalogue has grown, so that bike 18 exists when it is added to the owned
    // ones.
    data->Load();
    const int owned = data->AddPurchaseMotorbike(18);
    // The selection takes the position in the list of owned bikes, as returned by the purchase,
    // and not the bike's ID.
    data->selectPurchaseMotorbikeIndex(owned);
    ASSERT_EQ(bike().ID, 18);
    SetLevels({5, 5, 5, 5});
    Open();
    EXPECT_TRUE(panel->totalMaxGO->activeSelf());
    // Bike 19 follows and is a copy of a bike sold for cash, so a missing successor isn't what
    // hides the button; the ID of the owned bike is.
    EXPECT_FALSE(panel->getNewBikeBtnGO->activeSelf());
}

TEST(Catalogue, EveryAuthoredBikeIsSoldForCash) {
    engine::testing::TestWorld world;
    GameData* data = GameData::instance();
    // An empty catalogue would let the loop below pass without checking a single bike.
    ASSERT_FALSE(data->motorbikeDatas.empty());
    for (const auto& bike : data->motorbikeDatas) EXPECT_EQ(bike.buyType, MotorbikeData::BuyType::CASH) << bike.name;
}

}  // namespace
