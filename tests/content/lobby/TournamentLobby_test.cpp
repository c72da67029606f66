// Tournaments from a real boot, headless, pressing the real buttons: three campaign levels open the
// first tournament, whose announcement leads to the knockout tab; its rounds are raced through the
// upgrade panel; a lost round is replayed for a rewarded ad or given up; a won round's item is
// claimed for an ad; the entry counts down and opens on the right round of the right tournament.
// Wins are the developer's win-now event (a knockout race won by riding takes minutes); the lost
// round is lost as a player loses it, by being the last rider at the first knockout.
#include "content/lobby/BootedLobby.h"

#include "data/TournamentGameData.h"
#include "lobby/TournamentModeButton.h"
#include "race/KnockoutGame.h"
#include "screens/UI_InGame_Intro.h"
#include "support/ScriptedAdNetwork.h"

namespace {

using State = TournamentRoundData::RoundState;

class TournamentLobby : public testsupport::BootedLobby {
protected:
    static constexpr const char* ENTRY = "KnockoutMode/TournamentBtn";

    // From the boot to the lobby after level 3, with the new tournament announced.
    void OpenTheFirstTournament() {
        Boot();
        if (HasFatalFailure()) return;
        Press("LobbyPanel/Bottom/RACE");
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->mode); }, 5));
        Press("CampaignMode/CampaignBtn");
        for (int level = 1; level <= 3; ++level) {
            RaceLevel(level);
            if (HasFatalFailure()) return;
            if (level < 3) UpgradeToMap();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->upgrade); }, 5));
        world.StepSeconds(1);  // the announcement grows in
        if (ui.shown("LaterButton")) Press("LaterButton");
        ASSERT_TRUE(ui.shown("Popup New Tournament")) << ui.dump();
        EXPECT_EQ(ui.text("Popup New Tournament/Frame/Title"), "NEW MODE: KNOCKOUT");
        Press("Popup New Tournament/Frame/Race");
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->mode); }, 5)) << "the announcement leads to the race modes";
        world.StepSeconds(0.5f);
        EXPECT_FALSE(ui.shown("Popup New Tournament"));
        ASSERT_TRUE(ui.shown(ENTRY)) << "on the knockout tab\n" << ui.dump();
    }

    std::string EntryPart(const std::string& part) { return std::string(ENTRY) + "/" + part; }

    // The entry is open on round `round` (1-based) of the tournament named `name`.
    void ExpectOpenOn(int round, const std::string& name) {
        EXPECT_EQ(ui.text(EntryPart("Name")), "锦标赛 " + name);
        EXPECT_TRUE(ui.shown(EntryPart("Race")));
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(ui.shown(EntryPart("Progress/Round" + std::to_string(r))), r == round) << "mark of round " << r;
    }

    // From the upgrade panel in front of a round, into its race; the knockout tutorial pictures
    // the round and goes at a tap.
    void RaceTheRound(int round) {
        ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->upgrade); }, 10)) << "the upgrade panel before round " << round;
        if (ui.shown("LaterButton")) Press("LaterButton");
        Press(PathBelow("UpgradePanel", "Race"));
        ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<UI_InGame_Intro>() != nullptr && !OverlayShown(); }, 60))
            << "round " << round << " reaches its race";
        EXPECT_EQ(GamePlaying::instance()->raceType, GameData::RaceType::Tournament);
        EXPECT_EQ(GamePlaying::instance()->raceData.raceMode, GameData::RaceMode::KNOCKOUT);
        const std::string tutorial = "UI_InGame_Intro/TournamentTutorialPanel";
        ASSERT_TRUE(StepUntil([&] { return ui.shown(tutorial); }, 2));
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(ui.shown(tutorial + "/Round" + std::to_string(r)), r == round) << r;
        Press(tutorial);
        EXPECT_FALSE(ui.shown(tutorial));
        ASSERT_TRUE(StepUntil([] { return UI_InGame_Main::Instance() != nullptr; }, 10));
        world.StepSeconds(4);  // the start signal
    }

    void WinTheRound() {
        EventDispatcherExtension::DispatchEvent(UI_InGame_Main::Instance(), 1000);
        ToTheRewardPanel();
    }
    // The player rides nowhere: the last rider at the first knockout is out.
    void LoseTheRound() {
        ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<UI_InGame_Result>() != nullptr; },
                              KnockoutGame::TIME_TO_KILL + 10.0f))
            << "the player is knocked out";
        ToTheRewardPanel();
    }
    void ToTheRewardPanel() {
        ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<UI_InGame_Result>() != nullptr; }, 10));
        ASSERT_TRUE(StepUntil([&] { return ui.shown("RewardPanel/Frame/NormalBottom/MissOut"); }, 30));
        world.StepSeconds(4);  // the panel's appearance
        Press("RewardPanel/Frame/NormalBottom/MissOut");
        world.StepSeconds(0.6f);
    }
    // The standings' next button: the next round when one can start, else the lobby.
    void Next() {
        ASSERT_TRUE(StepUntil([&] { return ui.shown("LeaderboardPanel/Buttons/Next"); }, 10)) << ui.dump();
        world.StepSeconds(2);  // the standings settle
        Press("LeaderboardPanel/Buttons/Next");
    }

    TournamentGameData* data() { return TournamentGameData::Instance(); }
    State StateOf(int t, int r) {
        return data()->tournamentGroups[static_cast<std::size_t>(t)].rounds[static_cast<std::size_t>(r)].state;
    }

    testsupport::ScriptedAdRig ads{world};
};

TEST_F(TournamentLobby, WinLoseReplayWinClaimAndTheThirdRoundIsNext) {
    ads.network->fill = false;  // no interstitials on the way
    OpenTheFirstTournament();
    if (HasFatalFailure()) return;
    ExpectOpenOn(1, "I");
    Press(ENTRY);
    RaceTheRound(1);
    if (HasFatalFailure()) return;
    const int coin = GameData::instance()->coin.value();
    WinTheRound();
    if (HasFatalFailure()) return;
    // Round 1's item is a helmet of group 0 from its first number; the player wears number 0.
    ASSERT_TRUE(ui.shown("TournamentItemRewardPopup")) << ui.dump();
    EXPECT_EQ(ui.text("TournamentItemRewardPopup/Frame/ItemName"), "Helmet");
    const int offered = GameData::instance()->GetHelmetIDByGIDAndCID(0, 1);
    EXPECT_FALSE(GameData::instance()->ContainsPurchaseHelmet(offered));
    EXPECT_EQ(GameData::instance()->coin.value() - coin, data()->tournamentGroups[0].rounds[0].rewardCoinPosition[0])
        << "the table with the item";
    Press("TournamentItemRewardPopup/Frame/NoThanks");
    EXPECT_FALSE(GameData::instance()->ContainsPurchaseHelmet(offered));
    Next();
    if (HasFatalFailure()) return;

    // Round 2 straight away; lost.
    RaceTheRound(2);
    if (HasFatalFailure()) return;
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data()->tournamentGroups[0].rounds[1].mapName);
    LoseTheRound();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.shown("TournamentGiveUpPanel")) << ui.dump();
    EXPECT_EQ(StateOf(0, 1), State::FAILED);
    // A rewarded ad races it again.
    ads.network->fill = true;
    Press("TournamentGiveUpPanel/Frame/Replay");
    ASSERT_EQ(ads.network->placements.back(), "replay_tournament");
    ads.network->Reward();
    ads.network->Close();
    ads.network->fill = false;
    RaceTheRound(2);
    if (HasFatalFailure()) return;
    EXPECT_EQ(StateOf(0, 1), State::NOT_COMPLETED);
    WinTheRound();
    if (HasFatalFailure()) return;

    // Round 2's item: a suit, claimed for an ad and worn.
    ASSERT_TRUE(ui.shown("TournamentItemRewardPopup")) << ui.dump();
    EXPECT_EQ(ui.text("TournamentItemRewardPopup/Frame/ItemName"), "Outfit");
    const int suit = GameData::instance()->GetSuitIDByGIDAndCID(0, 1);
    ads.network->fill = true;
    Press("TournamentItemRewardPopup/Frame/Claim");
    ASSERT_EQ(ads.network->placements.back(), "tournament_claim_suit");
    ads.network->Reward();
    ads.network->Close();
    ads.network->fill = false;
    EXPECT_TRUE(GameData::instance()->ContainsPurchaseSuit(suit));
    ASSERT_NE(GameData::instance()->selectPurchaseSuit(), nullptr);
    EXPECT_EQ(GameData::instance()->selectPurchaseSuit()->ID, suit) << "the new suit is worn";

    // The next start is round 3 of the first tournament.
    Next();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby() && Shows(Lobby()->upgrade); }, 30));
    EXPECT_EQ(data()->easyData.currentTournamentIndex, 0);
    EXPECT_EQ(data()->Round(), 3);
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data()->tournamentGroups[0].rounds[2].mapName);
    // The claimed suit survives a restart of the store.
    Vor::PlayerPrefs::Restart();
    GameData::instance()->Load();
    EXPECT_TRUE(GameData::instance()->ContainsPurchaseSuit(suit));
}

TEST_F(TournamentLobby, AGivenUpRoundCountsDownToTheNextTournamentFromItsFirstRound) {
    ads.network->fill = false;
    OpenTheFirstTournament();
    if (HasFatalFailure()) return;
    Press(ENTRY);
    RaceTheRound(1);
    if (HasFatalFailure()) return;
    LoseTheRound();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.shown("TournamentGiveUpPanel"));
    Press("TournamentGiveUpPanel/Frame/GiveUp");
    EXPECT_FALSE(ui.shown("TournamentGiveUpPanel"));
    EXPECT_EQ(data()->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(data()->Round(), 1);
    Next();
    if (HasFatalFailure()) return;
    // Nothing starts now: the lobby lands on the knockout tab, where the second tournament asks
    // for more levels than the player has.
    ASSERT_TRUE(StepUntil([] { return InScene("Lobby") && Lobby() && Shows(Lobby()->mode); }, 30)) << ui.dump();
    world.StepSeconds(0.5f);
    ASSERT_TRUE(ui.shown(EntryPart("Locked"))) << ui.dump();
    EXPECT_EQ(ui.text(EntryPart("Locked/UnlockAt")), "参赛 等级" + std::to_string(data()->tournamentGroups[1].minLevelRequired));
    EXPECT_FALSE(ui.shown(EntryPart("Race")));
    Press(ENTRY);  // locked: nothing starts
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Lobby() && Shows(Lobby()->mode));

    // Two more levels open it; its announcement leads back to the knockout tab.
    Press("Tabs/CampaignTab");
    Press("CampaignMode/CampaignBtn");
    RaceLevel(4);
    if (HasFatalFailure()) return;
    UpgradeToMap();
    RaceLevel(5);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->upgrade); }, 5));
    world.StepSeconds(1);
    if (ui.shown("LaterButton")) Press("LaterButton");
    Press("Popup New Tournament/Frame/Race");
    ASSERT_TRUE(StepUntil([] { return Lobby() && Shows(Lobby()->mode); }, 5));
    world.StepSeconds(0.5f);
    // What is left of the two minutes counts down, and the entry opens by itself.
    if (ui.shown(EntryPart("CountDown"))) {
        const std::string left = ui.text(EntryPart("CountDown/Time"));
        EXPECT_LE(left, "02:00");
        EXPECT_EQ(left.size(), 5u) << left;
        EXPECT_FALSE(ui.shown(EntryPart("Race")));
        world.clock().AdvanceSeconds(125);
        world.Step(2);
        EXPECT_FALSE(ui.shown(EntryPart("CountDown")));
    }
    ExpectOpenOn(1, "II");
    Press(ENTRY);
    RaceTheRound(1);
    if (HasFatalFailure()) return;
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data()->tournamentGroups[1].rounds[0].mapName);
}

}  // namespace
