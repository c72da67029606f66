// The tournament panels on a lobby without its stack: the entry card's states (locked, counting
// down, open on the round to race, a clock set back, a lost round's choice, after a give-up), the
// new-mode popup's race button, the knockout tutorial's pictures and the item offer's choice.
#include "LobbyMapsFixture.h"

#include "content/lobby/LobbyPanels.h"
#include "content/lobby/TournamentPanelsContent.h"
#include "content/lobby/LobbyScene.h"
#include "data/TournamentGameData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "lobby/TournamentGiveUpPanel.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "lobby/TournamentModeButton.h"
#include "lobby/TournamentNewModePanel.h"
#include "lobby/TournamentTutorialPanel.h"
#include "race/TournamentController.h"
#include "services/InternetConnectionManager.h"

namespace {

using engine::GameObject;
using State = TournamentRoundData::RoundState;

// Shared ground for the panel tests: progress is written straight into the tournament data, the
// entry card is opened or re-enabled, and the visible result is read back as one short string. The
// data object is a singleton, so every test starts from progress cleared in SetUp, and time moves
// only as far as a test steps the world or its clock.
class TournamentPanelsRun : public LobbyMapsTest {
protected:
    // The base fixture has to run first; the tournament data is then wiped group by group. With
    // five levels unlocked the entry is past its level lock, which still holds at three.
    void SetUp() override {
        LobbyMapsTest::SetUp();
        data_ = TournamentGameData::Instance();
        for (auto& t : data_->tournamentGroups) t.Reset();
        data_->easyData = {};
        // An unlock time of now leaves nothing to count down, so a test sees the countdown frame
        // only after it asks for one.
        data_->timeToUnlock = engine::Clock::NowTicks();
        SetUnlocked(5);
    }

    // The race-mode panel on its knockout tab.
    void OpenEntry() {
        // The request must be raised before the panel is built, since it is what makes the panel
        // come up on the knockout tab. The new-mode popup's race button raises the same flag.
        LobbyMonitor::instance()->tournamentPopupRaceRequest = true;
        Open(content::BuildModePanel(canvas->transform()));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on, and its
        // own checks then fail as well.
        ASSERT_TRUE(driver->shown(ENTRY)) << driver->dump();
    }
    std::string Part(const std::string& part) const { return std::string(ENTRY) + "/" + part; }
    // Which of the entry's frames show: "locked", "countdown", "open" (with the round mark), "lost".
    std::string Frame() {
        // The parts are appended independently, so two frames showing at once give a joined string
        // such as "lockedopen round1" and fail an exact comparison. Two lit round marks show up in
        // the same way.
        std::string f;
        if (driver->shown(Part("Locked"))) f += "locked";
        if (driver->shown(Part("CountDown"))) f += "countdown " + driver->text(Part("CountDown/Time"));
        if (driver->shown(Part("Progress"))) {
            f += "open";
            for (int r = 1; r <= 3; ++r)
                if (driver->shown(Part("Progress/Round" + std::to_string(r)))) f += " round" + std::to_string(r);
            // The race tag is mentioned only when it is absent, so a plain "open round1" also
            // proves that the tag is shown.
            if (!driver->shown(Part("Race"))) f += " (no race tag)";
        }
        if (driver->shown(Part("Lost"))) f += " lost";
        return f;
    }
    // Disabling and enabling the entry makes it take up progress that a test changed in memory
    // after the panel was opened; the step then gives it a frame to settle.
    void Reopen() {
        GameObject* entry = driver->find(ENTRY);
        entry->SetActive(false);
        entry->SetActive(true);
        world().Step();
    }

    static constexpr const char* ENTRY = "KnockoutMode/TournamentBtn";
    TournamentGameData* data_ = nullptr;
};

// The first look at the entry in a run shows the stored progress, not the asset's authored start.
TEST_F(TournamentPanelsRun, TheEntryShowsTheStoredProgressOfAnEarlierRun) {
    // Round 1 is completed and the zero-based index 1 is saved, then memory is wiped. "open
    // round2" can therefore come only from the store; the wiped data alone would give round 1.
    data_->tournamentGroups[0].rounds[0].state = State::COMPLETED;
    data_->easyData.currentTournamentRoundIndex = 1;
    data_->SaveData();
    for (auto& t : data_->tournamentGroups) t.Reset();
    data_->easyData = {};
    OpenEntry();
    EXPECT_EQ(Frame(), "open round2");
}

// The tournament controller of the run has read the (empty) stored progress; the tests lay the
// progress in memory.
class TournamentPanels : public TournamentPanelsRun {
protected:
    void SetUp() override {
        TournamentPanelsRun::SetUp();
        // The first call is made here so that the controller's read of the store is over before a
        // test writes its progress. Made later, when the entry opens, it would replace that
        // progress with the stored one.
        TournamentController::Instance();
    }
};

// With three levels unlocked the card asks for level 4. It can still be pressed while locked, but
// of the two presses only the first is reported.
TEST_F(TournamentPanels, LockedBelowItsLevelReportedOncePerRun) {
    SetUnlocked(3);
    OpenEntry();
    EXPECT_EQ(Frame(), "locked");
    EXPECT_EQ(driver->text(Part("Locked/UnlockAt")), "参赛 等级4");
    EXPECT_EQ(driver->text(Part("Name")), "锦标赛 I");
    ASSERT_TRUE(driver->press(ENTRY));
    ASSERT_TRUE(driver->press(ENTRY));
    EXPECT_EQ(CountClick("select_mode/knock_out_lock"), 1);
    EXPECT_NE(GamePlaying::instance()->raceType, GameData::RaceType::Tournament) << "nothing starts";
}

// A few frames into the two minutes a little under 120 seconds remain, which rounds down to 01:59;
// 30 seconds later it is 01:29. Another 90 seconds pass the end, and the entry opens in a plain
// step, without Reopen. A press during the countdown is reported under the same name as one on the
// level lock.
TEST_F(TournamentPanels, CountsDownAndOpensWithoutBeingReopened) {
    data_->SetCounDown();
    OpenEntry();
    EXPECT_EQ(Frame(), "countdown 01:59") << "whole seconds, rounded down, a few frames in";
    world().clock().AdvanceSeconds(30);
    world().Step();
    EXPECT_EQ(Frame(), "countdown 01:29");
    ASSERT_TRUE(driver->press(ENTRY));
    EXPECT_EQ(CountClick("select_mode/knock_out_lock"), 1);
    world().clock().AdvanceSeconds(90);
    world().Step();
    EXPECT_EQ(Frame(), "open round1");
}

// Measured against the clock set back, the stored unlock time lies six hours and two minutes
// ahead. The wait is cut to two minutes from the new time, so 121 seconds are enough to open the
// entry.
TEST_F(TournamentPanels, AClockSetBackCountsAtMostTwoMinutes) {
    data_->SetCounDown();
    world().clock().AdvanceSeconds(-6 * 3600);
    OpenEntry();
    EXPECT_EQ(Frame(), "countdown 01:59") << "not six hours";
    world().clock().AdvanceSeconds(121);
    world().Step();
    EXPECT_EQ(Frame(), "open round1");
    int message = 0;
    // Starting goes through the controller's own check rather than the card's, so both must accept
    // the shortened wait; otherwise an entry shown as open would refuse its press.
    EXPECT_TRUE(TournamentController::Instance()->TryStartCurrentAvailableTournament(message))
        << "the controller agrees with the entry: " << message;
}

TEST_F(TournamentPanels, OpenOnTheRoundToRaceAndNamedByItsNumber) {
    struct Case {
        std::vector<State> states;
        int roundIndex;
        std::string want;
    };
    const std::vector<Case> cases{{{}, 0, "open round1"},
                                  {{State::COMPLETED}, 1, "open round2"},
                                  {{State::COMPLETED, State::COMPLETED}, 2, "open round3"}};
    OpenEntry();
    for (const Case& c : cases) {
        // Each case starts from a cleared group, because the completed states of the case before
        // would otherwise remain. An empty state list thus means a tournament not yet begun.
        data_->tournamentGroups[0].Reset();
        for (std::size_t r = 0; r < c.states.size(); ++r) data_->tournamentGroups[0].rounds[r].state = c.states[r];
        data_->easyData.currentTournamentRoundIndex = c.roundIndex;
        Reopen();
        EXPECT_EQ(Frame(), c.want) << c.roundIndex;
    }
    // Tournament index 2 in loop 1 is number 14.
    data_->easyData = {2, 0, 1, {}, {}, ""};
    SetUnlocked(12);
    Reopen();
    EXPECT_EQ(driver->text(Part("Name")), "锦标赛 XIV");
}

// An open press fills in the race type and the map of the current round, then raises the race
// request for others to act on. Index 1 must select the second round's map, not the first one's.
TEST_F(TournamentPanels, AnOpenPressPreparesTheRoundAndAsksForTheUpgradePanel) {
    int requests = 0;
    GameObject* listener = GameObject::Create("Listener");
    auto* probe = listener->AddComponent<engine::Behaviour>();
    // A bare behaviour serves as the owner of the subscription, so the request can be counted
    // without the upgrade panel being present.
    EventDispatcherExtension::AddEvent(probe, EventKey::RequestRace, EventDispatcherDelegateNonParams([&requests] { ++requests; }));
    data_->tournamentGroups[0].rounds[0].state = State::COMPLETED;
    data_->easyData.currentTournamentRoundIndex = 1;
    OpenEntry();
    ASSERT_TRUE(driver->press(ENTRY));
    EXPECT_EQ(requests, 1);
    GamePlaying* playing = GamePlaying::instance();
    EXPECT_EQ(playing->raceType, GameData::RaceType::Tournament);
    EXPECT_EQ(playing->raceData.mapName, data_->tournamentGroups[0].rounds[1].mapName);
    EXPECT_EQ(CountClick("select_mode/knock_out"), 1);

    // No round to race: the press says so in the log and starts nothing.
    data_->easyData.currentTournamentRoundIndex = 9;
    // The capture has to exist before the press to see its message. The request count stays at 1
    // afterwards, so the failed press raised no second request.
    engine::testing::LogCapture log;
    ASSERT_TRUE(driver->press(ENTRY));
    EXPECT_TRUE(log.Contains("There is no race data for this tournament!!"));
    EXPECT_EQ(requests, 1);
    // The handler refers to the local counter, so its owner is destroyed before the counter goes
    // out of scope.
    engine::Object::DestroyImmediate(listener);
}

// Offline (from the fourth level on) the entry asks for a connection, and its retry is the press.
TEST_F(TournamentPanels, WithoutAConnectionTheRetryStartsTheRound) {
    OpenEntry();
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    ASSERT_TRUE(driver->press(ENTRY));
    InternetConnectionManager* popup = manager->internetRequire.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShowPopup);
    EXPECT_EQ(popup->contentText->text, "Please connect to the internet to join the knockout challenge!");
    EXPECT_TRUE(popup->retryGO->activeSelf());
    EXPECT_NE(GamePlaying::instance()->raceType, GameData::RaceType::Tournament);
    // The retry runs the press again, so the connection has to be back before it is called for the
    // round to start.
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(popup->onRetry);
    popup->onRetry();
    EXPECT_EQ(GamePlaying::instance()->raceType, GameData::RaceType::Tournament);
    popup->OnClickClose();
}

TEST_F(TournamentPanels, ALostRoundOffersTheChoiceAndAGiveUpCountsDown) {
    // The second tournament's level is unlocked in advance. Without it the card could show the
    // level lock after the give-up instead of the countdown, and the check that the lost
    // tournament is not skipped would prove little.
    SetUnlocked(data_->tournamentGroups[1].minLevelRequired);
    data_->tournamentGroups[0].rounds[0].state = State::COMPLETED;
    data_->tournamentGroups[0].rounds[1].state = State::FAILED;
    data_->easyData.currentTournamentRoundIndex = 1;
    OpenEntry();
    EXPECT_EQ(Frame(), "open round2 lost");
    EXPECT_EQ(data_->easyData.currentTournamentIndex, 0) << "the lost tournament is not skipped";
    // On a failed round the press opens the choice panel and leaves the race type alone. Giving up
    // moves on to the next tournament and starts its two-minute wait, after which that tournament
    // opens on its first round.
    ASSERT_TRUE(driver->press(ENTRY));
    ASSERT_TRUE(driver->shown("TournamentGiveUpPanel")) << driver->dump();
    EXPECT_NE(GamePlaying::instance()->raceType, GameData::RaceType::Tournament);
    ASSERT_TRUE(driver->press("TournamentGiveUpPanel/Frame/GiveUp"));
    world().Step();
    EXPECT_FALSE(driver->shown("TournamentGiveUpPanel"));
    EXPECT_EQ(Frame(), "countdown 01:59") << "the entry follows the give-up at once";
    EXPECT_EQ(driver->text(Part("Name")), "锦标赛 II");
    world().clock().AdvanceSeconds(121);
    world().Step();
    EXPECT_EQ(Frame(), "open round1");
}

TEST_F(TournamentPanels, TheNewModePopupAcceptsOnceAndShrinksAway) {
    // The lobby's own popup.
    content::BuildLobbyScene();
    world().Step(2);
    // The popup is inactive in a freshly built lobby, so the search has to include inactive
    // objects.
    auto* popup = engine::FindObjectOfType<TournamentNewModePanel>(true);
    ASSERT_NE(popup, nullptr);
    GameObject* root = popup->gameObject();
    int accepted = 0;
    popup->onAccept = [&accepted] { ++accepted; };
    root->SetActive(true);
    world().Step();
    EXPECT_LT(popup->mainFrame->transform()->localScale().x, 1.2f);
    world().StepSeconds(0.8f);
    EXPECT_NEAR(popup->mainFrame->transform()->localScale().x, 1, 0.01f);
    // The first press accepts and starts the shrinking; the second lands while the popup is still
    // visible. Both count as clicks, giving 2, but the callback runs once.
    ASSERT_TRUE(driver->press("Popup New Tournament/Frame/Race"));
    ASSERT_TRUE(driver->press("Popup New Tournament/Frame/Race")) << "still shown while it shrinks";
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(LobbyMonitor::instance()->tournamentPopupRaceRequest);
    world().StepSeconds(1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(CountClick("new_mode_knockout/race"), 2);
    // Shown again, it accepts again; its close only hides it.
    root->SetActive(true);
    world().StepSeconds(0.8f);
    ASSERT_TRUE(driver->press("Popup New Tournament/Frame/Close"));
    // Closing hides the popup within the press itself, whereas accepting keeps it active until the
    // shrinking is over.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(CountClick("new_mode_knockout/close"), 1);
}

TEST_F(TournamentPanels, TheTutorialPicturesTheRoundBeingRaced) {
    GameObject* holder = engine::UIFactory::NewNode("Holder", canvas->transform(), engine::UIPlace::Fill())->gameObject();
    // The tutorial is built under an inactive holder, so it does not become active before the race
    // type and the round are set.
    holder->SetActive(false);
    content::BuildTournamentTutorial(holder->transform());
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    for (int index = 0; index < 3; ++index) {
        data_->easyData.currentTournamentRoundIndex = index;
        holder->SetActive(false);
        // The panel's own flag is set while its holder is still off; switching the holder on then
        // enables it with the new round in place. For index 1 only Round2 may show.
        driver->find("Holder/TournamentTutorialPanel")->SetActive(true);
        holder->SetActive(true);
        world().Step();
        ASSERT_TRUE(driver->shown("Holder/TournamentTutorialPanel"));
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(driver->shown("Holder/TournamentTutorialPanel/Round" + std::to_string(r)), r == index + 1) << index;
    }
    EXPECT_EQ(driver->text("Holder/TournamentTutorialPanel/Round3/Rule"), "WIN THE RACE TO TAKE THE TOURNAMENT");
    ASSERT_TRUE(driver->press("Holder/TournamentTutorialPanel"));
    EXPECT_FALSE(driver->shown("Holder/TournamentTutorialPanel"));
    EXPECT_EQ(CountClick("knockout_tut/close"), 1);
    // Outside tournaments it hides itself.
    GamePlaying::instance()->raceType = GameData::RaceType::Campaign;
    holder->SetActive(false);
    // The press above switched the panel itself off, so its flag has to be raised again before the
    // holder can enable it.
    driver->find("Holder/TournamentTutorialPanel")->SetActive(true);
    holder->SetActive(true);
    world().Step();
    EXPECT_FALSE(driver->shown("Holder/TournamentTutorialPanel"));
}

// Which item a round offers: its own, the next number of its group when the player owns it, none
// when the group's later numbers are all owned or the round has no item.
TEST_F(TournamentPanels, TheItemOfferFollowsWhatThePlayerOwns) {
    TournamentItemRewardPopup* popup = content::BuildTournamentItemRewardPopup(canvas->transform());
    TournamentRoundData round;
    round.hasExtraReward = true;
    round.extraReward = {TournamentRoundData::RewardType::Suit, 2, 1};
    // CanShow does more than answer: it picks the item and fills in the id, the name and the icon
    // that the following lines read. Here group 2, number 1 is not owned yet and is offered as it
    // stands.
    ASSERT_TRUE(popup->CanShow(round));
    EXPECT_EQ(popup->offeredId(), data->GetSuitIDByGIDAndCID(2, 1));
    EXPECT_EQ(popup->itemName->text, "Outfit");
    ASSERT_TRUE(popup->itemIcon->sprite);
    EXPECT_EQ(popup->itemIcon->rectTransform()->sizeDelta(), popup->suitIconSize);

    data->AddPurchaseSuit(data->GetSuitIDByGIDAndCID(2, 1));
    ASSERT_TRUE(popup->CanShow(round));
    EXPECT_EQ(popup->offeredId(), data->GetSuitIDByGIDAndCID(2, 2)) << "the next number of the group";
    // Numbers 1 to 3 of the group are now owned, so the search ends without a find and the offered
    // id falls back to -1 rather than keeping number 2.
    data->AddPurchaseSuit(data->GetSuitIDByGIDAndCID(2, 2));
    data->AddPurchaseSuit(data->GetSuitIDByGIDAndCID(2, 3));
    EXPECT_FALSE(popup->CanShow(round)) << "every later number owned";
    EXPECT_EQ(popup->offeredId(), -1);

    // A helmet takes its own name and icon size, so the size left over from the suit has to be
    // replaced.
    round.extraReward = {TournamentRoundData::RewardType::Helmet, 3, 0};
    ASSERT_TRUE(popup->CanShow(round));
    EXPECT_EQ(popup->itemName->text, "Helmet");
    EXPECT_EQ(popup->itemIcon->rectTransform()->sizeDelta(), popup->helmetIconSize);
    round.hasExtraReward = false;  // a round authored without an item: not a zero suit
    EXPECT_FALSE(popup->CanShow(round));
    // After a refused CanShow there is no item to present, and Show leaves the popup inactive.
    popup->Show();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
