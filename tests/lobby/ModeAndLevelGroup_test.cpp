// The race-mode panel's tabs and the level-group map: its build behind the waiting overlay, the
// group it opens, its level buttons and the creative build's fields.
#include "LobbyMapsFixture.h"

#include "content/lobby/LevelGroupPanelContent.h"
#include "content/lobby/LobbyPanels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "lobby/MapButton.h"
#include "lobby/MapPanel.h"
#include "lobby/RacePanel.h"
#include "services/InternetConnectionManager.h"

using engine::GameObject;

namespace {

class ModePanelTest : public LobbyMapsTest {
protected:
    // A tab reads as true only when its flag, its panel and its border all agree. A half-switched
    // tab therefore shows up as false and fails the comparison.
    std::vector<bool> Selected(const RacePanel& panel) {
        std::vector<bool> s;
        for (const auto& m : panel.modePlays)
            s.push_back(m->isSelected && m->modePanelGO->activeSelf() && m->borderGO->activeSelf());
        return s;
    }
};

TEST_F(ModePanelTest, OneTabIsSelectedAndPressingItAgainDoesNothing) {
    GameObject* root = Open(content::BuildModePanel(canvas->transform()));
    auto* panel = root->GetComponent<RacePanel>();
    EXPECT_EQ(Selected(*panel), (std::vector<bool>{true, false}));
    ASSERT_TRUE(driver->press("ModePanel/Tabs/KnockoutTab"));
    EXPECT_EQ(Selected(*panel), (std::vector<bool>{false, true}));
    EXPECT_EQ(CountClick("select_mode/mode_knockout"), 1);
    // The press itself must succeed, so the selected tab's button stays usable. It is the handler
    // that ignores it, which the unchanged click count shows.
    ASSERT_TRUE(driver->press("ModePanel/Tabs/KnockoutTab"));
    EXPECT_EQ(CountClick("select_mode/mode_knockout"), 1);
    EXPECT_FALSE(driver->shown("ModePanel/Modes/CampaignMode/CampaignBtn"));
    EXPECT_TRUE(driver->shown("ModePanel/Modes/KnockoutMode/TournamentBtn"));
}

TEST_F(ModePanelTest, TheTournamentPopupPreselectsTheSecondTabOnce) {
    LobbyMonitor::instance()->tournamentPopupRaceRequest = true;
    GameObject* root = Open(content::BuildModePanel(canvas->transform()));
    auto* panel = root->GetComponent<RacePanel>();
    EXPECT_EQ(Selected(*panel), (std::vector<bool>{false, true}));
    // Opening the panel consumes the request. That is why the same panel, closed and opened again,
    // comes back with its first tab.
    EXPECT_FALSE(LobbyMonitor::instance()->tournamentPopupRaceRequest);
    root->SetActive(false);
    Open(root);
    EXPECT_EQ(Selected(*panel), (std::vector<bool>{true, false}));
}

TEST_F(ModePanelTest, WithOneTabTheRequestSelectsTheLastTab) {
    LobbyMonitor::instance()->tournamentPopupRaceRequest = true;
    GameObject* root = content::BuildModePanel(canvas->transform());
    auto* panel = root->GetComponent<RacePanel>();
    // The list is shortened between building and opening because the tab is chosen on opening. The
    // request asks for index 1, only index 0 exists, and the choice falls back to it with a log
    // line.
    panel->modePlays.resize(1);
    engine::testing::LogCapture log;
    Open(root);
    EXPECT_EQ(Selected(*panel), std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("no mode tab 1 among 1"));
}

TEST_F(ModePanelTest, TheOtherModesRecordTheirPressAndSwitchOff) {
    Open(content::BuildModePanel(canvas->transform()));
    ASSERT_TRUE(driver->press("CampaignMode/TimeAttackBtn"));
    // The exact outcome is compared so that a button that was hidden or not found would not pass
    // for one that has been switched off.
    EXPECT_EQ(driver->press("CampaignMode/TimeAttackBtn").outcome, engine::testing::PressResult::Outcome::NotInteractable);
    ASSERT_TRUE(driver->press("CampaignMode/ComingSoonBtn"));
    ASSERT_TRUE(driver->press("CampaignMode/CampaignBtn"));
    EXPECT_EQ(CountClick("select_mode/time_attack"), 1);
    EXPECT_EQ(CountClick("select_mode/coming_soon"), 1);
    EXPECT_EQ(CountClick("select_mode/campaign"), 1);
}

// ---- level-group map ---------------------------------------------------------------------------------------

class LevelGroupTest : public LobbyMapsTest {
protected:
    // The unlocked level and the creative flag are set before activation, since that is when the
    // panel reads them. root is overwritten on each call, so a test that builds twice destroys the
    // earlier panel first.
    MapPanel* Build(int unlocked, bool creative = false) {
        SetUnlocked(unlocked);
        manager->BUILD_CREATIVE_VERSION = creative;
        root = content::BuildLevelGroupPanel(canvas->transform(), true);
        root->SetActive(true);
        return root->GetComponent<MapPanel>();
    }
    void Finish(MapPanel* panel) {
        // The limit of 30 frames makes a stuck build fail the checks that follow instead of
        // hanging the test. At five buttons a frame, 50 buttons need about ten.
        for (int i = 0; i < 30 && !panel->buildFinished(); ++i) world().Step();
        world().StepSeconds(0.6f);  // the waiting overlay fades out
    }
    // The group whose buttons are shown, or -1 when none or several are.
    int ShownGroup(const MapPanel& panel) {
        int shown = -1;
        for (std::size_t g = 0; g < panel.mapGroups.size(); ++g) {
            const auto& maps = panel.mapGroups[g]->maps;
            // The first button stands for its whole group. Groups still empty in the middle of a
            // build are skipped, as front() on an empty vector is undefined.
            if (!maps.empty() && maps.front()->activeSelf()) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(g);
            }
        }
        return shown;
    }
    // Finds the button of a level counted from 1 across all groups; first is the lowest level of
    // the group being looked at. With six levels in group 0, level 7 fails 7 < 1 + 6, first
    // becomes 7, and the level is entry 0 of group 1. The buttons must have been built, or the
    // result is null.
    MapButton* Level(const MapPanel& panel, int level) {
        int first = 1;
        for (std::size_t g = 0; g < panel.mapGroups.size(); ++g) {
            const auto& maps = panel.mapGroups[g]->maps;
            if (level < first + static_cast<int>(maps.size()))
                return maps[static_cast<std::size_t>(level - first)]->GetComponent<MapButton>();
            first += static_cast<int>(maps.size());
        }
        return nullptr;
    }
    GameObject* root = nullptr;
};

TEST_F(LevelGroupTest, TheButtonsAreBuiltFiveAFrameBehindTheWaitingOverlay) {
    MapPanel* panel = Build(12);
    EXPECT_TRUE(manager->waitGO->activeSelf());
    EXPECT_FALSE(panel->mapView->content->gameObject()->activeSelf());
    int total = 0;
    for (const auto& g : panel->mapGroups) total += static_cast<int>(g->maps.size());
    // No frame has been stepped yet, so activation itself makes the first batch while the overlay
    // is up and the content hidden.
    EXPECT_EQ(total, MapPanel::BUTTONS_PER_FRAME);
    Finish(panel);
    total = 0;
    for (const auto& g : panel->mapGroups) total += static_cast<int>(g->maps.size());
    EXPECT_EQ(total, 50);
    EXPECT_EQ(panel->mapGroups[2]->maps.size(), 8u);
    EXPECT_TRUE(panel->mapView->content->gameObject()->activeSelf());
    EXPECT_FALSE(manager->waitGO->activeSelf());
    // Level 12 lies in group 1, which holds levels 7 to 13. The visible buttons and the selected
    // group button must agree on it.
    EXPECT_EQ(ShownGroup(*panel), 1);
    EXPECT_TRUE(panel->mapGroupButtons[1]->IsSelected());
    EXPECT_FALSE(panel->mapGroupButtons[0]->IsSelected());
}

TEST_F(LevelGroupTest, TheLatestGroupFollowsTheUnlockedLevels) {
    struct Case {
        int unlocked, group;
    };
    // Most cases sit on both sides of a group's edge: 6 and 7, 13 and 14, 21 and 22, 36 and 37.
    // Group 2 thus runs from 14 to 21, the eight levels that the build test counts.
    for (const Case c : {Case{1, 0}, Case{6, 0}, Case{7, 1}, Case{13, 1}, Case{14, 2}, Case{21, 2}, Case{22, 3},
                         Case{36, 4}, Case{37, 5}, Case{44, 6}, Case{50, 6}}) {
        MapPanel* panel = Build(c.unlocked);
        Finish(panel);
        EXPECT_EQ(ShownGroup(*panel), c.group) << c.unlocked;
        // Destroyed at once, while root still points to this panel, so that the next pass does not
        // build a second one beside it.
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(LevelGroupTest, LevelButtonsShowNameLevelStarsAndTheLatestMarker) {
    MapPanel* panel = Build(50);
    Finish(panel);
    MapButton* first = Level(*panel, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mapLevel->text, "关卡 1");
    EXPECT_EQ(first->mapName->text, manager->GetRaceData(0)->mapName);
    EXPECT_FALSE(first->lastMapGO->activeSelf());
    EXPECT_TRUE(first->stars[2]->activeSelf());
    // Level 50 keeps its marker once won.
    manager->GetRaceData(49)->star = 2;
    MapButton* last = Level(*panel, 50);
    // The star was changed after the button was built, so InitData has to be called again for the
    // button to take it up. Two stars light the first two icons only.
    last->InitData(manager->GetRaceData(49));
    EXPECT_TRUE(last->lastMapGO->activeSelf());
    EXPECT_EQ(std::vector<bool>({last->stars[0]->activeSelf(), last->stars[1]->activeSelf(), last->stars[2]->activeSelf()}),
              (std::vector<bool>{true, true, false}));
    // A locked level shows its lock only.
    SetUnlocked(3);
    MapButton* locked = Level(*panel, 5);
    locked->InitData(manager->GetRaceData(4));
    EXPECT_TRUE(locked->lockedGO->activeSelf());
    EXPECT_FALSE(locked->unlockedGO->activeSelf());
    EXPECT_FALSE(locked->lastMapGO->activeSelf());
}

TEST_F(LevelGroupTest, AGroupWithAnOpenLevelScrollsToItAndOneWithoutScrollsToTheTop) {
    MapPanel* panel = Build(50);
    Finish(panel);
    // Group 6 holds level 50, open and not won.
    panel->mapView->SetVerticalNormalizedPosition(1);
    panel->Open(*panel->mapGroups[6]);
    world().Step(2);
    EXPECT_LT(panel->mapView->verticalNormalizedPosition(), 0.99f);
    // Group 0 has every level won.
    panel->mapView->SetVerticalNormalizedPosition(0.3f);
    panel->Open(*panel->mapGroups[0]);
    EXPECT_FLOAT_EQ(panel->mapView->verticalNormalizedPosition(), 1);
    // The event counts groups from 1, so index 0 is logged as group_1.
    EXPECT_EQ(CountClick("select_map/group_1"), 1);
}

TEST_F(LevelGroupTest, PlayStartsAnOpenLevelOnceAndLockedLevelsAnswerNothing) {
    // With nine levels unlocked, 7 and 8 can be played and 12 is locked. Track ids start at 0, so
    // level 7 is track 6.
    MapPanel* panel = Build(9);
    Finish(panel);
    ASSERT_TRUE(driver->press("Levels/Viewport/Content/Level7"));
    GamePlaying* playing = GamePlaying::instance();
    ASSERT_TRUE(playing->realRaceData);
    EXPECT_EQ(playing->realRaceData->level, 7);
    EXPECT_EQ(manager->currentTrackID, 6);
    EXPECT_EQ(CountClick("select_map/map_7"), 1);
    // Cleared by hand so that a second start would show. It stays null because the button
    // remembers that it has started.
    playing->realRaceData = nullptr;
    Level(*panel, 7)->Play();
    EXPECT_FALSE(playing->realRaceData) << "a started level ignores presses";
    Level(*panel, 12)->Play();
    EXPECT_FALSE(playing->realRaceData);
    EXPECT_EQ(CountClick("select_map/map_12"), 0);
    // Offline past three levels: the connection popup, and no latch.
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    Level(*panel, 8)->Play();
    EXPECT_FALSE(playing->realRaceData);
    EXPECT_TRUE(manager->internetRequire->isShowPopup);
    // A refused start must not set the flag, or the level would ignore presses after the
    // connection returned.
    EXPECT_FALSE(Level(*panel, 8)->isStarting);
}

TEST_F(LevelGroupTest, DisabledMidBuildTheOverlayGoesAndTheBuildGoesOnLater) {
    MapPanel* panel = Build(20);
    world().Step();
    // At most a few batches exist by now. The check makes sure that the panel is really disabled
    // in the middle of its build.
    ASSERT_FALSE(panel->buildFinished());
    root->SetActive(false);
    world().StepSeconds(0.6f);
    EXPECT_FALSE(manager->waitGO->activeSelf()) << "the waiting overlay must not outlive the build";
    root->SetActive(true);
    Finish(panel);
    int total = 0;
    for (const auto& g : panel->mapGroups) total += static_cast<int>(g->maps.size());
    // Exactly 50 means that the build picked up where it stopped: no button was left out and none
    // was made twice.
    EXPECT_EQ(total, 50);
    EXPECT_EQ(ShownGroup(*panel), 2);
    LobbyMonitor::instance()->tournamentToRace = true;
    // Closing the panel also clears the tournament request.
    root->SetActive(false);
    EXPECT_FALSE(LobbyMonitor::instance()->tournamentToRace);
}

TEST_F(LevelGroupTest, CreativeFieldsAreParsedWithChecks) {
    struct Case {
        const char* riders;
        const char* ai;
        const char* laps;
        int wantRiders;
        float wantAI;  // the record's own level stays when -1
        int wantLaps;
    };
    // Riders are accepted from 1 to 10, the AI level from 0 to 15 and laps from 1 up, whole
    // numbers only. Thus 11 riders, AI 16, AI 2.5 and 4x are all refused. Each field is judged by
    // itself: an empty lap count does not affect the others.
    const Case cases[] = {
        {"", "", "", 10, -1, 1},       {"6", "3", "4", 6, 3, 4},       {"0", "16", "0", 10, -1, 1},
        {"11", "-2", "-3", 10, -1, 1}, {"4x", "2.5", "", 10, -1, 1},   {"10", "15", "99", 10, 15, 99},
        {"1", "0", "1", 1, 0, 1},
    };
    MapPanel* panel = Build(5, true);
    Finish(panel);
    GamePlaying* playing = GamePlaying::instance();
    for (const Case& c : cases) {
        // A refused AI entry leaves the record's value alone, so it is reset before each row. The
        // rider count is not reset: the row with 0 riders follows one with 6 and still expects 10,
        // which shows that a refused entry goes back to the default.
        playing->raceData.AILevel = -1;
        playing->overridedLapCount = 1;
        panel->inputNumRiders->SetText(c.riders);
        panel->inputLevelAI->SetText(c.ai);
        panel->inputLapCount->SetText(c.laps);
        world().Step();
        EXPECT_EQ(manager->numRiders, c.wantRiders) << c.riders;
        EXPECT_FLOAT_EQ(playing->raceData.AILevel, c.wantAI) << c.ai;
        EXPECT_EQ(playing->overridedLapCount, c.wantLaps) << c.laps;
    }
}

TEST_F(LevelGroupTest, TheCreativeFieldsShowOnlyInTheCreativeBuild) {
    MapPanel* panel = Build(5, false);
    EXPECT_FALSE(panel->inputNumRiders->gameObject()->activeSelf());
    // Removed before the second build, so that the two checks look at separate panels. Neither
    // waits for the map to finish, because the fields are shown or hidden on activation.
    engine::Object::DestroyImmediate(root);
    panel = Build(5, true);
    EXPECT_TRUE(panel->inputNumRiders->gameObject()->activeSelf());
}

}  // namespace
