// The season panel and the season map: what each shows for a player's progress, the page and
// season arrows, and what a level press does (lock, connection rule, interstitial, one start).
#include "LobbyMapsFixture.h"

#include "content/lobby/LobbyPanels.h"
#include "content/lobby/MapBannerPictures.h"
#include "data/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/EventDispatcher.h"
#include "lobby/ChapterPanel.h"
#include "lobby/MapBanners.h"
#include "lobby/MapButtonV2.h"
#include "lobby/MapPanelV2.h"
#include "services/InternetConnectionManager.h"

#include <any>

using engine::GameObject;
using InAppAdvertising::AdFormat;
using InAppAdvertising::AdsStatus;

namespace {

// One letter per season button: C complete, P current (with its progress), L locked, S coming soon.
std::string SeasonState(const ChapterButton& b) {
    // The order matters: coming soon wins over the lock, and the lock over the progress marks. A
    // complete season needs both its frame and its tick; any other mix gives "?", which matches no
    // expected value and so fails the comparison.
    if (b.comingSoonGO->activeSelf()) return "S";
    if (b.lockGO->activeSelf()) return "L";
    const std::string progress = b.progressText->text;
    if (b.currentChapterGO->activeSelf()) return "P" + progress;
    if (b.completeGO->activeSelf() && b.tickGO->activeSelf()) return "C" + progress;
    return "?";
}

// One letter per level slot: C complete, P the level to play, L locked, - not shown.
char LevelState(const MapButtonV2& b) {
    // A hidden slot is tested first, because its children keep their own active flags while the
    // slot is off and could still read as locked or complete.
    if (!b.gameObject()->activeSelf()) return '-';
    if (b.lockGO->activeSelf()) return 'L';
    if (b.completeGO->activeSelf()) return 'C';
    if (b.currentLevelGO->activeSelf()) return 'P';
    return '?';
}

class SeasonPanelTest : public LobbyMapsTest {};

TEST_F(SeasonPanelTest, SeasonsAndPagesFollowTheUnlockedLevels) {
    struct Case {
        int unlocked;
        int page;
        std::vector<std::string> seasons;
        bool prev, next, nextLock;
    };
    // The current season is (unlocked - 1) / 7 and its page is season / 3; the percentage is the
    // levels won in that season out of 7, cut to a whole number. For 21 unlocked, 20 / 7 = 2 lies
    // on page 0, and 6 of 7 won gives 85%. For 50, all seven seasons are complete, and the two
    // slots after the last one are coming soon.
    const Case cases[] = {
        {1, 0, {"P0%", "L", "L"}, false, true, true},
        {7, 0, {"P85%", "L", "L"}, false, true, true},
        {8, 0, {"C100%", "P0%", "L"}, false, true, true},
        {21, 0, {"C100%", "C100%", "P85%"}, false, true, true},
        {22, 1, {"P0%", "L", "L"}, true, true, true},
        {49, 2, {"P85%", "S", "S"}, true, false, false},
        {50, 2, {"C100%", "S", "S"}, true, false, false},
    };
    GameObject* root = content::BuildChapterPanel(canvas->transform());
    auto* panel = root->GetComponent<ChapterPanel>();
    for (const Case& c : cases) {
        SetUnlocked(c.unlocked);
        // The panel reads the progress when it opens, so each case closes it first; otherwise it
        // would still show the previous case.
        root->SetActive(false);
        Open(root);
        EXPECT_EQ(panel->currentSegment, c.page) << c.unlocked;
        std::vector<std::string> seasons;
        for (const auto& b : panel->chapters) seasons.push_back(SeasonState(*b));
        EXPECT_EQ(seasons, c.seasons) << c.unlocked;
        EXPECT_EQ(panel->prevGO->activeSelf(), c.prev) << c.unlocked;
        EXPECT_EQ(panel->nextGO->activeSelf(), c.next) << c.unlocked;
        // The lock mark is compared only while the next arrow is shown, since on the last page the
        // player sees neither.
        if (c.next) {
            EXPECT_EQ(panel->nextLockGO->activeSelf(), c.nextLock) << c.unlocked;
        }
    }
    // Season names, and the title's place by lock.
    SetUnlocked(8);
    root->SetActive(false);
    Open(root);
    // With 8 levels unlocked, the three buttons are complete, current and locked in that order,
    // which gives one example of each title place.
    EXPECT_EQ(panel->chapters[1]->titleText->text, "MOTO TORNADO");
    EXPECT_EQ(panel->chapters[2]->titleRT->anchoredPosition(), panel->chapters[2]->lockTitleAnchoredPosition);
    EXPECT_EQ(panel->chapters[0]->titleRT->anchoredPosition(), panel->chapters[0]->unlockTitleAnchoredPosition);
    EXPECT_NEAR(panel->chapters[1]->titleRT->sizeDelta().x, panel->chapters[1]->titleText->preferredWidth(), 0.01f);
    // A season not complete offers its reward.
    EXPECT_TRUE(panel->chapters[1]->notCompleteRewardContent->activeSelf());
    EXPECT_FALSE(panel->chapters[0]->notCompleteRewardContent->activeSelf());
}

TEST_F(SeasonPanelTest, SeasonButtonsAskForTheirMapAndLockedOnesExplain) {
    SetUnlocked(8);
    GameObject* root = Open(content::BuildChapterPanel(canvas->transform()));
    std::vector<int> asked;
    // The listener notes every season the panel asks for. The season must travel as a plain int:
    // any_cast throws std::bad_any_cast for any other type, even another integer type.
    struct Listener : engine::Behaviour {
        std::vector<int>* asked = nullptr;
        void OnMap(const std::any& season) { asked->push_back(std::any_cast<int>(season)); }
    };
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    // The pointer is set before the event is registered, so OnMap can never run with a null list.
    listener->asked = &asked;
    EventDispatcherExtension::AddEvent(listener, 2000, EventDispatcherDelegate(listener, &Listener::OnMap));
    ASSERT_TRUE(driver->press("ChapterPanel/Content/Chapter1"));
    EXPECT_EQ(asked, std::vector<int>{1});
    ASSERT_TRUE(driver->press("ChapterPanel/Content/Chapter2"));
    EXPECT_EQ(TakeToast(), "SEASON LOCKED: COMPLETE PREVIOUS SEASON TO UNLOCK (GO)");
    // The list is unchanged after the locked press: the toast replaces the event instead of coming
    // along with it.
    EXPECT_EQ(asked, std::vector<int>{1});
    // Node names and the event count seasons from 0 while analytics counts from 1, so Chapter1 is
    // logged as chapter_2. The locked season's press is counted as well.
    EXPECT_EQ(CountClick("select_chapter/chapter_2"), 1);
    EXPECT_EQ(CountClick("select_chapter/chapter_3"), 1);

    // The next page is locked until the shown page's last season is complete.
    world().StepSeconds(0.5f);
    ASSERT_TRUE(driver->press("ChapterPanel/Next/NextButton"));
    EXPECT_EQ(TakeToast(), "SEASON LOCKED: COMPLETE <color=#C2FB12>SPEED LEGEND</color> TO UNLOCK\nNEW SEASON (GO)");
    EXPECT_EQ(root->GetComponent<ChapterPanel>()->currentSegment, 0);
    EXPECT_EQ(CountClick("select_chapter/next"), 1);
}

TEST_F(SeasonPanelTest, ComingSoonSeasonsShowTheFloatingTextAndNameTheSeasonTheyLastShowed) {
    SetUnlocked(50);
    GameObject* root = Open(content::BuildChapterPanel(canvas->transform()));
    auto* panel = root->GetComponent<ChapterPanel>();
    // Page 1 first, so the buttons hold seasons 3 to 5; then page 2, where two are coming soon.
    panel->OpenSegment(1);
    panel->OpenSegment(2);
    ASSERT_TRUE(driver->press("ChapterPanel/Content/Chapter1"));
    // This message appears in the manager's floating text, not in the toast that locked seasons
    // use.
    auto* floating = manager->tempText->GetComponent<engine::Text>();
    EXPECT_EQ(floating->text, "COMING SOON!");
    // On page 1 the middle button held season 1 * 3 + 1 = 4, which is logged from 1 as chapter_5.
    // Showing "coming soon" on page 2 does not replace that season, so the click still carries it.
    EXPECT_EQ(CountClick("select_chapter/chapter_5"), 1);
}

TEST_F(SeasonPanelTest, AShortSeasonButtonListShowsWhatItHasWithOneLogLine) {
    SetUnlocked(8);
    GameObject* root = content::BuildChapterPanel(canvas->transform());
    auto* panel = root->GetComponent<ChapterPanel>();
    // The list is cut before the panel first opens, because opening is what fills the buttons.
    panel->chapters.resize(2);
    engine::testing::LogCapture log;
    Open(root);
    // One line covers the whole shortage, however many buttons are missing; the two that remain
    // are filled as usual.
    EXPECT_EQ(log.Count("2 season buttons of 3"), 1);
    EXPECT_EQ(SeasonState(*panel->chapters[1]), "P0%");
}

TEST_F(SeasonPanelTest, PageArrowsAnimateBehindTheBlocker) {
    // 30 unlocked levels put the player in season 29 / 7 = 4, on page 4 / 3 = 1. There is a page
    // to go back to, and the way forward again from page 0 is open, since its seasons are
    // complete.
    SetUnlocked(30);
    GameObject* root = Open(content::BuildChapterPanel(canvas->transform()));
    auto* panel = root->GetComponent<ChapterPanel>();
    ASSERT_EQ(panel->currentSegment, 1);
    ASSERT_TRUE(driver->press("ChapterPanel/Prev/PrevButton"));
    EXPECT_EQ(panel->currentSegment, 0);
    EXPECT_TRUE(manager->blocker->activeSelf()) << "the open animation holds the input";
    // The outcome is compared exactly, because a press can fail for other reasons, such as a
    // missing node, which would say nothing about the blocker.
    EXPECT_EQ(driver->press("ChapterPanel/Next/NextButton").outcome, engine::testing::PressResult::Outcome::Blocked);
    // The open animation lasts a quarter of a second, so 0.4 s is enough for the blocker to go.
    world().StepSeconds(0.4f);
    EXPECT_FALSE(manager->blocker->activeSelf());
    ASSERT_TRUE(driver->press("ChapterPanel/Next/NextButton"));
    EXPECT_EQ(panel->currentSegment, 1);
    EXPECT_EQ(CountClick("select_chapter/previous"), 1);
}

TEST_F(SeasonPanelTest, AMissingAnimationOrADisabledPanelNeverLeavesTheBlockerOn) {
    SetUnlocked(30);
    GameObject* root = Open(content::BuildChapterPanel(canvas->transform()));
    auto* panel = root->GetComponent<ChapterPanel>();
    // Disabled halfway through the animation.
    panel->PrevSegment();
    ASSERT_TRUE(manager->blocker->activeSelf());
    // No time passes between hiding the panel and the check, so hiding must release the blocker
    // itself; left on, it would hold the input of the whole lobby.
    root->SetActive(false);
    EXPECT_FALSE(manager->blocker->activeSelf());
    // Without its state the animation ends at once.
    Open(root);
    // An empty controller has no "OPEN" state to wait for. The panel must then log it and release
    // the blocker within the same call, while the page still changes.
    panel->animator->SetController(std::make_shared<engine::AnimatorController>());
    engine::testing::LogCapture log;
    panel->PrevSegment();
    EXPECT_FALSE(manager->blocker->activeSelf());
    EXPECT_TRUE(log.Contains("no \"OPEN\" animation"));
    // Reopening had put the panel back on page 1, the page of the player's progress, so 0 shows
    // that this second PrevSegment took effect.
    EXPECT_EQ(panel->currentSegment, 0);
}

TEST_F(SeasonPanelTest, AnAnimatorThatDoesNotMoveHoldsTheBlockerForItsLengthAndASecond) {
    SetUnlocked(30);
    GameObject* root = Open(content::BuildChapterPanel(canvas->transform()));
    auto* panel = root->GetComponent<ChapterPanel>();
    // A disabled animator still has its "OPEN" state but never advances through it, so waiting for
    // the animation to finish would never end without a time limit.
    panel->animator->SetEnabled(false);
    engine::testing::LogCapture log;
    panel->PrevSegment();
    ASSERT_TRUE(manager->blocker->activeSelf());
    // The limit is the state's length plus one second, 0.25 + 1 = 1.25 s. The checks stand on
    // either side of it, at 1.1 s and 1.4 s.
    world().StepSeconds(1.1f);  // the state is a quarter second long
    EXPECT_TRUE(manager->blocker->activeSelf());
    world().StepSeconds(0.3f);
    EXPECT_FALSE(manager->blocker->activeSelf());
    EXPECT_TRUE(log.Contains("does not move"));
}

// ---- season map ------------------------------------------------------------------------------------

class SeasonMapTest : public LobbyMapsTest {
protected:
    // Joins one letter per slot in slot order, so a whole map compares as one string of eight
    // letters.
    std::string Levels(const MapPanelV2& panel) {
        std::string s;
        for (const auto& b : panel.mapBtns) s += LevelState(*b);
        return s;
    }
};

TEST_F(SeasonMapTest, TheMapShowsTheCurrentSeasonsLevelsAndLevelFiftyOnTheLast) {
    struct Case {
        int unlocked;
        int season;
        const char* levels;
        int firstLevel;
    };
    // The season is (unlocked - 1) / 7 and its first level is season * 7 + 1: 21 gives season 2,
    // starting at level 15. Seven levels fill seven slots, and the eighth stays hidden except in
    // the last season, where it holds level 50. For 50 the division gives 7, past the last season,
    // and the map shows season 6.
    const Case cases[] = {
        {1, 0, "PLLLLLL-", 1},   {7, 0, "CCCCCCP-", 1},   {8, 1, "PLLLLLL-", 8},   {21, 2, "CCCCCCP-", 15},
        {22, 3, "PLLLLLL-", 22}, {49, 6, "CCCCCCPL", 43}, {50, 6, "CCCCCCCP", 43},
    };
    GameObject* root = content::BuildMapPanel(canvas->transform());
    auto* panel = root->GetComponent<MapPanelV2>();
    for (const Case& c : cases) {
        SetUnlocked(c.unlocked);
        root->SetActive(false);  // hiding falls back to the current season
        Open(root);
        EXPECT_EQ(panel->currentChapter, c.season) << c.unlocked;
        EXPECT_EQ(Levels(*panel), c.levels) << c.unlocked;
        EXPECT_EQ(panel->mapBtns[0]->levelText->text, "LEVEL " + std::to_string(c.firstLevel)) << c.unlocked;
        EXPECT_EQ(panel->chapterName->text, Constant::CHAPTER_NAMES[static_cast<std::size_t>(c.season)]);
    }
    // The finale advertises the season's reward; level 50 sits in the eighth slot.
    SetUnlocked(50);
    root->SetActive(false);
    Open(root);
    EXPECT_EQ(panel->mapBtns[7]->levelText->text, "LEVEL 50");
    // The seventh slot holds a derived button with the reward texts; the cast gives null if the
    // map was built with a plain one there.
    auto* finale = dynamic_cast<SpecialMapButton*>(panel->mapBtns[6].get());
    ASSERT_NE(finale, nullptr);
    // Level 49 is already won at 50 unlocked, so the finale invites a replay; while it is still to
    // be won, the text is "RACE FOR A CHANCE TO WIN".
    EXPECT_EQ(finale->contentText->text, "RACE AGAIN TO WIN");
    EXPECT_TRUE(finale->tickGO->activeSelf());
    // Race data counts from 0: the first slot of season 6 is level 43, found at index 6 * 7 = 42.
    EXPECT_EQ(panel->mapBtns[0]->cashText->text, std::to_string(manager->GetRaceData(42)->reward1PositionCoin));
    // SetChapter(-1) at 50 levels gives 7, which opens the last season.
    panel->SetChapter(-1);
    // SetChapter does not limit the value: the field holds 7 here, while the table above reads 6
    // at the same progress once the map has opened.
    EXPECT_EQ(panel->currentChapter, 7);
}

TEST_F(SeasonMapTest, TheFinaleOffersADecalWhileTheBestBikeLacksOne) {
    // With 7 unlocked, the finale of season 0 is the level to play: open but not yet won, so it
    // has no tick and its texts stand in the unlocked place.
    SetUnlocked(7);
    GameObject* root = Open(content::BuildMapPanel(canvas->transform()));
    auto* finale = dynamic_cast<SpecialMapButton*>(root->GetComponent<MapPanelV2>()->mapBtns[6].get());
    ASSERT_NE(finale, nullptr);
    EXPECT_EQ(finale->contentText->text, "RACE FOR A CHANCE TO WIN");
    EXPECT_EQ(finale->rewardText->text, "DECAL");
    EXPECT_FALSE(finale->tickGO->activeSelf());
    EXPECT_EQ(finale->textFrameRT->anchoredPosition(), finale->unlockPosition);
    EXPECT_NEAR(finale->rewardFrame->sizeDelta().x, finale->rewardText->preferredWidth(), 0.01f);
    // Every decal of the store owned: the reward is cash.
    GameData::PurchaseMotorbike* best = data->GetBestPurchaseMotorbike();
    ASSERT_NE(best, nullptr);
    // Clearing first leaves each decal index in the list exactly once, from 0 to the store's size
    // less one, so nothing is left to win.
    best->decals.clear();
    for (int d = 0; d < data->GetDecalStoreData(best->ID)->StoreSize(); ++d) best->decals.push_back(d);
    root->SetActive(false);
    Open(root);
    EXPECT_EQ(finale->rewardText->text, "CASH");
    // Locked, the finale's texts move to their locked place.
    SetUnlocked(2);
    root->SetActive(false);
    Open(root);
    EXPECT_EQ(finale->textFrameRT->anchoredPosition(), finale->lockPosition);
}

TEST_F(SeasonMapTest, AnExplicitSeasonHoldsForOneOpening) {
    // 30 unlocked levels make season 29 / 7 = 4 the default, well apart from the season 1 asked
    // for below.
    SetUnlocked(30);
    GameObject* root = content::BuildMapPanel(canvas->transform());
    auto* panel = root->GetComponent<MapPanelV2>();
    panel->SetChapter(1);  // before the panel was ever shown
    Open(root);
    EXPECT_EQ(panel->currentChapter, 1);
    EXPECT_EQ(panel->mapBtns[0]->levelText->text, "LEVEL 8");
    // Set while the map is open, so that only the hiding that follows can have cleared it.
    LobbyMonitor::instance()->requestRaceUpgrade = true;
    root->SetActive(false);
    EXPECT_FALSE(LobbyMonitor::instance()->requestRaceUpgrade) << "hiding the map clears the upgrade request";
    Open(root);
    // Hiding dropped the explicit season, so the second opening falls back to the one from the
    // progress.
    EXPECT_EQ(panel->currentChapter, 4);
}

TEST_F(SeasonMapTest, SeasonArrowsOpenAvailableSeasonsOnly) {
    SetUnlocked(8);
    GameObject* root = Open(content::BuildMapPanel(canvas->transform()));
    auto* panel = root->GetComponent<MapPanelV2>();
    // 8 unlocked levels make season 1 current, with season 2 still locked and season 0 open behind
    // it.
    ASSERT_EQ(panel->currentChapter, 1);
    EXPECT_TRUE(panel->nextLockGO->activeSelf());
    ASSERT_TRUE(driver->press("MapPanel/Next/NextButton"));
    EXPECT_EQ(TakeToast(), "SEASON LOCKED: COMPLETE ALL LEVELS TO UNLOCK\nNEW SEASON (GO)");
    EXPECT_EQ(panel->currentChapter, 1);
    ASSERT_TRUE(driver->press("MapPanel/Prev/PrevButton"));
    EXPECT_EQ(panel->currentChapter, 0);
    // The first season has nothing before it, so its previous arrow is hidden, not locked.
    EXPECT_FALSE(panel->prevGO->activeSelf());
    world().StepSeconds(0.4f);
    ASSERT_TRUE(driver->press("MapPanel/Next/NextButton"));
    EXPECT_EQ(panel->currentChapter, 1);
    // The locked press counts too: one refused and one that moved on make 2.
    EXPECT_EQ(CountClick("select_map/next"), 2);
    EXPECT_EQ(CountClick("select_map/previous"), 1);
}

TEST_F(SeasonMapTest, AShortButtonListSkipsTheLevelsWithOneLogLine) {
    SetUnlocked(50);
    GameObject* root = content::BuildMapPanel(canvas->transform());
    auto* panel = root->GetComponent<MapPanelV2>();
    // The last season needs eight slots, so three of its levels find no button. The five kept
    // still start at level 43, which puts 43 + 4 = 47 in the last of them.
    panel->mapBtns.resize(5);
    engine::testing::LogCapture log;
    Open(root);
    EXPECT_EQ(log.Count("the rest are not shown"), 1);
    EXPECT_EQ(panel->mapBtns[4]->levelText->text, "LEVEL 47");
}

// ---- launching a level ---------------------------------------------------------------------------------

class LevelLaunchTest : public LobbyMapsTest {
protected:
    // Each call builds a new panel under the same node name. A test that calls it more than once
    // must destroy the old panel first, or a press by path could find the wrong one.
    MapPanelV2* OpenMap(int unlocked) {
        SetUnlocked(unlocked);
        GameObject* root = Open(content::BuildMapPanel(canvas->transform()));
        return root->GetComponent<MapPanelV2>();
    }
    // True when the campaign race of this level is set up: both copies of the race data agree, and
    // the track index is the level less one. The null check comes first, so it can be asked before
    // any start. An earlier start stays visible, so tests set realRaceData to null before looking
    // for a new one.
    bool Started(int level) {
        GamePlaying* playing = GamePlaying::instance();
        return playing->realRaceData && playing->realRaceData->level == level && playing->raceData.level == level &&
               playing->raceType == GameData::RaceType::Campaign && manager->currentTrackID == level - 1;
    }
    // Node names count slots from 1 while mapBtns counts from 0, so Level(5) is the button
    // mapBtns[4].
    std::string Level(int slot) { return "MapPanel/Content/Levels/Level" + std::to_string(slot); }
};

TEST_F(LevelLaunchTest, LaunchTable) {
    using platform::NetworkReachability;
    struct Case {
        const char* name;
        int unlocked;
        int slot;  // of season (unlocked - 1) / 7
        NetworkReachability network;
        bool adsFirst;
        bool starts;
        const char* message;  // the message box's text, or the connection popup's
    };
    // The two offline rows stand on either side of the connection rule: with 3 levels unlocked the
    // race still starts, with 4 it is refused. The replay row has 9 unlocked, which is season 1,
    // so slot 1 is level 8.
    const Case cases[] = {
        {"locked", 1, 2, NetworkReachability::ReachableViaLocalAreaNetwork, false, false,
         "LEVEL LOCKED: COMPLETE PREVIOUS MAP TO UNLOCK (GO)"},
        {"offline, 3 levels", 3, 3, NetworkReachability::NotReachable, false, true, ""},
        {"offline, 4 levels", 4, 4, NetworkReachability::NotReachable, false, false,
         "\"Please connect to the internet to save your progress!\""},
        {"online, 4 levels", 4, 2, NetworkReachability::ReachableViaCarrierDataNetwork, false, true, ""},
        {"replay of a won level", 9, 1, NetworkReachability::ReachableViaLocalAreaNetwork, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reachability is global and outlives a case, so every row sets its own.
        platform::Reachability::Set(c.network);
        MapPanelV2* panel = OpenMap(c.unlocked);
        // Drops the start of an earlier row, which Started could otherwise take for this one's.
        GamePlaying::instance()->realRaceData = nullptr;
        const int level = panel->mapBtns[static_cast<std::size_t>(c.slot - 1)]->campaignData->level;
        const std::string click = "select_map/map_" + std::to_string(level);
        // Clicks add up over the whole test, so the check below compares with the count before the
        // press. A refused press is counted like any other.
        const int clicks = CountClick(click);
        ASSERT_TRUE(driver->press(Level(c.slot)));
        EXPECT_EQ(Started(level), c.starts);
        auto* popup = manager->internetRequire.get();
        // Tests whether the message starts with a quotation mark. Only the connection popup's text
        // does, and the marks are part of it, so the same string both picks the branch and is
        // compared whole.
        if (std::string(c.message).rfind("\"", 0) == 0) {
            EXPECT_TRUE(popup->isShowPopup);
            EXPECT_EQ(popup->contentText->text, c.message);
            EXPECT_FALSE(popup->retryGO->activeSelf());
            // The popup stands in place of the toast; the player does not get both.
            EXPECT_EQ(TakeToast(), "");
        } else {
            EXPECT_EQ(TakeToast(), c.message);
        }
        EXPECT_EQ(CountClick(click), clicks + 1);
        // Removed at once, so the next row's press by path finds its own new panel.
        engine::Object::DestroyImmediate(panel->gameObject());
        // The popup belongs to the manager and outlives the panel; left open, it would carry over
        // into the next row.
        if (popup->isShowPopup) popup->OnClickClose();
    }
}

TEST_F(LevelLaunchTest, AnOfflinePressDoesNotLatchTheButton) {
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    MapPanelV2* panel = OpenMap(5);
    ASSERT_TRUE(driver->press(Level(5)));
    // isStarting makes the button ignore presses, so it may be set only once a start goes ahead.
    // Were it set before the connection check, the press after the network returns would do
    // nothing.
    EXPECT_FALSE(panel->mapBtns[4]->isStarting);
    EXPECT_FALSE(GamePlaying::instance()->realRaceData);
    manager->internetRequire->OnClickClose();
    world().StepSeconds(0.5f);
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(driver->press(Level(5)));
    EXPECT_TRUE(Started(5));
}

TEST_F(LevelLaunchTest, ASecondPressDuringTheStartIsIgnored) {
    MapPanelV2* panel = OpenMap(2);
    ASSERT_TRUE(driver->press(Level(2)));
    ASSERT_TRUE(Started(2));
    // Emptied to serve as a marker: a second start would fill it again.
    GamePlaying::instance()->realRaceData = nullptr;
    // The press itself must land, which shows that the button ignores it and not that something
    // covers it.
    ASSERT_TRUE(driver->press(Level(2)));
    EXPECT_FALSE(GamePlaying::instance()->realRaceData) << "no second start";
    EXPECT_EQ(CountClick("select_map/map_2"), 1);
    // Shown again, the button launches again.
    panel->gameObject()->SetActive(false);
    Open(panel->gameObject());
    ASSERT_TRUE(driver->press(Level(2)));
    EXPECT_TRUE(Started(2));
}

TEST_F(LevelLaunchTest, APendingInterstitialShowsFirstAndIsConsumed) {
    // The ad has to be ready before the press, because a launch does not wait for one to load.
    rig->Tick(2);  // the interstitial loads
    MapPanelV2* panel = OpenMap(6);
    LobbyMonitor::instance()->requestAdsBeforeRace = true;
    ASSERT_TRUE(driver->press(Level(6)));
    // The flag is cleared at the press, before the ad has ended, so one request can lead to one ad
    // at most.
    EXPECT_FALSE(LobbyMonitor::instance()->requestAdsBeforeRace);
    EXPECT_FALSE(GamePlaying::instance()->realRaceData) << "the race waits for the ad";
    EXPECT_EQ(rig->status(0, AdFormat::Interstitial), AdsStatus::SHOWING);
    // A press while the ad shows changes nothing.
    panel->mapBtns[5]->TryPlay();
    // Long enough for the ad to run and close; the race starts only after that.
    rig->Tick(6);
    EXPECT_TRUE(Started(6));
    EXPECT_EQ(CountClick("select_map/map_6"), 1);
    // With the flag consumed, the next launch goes straight to the race.
    panel->gameObject()->SetActive(false);
    Open(panel->gameObject());
    // Without this, level 6 would still be recorded, and the check for level 5 could not tell a
    // fresh start so plainly.
    GamePlaying::instance()->realRaceData = nullptr;
    ASSERT_TRUE(driver->press(Level(5)));
    EXPECT_TRUE(Started(5));
}

TEST_F(LevelLaunchTest, WhenNoInterstitialCanShowTheRaceStartsAtOnce) {
    OpenMap(6);
    // Unlike the test above, the rig is not ticked first to load the ad. The race must start
    // within the press itself, and the request is used up all the same, so it does not linger for
    // a later launch.
    LobbyMonitor::instance()->requestAdsBeforeRace = true;
    ASSERT_TRUE(driver->press(Level(3)));
    EXPECT_TRUE(Started(3));
    EXPECT_FALSE(LobbyMonitor::instance()->requestAdsBeforeRace);
}

// ---- banners ------------------------------------------------------------------------------------------------

TEST(MapBannerPictures, BannersCarryTheMapTypesColoursAndAreRegisteredByName) {
    engine::testing::TestWorld world;
    content::RegisterMapBanners();
    const auto& names = GameData::instance()->mapBanners;
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        // Each registered name must lead to a sprite with a texture; a name without one would
        // leave a level without its picture.
        auto sprite = MapBanners::Find(&name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->texture(), nullptr) << name;
    }
    // Track 1 in map type 0 (Normal) against track 5 in type 3 (Sand): different ground colours.
    auto a = content::MakeMapBanner(1, 0), b = content::MakeMapBanner(5, 3);
    ASSERT_TRUE(a && b);
    // Rows count from the bottom, as the search for the name below shows, so this pixel lies near
    // the left edge and away from the text.
    EXPECT_NE(a->texture()->GetPixel(5, 60).r, b->texture()->GetPixel(5, 60).r);
    // The name is written in white near the top.
    bool white = false;
    // One pixel with both red and blue above 0.97 is enough. The outer loop stops at the first
    // column that has one, after finishing that column.
    for (int x = 0; x < content::MAP_BANNER_WIDTH && !white; ++x)
        for (int y = content::MAP_BANNER_HEIGHT - 40; y < content::MAP_BANNER_HEIGHT - 10; ++y)
            if (a->texture()->GetPixel(x, y).r > 0.97f && a->texture()->GetPixel(x, y).b > 0.97f) white = true;
    EXPECT_TRUE(white);
    engine::testing::LogCapture log;
    // An unknown track gives null and a log line, so callers have to check the result before using
    // it.
    EXPECT_EQ(content::MakeMapBanner(40, 0), nullptr);
    EXPECT_TRUE(log.Contains("no track 40"));
}

}  // namespace
