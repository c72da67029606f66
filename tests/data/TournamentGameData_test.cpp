// Tournament progress: navigation, the stored record under "%%KEB%%" and damaged stores.
#include "data/TournamentGameData.h"
#include "engine/testing/TestWorld.h"
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using State = TournamentRoundData::RoundState;

// Works on its own TournamentGameData rather than the shared instance, with the store in the test
// world's folder. The world is declared before the data, so it is built first and destroyed last.
class Tournaments : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlayerPrefs::SetFolder(world.dataDir());
        // Local time is two hours from UTC, so a mix-up of the two would show when the unlock time
        // is saved and read back.
        world.clock().SetOffset(2 * 3600LL * engine::Clock::TicksPerSecond);
        // Three tournaments of two, two and three rounds.
        for (int rounds : {2, 2, 3}) {
            TournamentData t;
            // The size is read before the push, so the required levels are 4, 7 and 10.
            t.minLevelRequired = 4 + static_cast<int>(data.tournamentGroups.size()) * 3;
            t.rounds.resize(static_cast<std::size_t>(rounds));
            data.tournamentGroups.push_back(t);
        }
    }
    // Sets round states from the left, tournament by tournament. Rounds that are not named keep
    // their state, and an empty list skips a tournament. There is no bounds check: a list must not
    // be longer than its tournament.
    void States(std::initializer_list<std::initializer_list<State>> states) {
        std::size_t t = 0;
        for (const auto& list : states) {
            std::size_t r = 0;
            for (State s : list) data.tournamentGroups[t].rounds[r++].state = s;
            ++t;
        }
    }
    engine::testing::TestWorld world;
    TournamentGameData data;
};

TEST_F(Tournaments, CompletionAndTheCurrentTournament) {
    TournamentData t;
    t.rounds.resize(3);
    t.rounds[0].state = State::COMPLETED;
    // The loss in round two finishes the tournament though round three is still open. Once round
    // one is open again, the same loss no longer makes it finished.
    t.rounds[1].state = State::FAILED;
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsFailed());
    t.rounds[0].state = State::NOT_COMPLETED;
    EXPECT_FALSE(t.IsCompleted());

    States({{State::COMPLETED, State::FAILED}, {State::NOT_COMPLETED, State::NOT_COMPLETED}});
    TournamentData* current = nullptr;
    // The lookup also moves: the first tournament is finished, so the index goes from 0 to 1. The
    // pointer leads into the group list itself, not to a copy.
    ASSERT_TRUE(data.TryGetCurrentTournament(current));
    EXPECT_EQ(current, &data.tournamentGroups[1]);
    EXPECT_EQ(data.easyData.currentTournamentIndex, 1);

    // Every tournament finished, index on the last: the first comes back reset, loop unchanged.
    States({{State::COMPLETED, State::COMPLETED}, {State::COMPLETED, State::COMPLETED},
            {State::COMPLETED, State::COMPLETED, State::COMPLETED}});
    // Wrapping round through a lookup leaves the loop count at 0. NextRound, in the next test, is
    // what raises it.
    data.easyData.currentTournamentIndex = 2;
    ASSERT_TRUE(data.TryGetCurrentTournament(current));
    EXPECT_EQ(current, &data.tournamentGroups[0]);
    EXPECT_EQ(data.easyData.currentTournamentIndex, 0);
    EXPECT_EQ(data.tournamentGroups[0].rounds[0].state, State::NOT_COMPLETED);
    EXPECT_EQ(data.easyData.currentTournamentLoop, 0);
}

TEST_F(Tournaments, ThreeRoundsALossAReplayAndTheLoop) {
    data.easyData.currentTournamentIndex = 2;
    TournamentRoundData* round = nullptr;
    ASSERT_TRUE(data.TryGetCurrentRound(round));
    // The pointer refers to the stored round, so this write is what NextRound and the later
    // lookups see.
    round->state = State::COMPLETED;
    data.NextRound();
    ASSERT_TRUE(data.TryGetCurrentRound(round));
    EXPECT_EQ(data.Round(), 2);
    round->state = State::FAILED;  // lost: the tournament counts as finished, the round can be replayed
    // The plain lookup would pass over a finished tournament, and a lost one counts as finished.
    // The forced one stays on the lost round, so that it can be replayed.
    ASSERT_TRUE(data.TryGetCurrentRoundForce(round));
    EXPECT_EQ(round, &data.tournamentGroups[2].rounds[1]);
    round->state = State::COMPLETED;  // the replay is won
    data.NextRound();
    data.tournamentGroups[2].rounds[2].state = State::COMPLETED;
    // This one call wraps both indices to 0, raises the loop count, clears the states of all seven
    // rounds and saves.
    data.NextRound();  // last round of the last tournament
    EXPECT_EQ(data.easyData.currentTournamentIndex, 0);
    EXPECT_EQ(data.easyData.currentTournamentRoundIndex, 0);
    EXPECT_EQ(data.easyData.currentTournamentLoop, 1);
    EXPECT_EQ(data.Level(), 12);
    for (const auto& t : data.tournamentGroups)
        for (const auto& r : t.rounds) EXPECT_EQ(r.state, State::NOT_COMPLETED);
    EXPECT_TRUE(platform::PlayerPrefs::HasKey(TournamentGameData::DATA_KEY));
}

TEST_F(Tournaments, SavedProgressReadsBackAfterARestart) {
    States({{State::COMPLETED, State::FAILED}, {State::COMPLETED, State::NOT_COMPLETED}});
    data.easyData.currentTournamentIndex = 1;
    data.easyData.currentTournamentRoundIndex = 1;
    data.easyData.currentTournamentLoop = 3;
    // The extra 1234567 ticks are not a whole number of seconds or milliseconds, so a format that
    // rounds would fail the comparison below.
    data.timeToUnlock = engine::Clock::NowTicks() + 1234567;
    data.SaveData();
    const std::string stored = platform::PlayerPrefs::GetString(TournamentGameData::DATA_KEY);
    // ordered_json keeps the members in the order they were written; plain json would sort them by
    // name and hide a change of order.
    const auto j = nlohmann::ordered_json::parse(stored);
    std::vector<std::string> members;
    for (auto& [key, value] : j.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"currentTournamentIndex", "currentTournamentRoundIndex",
                                                 "currentTournamentLoop", "roundStates", "isShowed",
                                                 "binaryUnlockTime"}));
    EXPECT_LT(std::stoll(j["binaryUnlockTime"].get<std::string>()), 0);  // a local time's mark

    platform::PlayerPrefs::Reload();
    TournamentGameData fresh;
    // The groups are copied because the record holds states and indices, not the rounds
    // themselves. Resetting them afterwards makes sure that the states checked below come from
    // LoadData.
    fresh.tournamentGroups = data.tournamentGroups;
    for (auto& t : fresh.tournamentGroups) t.Reset();
    fresh.LoadData();
    EXPECT_EQ(fresh.easyData.currentTournamentIndex, 1);
    EXPECT_EQ(fresh.easyData.currentTournamentRoundIndex, 1);
    EXPECT_EQ(fresh.easyData.currentTournamentLoop, 3);
    EXPECT_EQ(fresh.timeToUnlock, data.timeToUnlock);
    EXPECT_EQ(fresh.tournamentGroups[0].rounds[1].state, State::FAILED);
    EXPECT_EQ(fresh.tournamentGroups[1].rounds[0].state, State::COMPLETED);
    EXPECT_EQ(fresh.tournamentGroups[2].rounds[2].state, State::NOT_COMPLETED);
}

TEST_F(Tournaments, ADamagedStoreReadsAsTheSoundDefaults) {
    struct Case {
        const char* json;
        int index, round;
        State first;
    };
    // A bad member falls back alone and the sound ones beside it are kept. In the second case
    // index -4 becomes 0 while the state 1 is still read as COMPLETED; in the fourth, index 1
    // stays and round 7, beyond a tournament of two rounds, becomes 0.
    const Case cases[] = {
        {"{not json", 0, 0, State::NOT_COMPLETED},
        {R"({"currentTournamentIndex": -4, "roundStates": [1]})", 0, 0, State::COMPLETED},
        {R"({"currentTournamentIndex": 99})", 0, 0, State::NOT_COMPLETED},
        {R"({"currentTournamentIndex": 1, "currentTournamentRoundIndex": 7})", 1, 0, State::NOT_COMPLETED},
        {R"({"currentTournamentIndex": "one", "roundStates": [9, -2]})", 0, 0, State::NOT_COMPLETED},
        {R"({"currentTournamentIndex": 2, "roundStates": "x", "binaryUnlockTime": "soon"})", 2, 0, State::NOT_COMPLETED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Clears the COMPLETED left by the second case. The indices are not cleared: the fourth
        // case leaves index 1, so the 0 wanted from the fifth shows that LoadData itself writes
        // the default.
        for (auto& t : data.tournamentGroups) t.Reset();
        platform::PlayerPrefs::SetString(TournamentGameData::DATA_KEY, c.json);
        engine::testing::LogCapture log;
        data.LoadData();
        EXPECT_EQ(data.easyData.currentTournamentIndex, c.index);
        EXPECT_EQ(data.easyData.currentTournamentRoundIndex, c.round);
        EXPECT_EQ(data.tournamentGroups[0].rounds[0].state, c.first);
        EXPECT_GE(log.Count(engine::LogType::Warning), 1);
        TournamentRoundData* round = nullptr;
        // Whatever was damaged, the indices must still lead to a round that can be played.
        EXPECT_TRUE(data.TryGetCurrentRound(round));
    }
}

TEST_F(Tournaments, NegativeIndicesAreRefused) {
    data.easyData.currentTournamentIndex = -1;
    engine::testing::LogCapture log;
    TournamentData* t = nullptr;
    TournamentRoundData* r = nullptr;
    EXPECT_FALSE(data.TryGetCurrentTournament(t));
    EXPECT_FALSE(data.TryGetCurrentRound(r));
    EXPECT_EQ(data.GetCurrentTournament(), nullptr);
    // NextRound returns true here but moves nothing: the index is still -1 afterwards.
    EXPECT_TRUE(data.NextRound());
    EXPECT_EQ(data.easyData.currentTournamentIndex, -1);
    EXPECT_TRUE(log.Contains("Current Tournament Index is negative!!"));
    // With a valid tournament the round index is checked on its own and has its own message.
    data.easyData.currentTournamentIndex = 0;
    data.easyData.currentTournamentRoundIndex = -1;
    EXPECT_FALSE(data.TryGetCurrentRound(r));
    EXPECT_TRUE(log.Contains("Current Tournament Round Index is negative!!"));
}

TEST_F(Tournaments, NewTournamentUnlockAndCountDown) {
    // 7 is the level the second tournament requires (4 + 1 * 3), and finding it saves the record.
    // 8 is none of 4, 7 and 10.
    EXPECT_TRUE(data.IsNewTournamentUnlock(7));
    EXPECT_TRUE(platform::PlayerPrefs::HasKey(TournamentGameData::DATA_KEY));
    EXPECT_FALSE(data.IsNewTournamentUnlock(8));
    const auto before = engine::Clock::NowTicks();
    data.SetCounDown();
    // The test clock stands still between the two readings, so the difference is exactly two
    // minutes.
    EXPECT_EQ(data.timeToUnlock - before, 2 * 60 * engine::Clock::TicksPerSecond);
}

TEST(AuthoredTournamentData, TheShippedAssetReadsWithoutComplaint) {
    engine::testing::TestWorld world;
    // Opened before Instance() so that complaints made while the asset loads are counted.
    engine::testing::LogCapture log;
    TournamentGameData* data = TournamentGameData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->tournamentGroups.size(), 11u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(data->tournamentGroups[0].rounds[0].minPositionToAdvance, 5);
    EXPECT_EQ(data->tournamentGroups[0].rounds[0].extraReward.type, TournamentRoundData::RewardType::Helmet);
    EXPECT_FALSE(data->tournamentGroups[0].rounds[0].rewardCoinPosition.empty());
    // Every tournament's first two rounds carry an item; the third carries none (not a zero suit).
    for (const TournamentData& t : data->tournamentGroups) {
        // Stops the test on a wrong size, since the lines below index up to the third round.
        ASSERT_EQ(t.rounds.size(), 3u);
        EXPECT_TRUE(t.rounds[0].hasExtraReward);
        EXPECT_TRUE(t.rounds[1].hasExtraReward);
        EXPECT_FALSE(t.rounds[2].hasExtraReward);
    }
}

// Skipping a finished (or lost) tournament starts the next at its first round, not at the round
// the skipped one was left on.
TEST_F(Tournaments, ASkippedToTournamentStartsAtItsFirstRound) {
    States({{State::COMPLETED, State::FAILED}, {}, {}});
    // Round index 1 would be valid in the next tournament as well, so an index that was carried
    // over would go unnoticed without the check for 0.
    data.easyData.currentTournamentRoundIndex = 1;
    TournamentRoundData* round = nullptr;
    ASSERT_TRUE(data.TryGetCurrentRound(round));
    EXPECT_EQ(data.easyData.currentTournamentIndex, 1);
    EXPECT_EQ(data.easyData.currentTournamentRoundIndex, 0);
    EXPECT_EQ(round, &data.tournamentGroups[1].rounds[0]);
    // A lost round is seen as such before any skip.
    States({{}, {State::FAILED, State::NOT_COMPLETED}, {}});
    EXPECT_TRUE(data.IsCurrentRoundFailed());
    // Only the state changes, not the index: IsCurrentRoundFailed has looked at the second
    // tournament without moving on from it.
    data.tournamentGroups[1].rounds[0].state = State::COMPLETED;
    EXPECT_FALSE(data.IsCurrentRoundFailed());
}

// The countdown never reaches further than two minutes ahead: a clock set back (or a stored unlock
// time far ahead) is brought back at each check and at load; the seconds left never pass 120.
TEST_F(Tournaments, TheCountDownIsClampedToTwoMinutes) {
    data.SetCounDown();
    EXPECT_TRUE(data.IsCountingDown());
    EXPECT_EQ(data.CountDownSecondsLeft(), 120);
    // Unclamped, 3720 s would be left. The check must also move the unlock time itself: after
    // 119.5 s more, 0.5 s remain, where a limit on the shown number alone would still leave an
    // hour.
    world.clock().AdvanceSeconds(-3600);  // the clock set back an hour
    EXPECT_EQ(data.CountDownSecondsLeft(), 120);
    world.clock().AdvanceSeconds(119.5);
    // Half a second is left. The whole seconds are rounded down to 0 while the countdown still
    // runs, so 0 does not mean it has ended.
    EXPECT_EQ(data.CountDownSecondsLeft(), 0);
    EXPECT_TRUE(data.IsCountingDown());
    world.clock().AdvanceSeconds(1);
    EXPECT_FALSE(data.IsCountingDown());

    // Saved far ahead (a clock set forward then back): read as at most two minutes.
    data.timeToUnlock = engine::Clock::NowTicks() + 3 * 24 * 3600LL * engine::Clock::TicksPerSecond;
    data.SaveData();
    TournamentGameData fresh;
    fresh.tournamentGroups = data.tournamentGroups;
    engine::testing::LogCapture log;
    fresh.LoadData();
    // Three days ahead is cut to exactly 120 s from the time of loading, with a warning.
    EXPECT_EQ(fresh.timeToUnlock, engine::Clock::NowTicks() + 120 * engine::Clock::TicksPerSecond);
    EXPECT_GT(log.Count(engine::LogType::Warning), 0);
}

}  // namespace
