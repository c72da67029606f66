// The tournament controller over the shipped tournaments: starting a round and its refusals,
// won, lost and replayed rounds, and the progress kept in the platform preferences store.
#include "data/EncryptionItemData.h"
#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/VorPlayerPrefs.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "lobby/LobbyMonitor.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/InGameManager.h"
#include "race/TournamentController.h"
#include "support/AnalyticsCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = TournamentRoundData::RoundState;

class Tournament : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    std::vector<GameData::CampaignData> levels;
    VeskManager* vesk = nullptr;
    TournamentGameData* data = nullptr;
    TournamentController* controller = nullptr;

    void SetUp() override {
        platform::PlayerPrefs::SetFolder(tw.dataDir());
        vesk = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        ASSERT_NE(vesk, nullptr);
        Unlocked(10);
        data = TournamentGameData::Instance();
        ASSERT_GE(data->tournamentGroups.size(), 3u);
        ASSERT_EQ(data->tournamentGroups[0].rounds.size(), 3u);
        controller = TournamentController::Instance();
        ASSERT_NE(controller, nullptr);
        tw.Step();
    }
    // The game manager counts `n` open campaign levels.
    void Unlocked(int n) {
        levels.assign(static_cast<std::size_t>(n), GameData::CampaignData{});
        for (auto& level : levels) level.star = 0;
        vesk->listRaceDatas.clear();
        for (auto& level : levels) vesk->listRaceDatas.push_back(&level);
    }
    // The place the race ended at, as the race HUD or the knockout leaves it.
    void Place(int place) {
        if (!InGameManager::instance()) engine::GameObject::Create("InGameManager")->AddComponent<InGameManager>();
        InGameManager::instance()->lapPosition = place;
    }
    int Start() {
        int message = 99;
        const bool started = controller->TryStartCurrentAvailableTournament(message);
        EXPECT_EQ(started, message == 99) << "message " << message;
        return message;
    }
    void PassTheCountDown() { tw.clock().AdvanceSeconds(121); }
    State StateOf(int t, int r) const {
        return data->tournamentGroups[static_cast<std::size_t>(t)].rounds[static_cast<std::size_t>(r)].state;
    }
};

TEST_F(Tournament, ARoundStartsAsTheNextTournamentRace) {
    EXPECT_EQ(Start(), 99);
    GamePlaying* playing = GamePlaying::instance();
    EXPECT_EQ(playing->raceType, GameData::RaceType::Tournament);
    const TournamentRoundData& round = data->tournamentGroups[0].rounds[0];
    EXPECT_EQ(playing->raceData.mapName, round.mapName);
    EXPECT_EQ(playing->raceData.raceMode, GameData::RaceMode::KNOCKOUT);
    ASSERT_TRUE(playing->realRaceData);
    EXPECT_EQ(playing->realRaceData->mapName, round.mapName);
    EXPECT_TRUE(LobbyMonitor::instance()->requestRaceUpgrade);
}

TEST_F(Tournament, StartRefusals) {
    // Counting down: refused even for a player who qualifies.
    data->SetCounDown();
    EXPECT_EQ(Start(), TournamentController::MESSAGE_COUNTING_DOWN);
    PassTheCountDown();
    EXPECT_EQ(Start(), 99);

    Unlocked(data->tournamentGroups[0].minLevelRequired - 1);
    EXPECT_EQ(Start(), TournamentController::MESSAGE_LEVEL_TOO_LOW);
    Unlocked(data->tournamentGroups[0].minLevelRequired);
    EXPECT_EQ(Start(), 99);

    // A round index past the tournament's rounds: no round.
    data->easyData.currentTournamentRoundIndex = 7;
    EXPECT_EQ(Start(), TournamentController::MESSAGE_NO_ROUND);

    // Indices from a damaged store are refused with a log line, never used.
    engine::testing::LogCapture log;
    data->easyData.currentTournamentRoundIndex = 0;
    data->easyData.currentTournamentIndex = -3;
    EXPECT_EQ(Start(), TournamentController::MESSAGE_NO_TOURNAMENT);
    EXPECT_TRUE(log.Contains("Current Tournament Index is negative!!"));
    data->easyData.currentTournamentIndex = static_cast<int>(data->tournamentGroups.size());
    EXPECT_EQ(Start(), TournamentController::MESSAGE_NO_TOURNAMENT);
    data->easyData.currentTournamentIndex = 0;
    data->easyData.currentTournamentRoundIndex = -1;
    EXPECT_EQ(Start(), TournamentController::MESSAGE_NO_ROUND);
    EXPECT_TRUE(log.Contains("Current Tournament Round Index is negative!!"));
}

TEST_F(Tournament, ANegativeIndexChangesNothingOnAWinALossOrAReplay) {
    data->easyData.currentTournamentIndex = -1;
    controller->CompleteRound();
    controller->FailRound();
    controller->Replay();
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(TournamentGameData::DATA_KEY)) << "nothing saved";
    EXPECT_EQ(data->easyData.currentTournamentIndex, -1);
    for (const auto& t : data->tournamentGroups)
        for (const auto& r : t.rounds) EXPECT_EQ(r.state, State::NOT_COMPLETED);
}

TEST_F(Tournament, ThreeRoundsALossAReplayAndARestart) {
    testsupport::AnalyticsCapture capture(tw);
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;

    ASSERT_EQ(Start(), 99);
    Place(2);
    controller->CompleteRound();
    EXPECT_EQ(StateOf(0, 0), State::COMPLETED);
    EXPECT_EQ(data->Round(), 2);

    ASSERT_EQ(Start(), 99);
    Place(5);
    controller->FailRound();
    EXPECT_EQ(StateOf(0, 1), State::FAILED);
    EXPECT_EQ(data->Round(), 2) << "the player stays on the round";

    controller->Replay();
    EXPECT_EQ(StateOf(0, 1), State::NOT_COMPLETED);
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0);
    ASSERT_EQ(Start(), 99);
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data->tournamentGroups[0].rounds[1].mapName);
    Place(1);
    controller->CompleteRound();

    // The restart: the in-memory progress is lost, the stored one reads back.
    const std::string stored = platform::PlayerPrefs::GetString(TournamentGameData::DATA_KEY);
    data->tournamentGroups[0].Reset();
    data->easyData = {};
    controller->Load();
    EXPECT_EQ(StateOf(0, 0), State::COMPLETED);
    EXPECT_EQ(StateOf(0, 1), State::COMPLETED);
    EXPECT_EQ(StateOf(0, 2), State::NOT_COMPLETED);
    EXPECT_EQ(data->Round(), 3);

    // The last round: on to the next tournament, which opens after a two-minute countdown.
    ASSERT_EQ(Start(), 99);
    Place(1);
    controller->CompleteRound();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(data->Round(), 1);
    EXPECT_EQ(Start(), TournamentController::MESSAGE_COUNTING_DOWN);
    PassTheCountDown();
    EXPECT_EQ(Start(), 99);
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data->tournamentGroups[1].rounds[0].mapName);

    // Won, lost, won, won: the finishing place of each reported.
    std::vector<std::pair<std::string, std::string>> results;
    for (const auto& e : capture.Events())
        if (e["name"] == "knockout_mode")
            results.emplace_back(e["parameters"]["result"], e["parameters"]["position"]);
    const std::vector<std::pair<std::string, std::string>> want{
        {"_win", "2"}, {"_lose", "5"}, {"_win", "1"}, {"_win", "1"}};
    EXPECT_EQ(results, want);
}

TEST_F(Tournament, TheLastTournamentLoopsBackToTheFirst) {
    const int last = static_cast<int>(data->tournamentGroups.size()) - 1;
    data->easyData.currentTournamentIndex = last;
    data->easyData.currentTournamentRoundIndex =
        static_cast<int>(data->tournamentGroups.back().rounds.size()) - 1;
    data->tournamentGroups[0].rounds[0].state = State::COMPLETED;
    controller->CompleteRound();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0);
    EXPECT_EQ(data->Round(), 1);
    EXPECT_EQ(data->easyData.currentTournamentLoop, 1);
    EXPECT_EQ(StateOf(0, 0), State::NOT_COMPLETED) << "every tournament reset";
    EXPECT_EQ(Start(), TournamentController::MESSAGE_COUNTING_DOWN);
}

TEST_F(Tournament, TheLookForTheCurrentTournamentEndsWhenNoneQualifies) {
    // Every tournament finished: the first comes back reset and is offered.
    for (auto& t : data->tournamentGroups)
        for (auto& r : t.rounds) r.state = State::COMPLETED;
    data->easyData.currentTournamentIndex = 4;
    EXPECT_EQ(Start(), 99);
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0);
    EXPECT_EQ(StateOf(0, 0), State::NOT_COMPLETED);

    // Tournaments without rounds never qualify: the look ends and no round is offered.
    for (auto& t : data->tournamentGroups) t.rounds.clear();
    EXPECT_EQ(Start(), TournamentController::MESSAGE_NO_ROUND);
    controller->CompleteRound();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0);
}

TEST_F(Tournament, ADamagedStoreReadsAsTheSoundDefaults) {
    const char* damaged[] = {"{not json", "[1,2]", R"({"currentTournamentIndex":-4,"roundStates":[7,1]})",
                             R"({"currentTournamentIndex":"x","currentTournamentRoundIndex":99})"};
    for (const char* text : damaged) {
        data->tournamentGroups[0].rounds[0].state = State::FAILED;
        platform::PlayerPrefs::SetString(TournamentGameData::DATA_KEY, text);
        engine::testing::LogCapture log;
        controller->Load();
        EXPECT_GT(log.Count(engine::LogType::Warning), 0) << text;
        EXPECT_EQ(data->easyData.currentTournamentIndex, 0) << text;
        EXPECT_EQ(data->easyData.currentTournamentRoundIndex, 0) << text;
        EXPECT_EQ(StateOf(0, 0), State::NOT_COMPLETED) << text;
        EXPECT_EQ(Start(), 99) << text;
    }
}

// A lost round stays the current round: nothing starts (and nothing skips past it) until the
// player gives it up, which moves to the next tournament from its first round after the countdown,
// or replays it.
TEST_F(Tournament, ALostRoundWaitsForTheGiveUpOrTheReplay) {
    ASSERT_EQ(Start(), 99);
    Place(1);
    controller->CompleteRound();
    Place(6);
    controller->FailRound();
    EXPECT_EQ(Start(), TournamentController::MESSAGE_ROUND_LOST);
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0) << "no skip to the next tournament";
    EXPECT_EQ(data->Round(), 2);

    controller->GiveUp();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(data->Round(), 1);
    EXPECT_EQ(Start(), TournamentController::MESSAGE_COUNTING_DOWN);
    // The give-up and its countdown are in the store.
    data->easyData = {};
    data->timeToUnlock = 0;
    controller->Load();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 1);
    EXPECT_EQ(data->Round(), 1);
    EXPECT_EQ(Start(), TournamentController::MESSAGE_COUNTING_DOWN);
    PassTheCountDown();
    EXPECT_EQ(Start(), 99);
    EXPECT_EQ(GamePlaying::instance()->raceData.mapName, data->tournamentGroups[1].rounds[0].mapName);

    // Giving up the last tournament goes round to the first, every tournament fresh.
    data->easyData.currentTournamentIndex = static_cast<int>(data->tournamentGroups.size()) - 1;
    data->easyData.currentTournamentRoundIndex = 0;
    data->tournamentGroups.back().rounds[0].state = State::FAILED;
    controller->GiveUp();
    EXPECT_EQ(data->easyData.currentTournamentIndex, 0);
    EXPECT_EQ(data->easyData.currentTournamentLoop, 1);
    for (const auto& t : data->tournamentGroups)
        for (const auto& r : t.rounds) EXPECT_EQ(r.state, State::NOT_COMPLETED);
}

// The cash of a round is paid with a record of the round in the game's store; the round reaches the
// progress store after. A stop between the two is finished at the next start: the round is
// recorded once, and nothing is paid again.
struct StopCase {
    const char* name;
    bool won;
    bool progressSaved;  // the stop came after the progress write
};

class SettlementStop : public Tournament, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SettlementStop, NeitherLosesNorRepeatsTheRound) {
    const StopCase& c = GetParam();
    // From fresh progress in both stores.
    for (auto& t : data->tournamentGroups) t.Reset();
    data->easyData = {};
    platform::PlayerPrefs::DeleteKey(TournamentGameData::DATA_KEY);
    Vor::PlayerPrefs::Restart();
    GameData* game = GameData::instance();
    game->Load();
    GamePlaying::instance()->raceType = GameData::RaceType::Tournament;
    ASSERT_EQ(Start(), 99);
    Place(c.won ? 1 : 7);
    const int coin = game->coin.value();
    // What the result screen does, up to the stop.
    PlayerPrefsTool::Save([&] {
        game->coin.value(std::int64_t{coin} + 500);
        controller->MarkSettling(c.won);
        return true;
    });
    if (c.progressSaved) {
        if (c.won)
            controller->CompleteRound();
        else
            controller->FailRound();
    }

    // The next start: both stores read back from their files.
    const std::string progress = platform::PlayerPrefs::GetString(TournamentGameData::DATA_KEY, "");
    for (auto& t : data->tournamentGroups) t.Reset();
    data->easyData = {};
    Vor::PlayerPrefs::Restart();
    game->Load();
    EXPECT_EQ(game->coin.value(), coin + 500) << "paid once";
    controller->Load();
    const State want = c.won ? State::COMPLETED : State::FAILED;
    EXPECT_EQ(StateOf(0, 0), want);
    EXPECT_EQ(data->Round(), c.won ? 2 : 1);
    // Read once more: nothing moves again.
    controller->Load();
    EXPECT_EQ(StateOf(0, 0), want);
    EXPECT_EQ(data->Round(), c.won ? 2 : 1);
    EXPECT_EQ(game->coin.value(), coin + 500);
    if (!c.won) {
        // A replay of the lost round is not undone by the record at a later start.
        controller->Replay();
        controller->Load();
        EXPECT_EQ(StateOf(0, 0), State::NOT_COMPLETED);
        EXPECT_EQ(Start(), 99);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettlementStop,
                         ::testing::Values(StopCase{"WonStoppedBeforeTheProgress", true, false},
                                           StopCase{"WonStoppedAfterTheProgress", true, true},
                                           StopCase{"LostStoppedBeforeTheProgress", false, false},
                                           StopCase{"LostStoppedAfterTheProgress", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
