#pragma once
// The authored tournaments and the player's progress through them ("Prefab/Manager/TournamentData").
// The progress is a small record kept as JSON under "%%KEB%%" in the platform's preferences store,
// not in the game's save file, so a reset of the save file leaves it as it is.
//
// A damaged progress record (unreadable JSON, a member of the wrong kind, an index outside the
// authored list, a round state outside 0..2) is read as the sound default with a log line.
#include "data/GameData.h"
#include "foundation/DataAsset.h"

#include <cstdint>
#include <string>
#include <vector>

class TournamentRoundData : public GameData::RaceData {
public:
    enum class RoundState : int { NOT_COMPLETED = 0, COMPLETED = 1, FAILED = 2 };
    enum class RewardType : int { Suit = 0, Helmet = 1 };
    struct RewardItem {
        RewardType type = RewardType::Suit;
        int GID = 0;
        int CID = 0;
    };

    int minPositionToAdvance = 5;
    std::vector<int> rewardCoinPosition;
    std::vector<int> rewardCoinPositionNoExtra;
    RewardItem extraReward;
    // Whether the round has an item at all: a round authored without one reads as the zero
    // record, which is a real suit of group 0.
    bool hasExtraReward = false;
    RoundState state = RoundState::NOT_COMPLETED;

    void Deserialize(const engine::Json& json, const std::string& where) override;
};

class TournamentData {
public:
    int minLevelRequired = 4;
    std::vector<TournamentRoundData> rounds;

    // In round order: false at the first unplayed round, true at the first failed one; true when
    // every round is completed (or there are none).
    bool IsCompleted() const;
    bool IsFailed() const;
    void Reset();
};

class TournamentGameData : public DataAsset<TournamentGameData> {
public:
    static constexpr const char* PATH = "Prefab/Manager/TournamentData";
    static constexpr const char* DATA_KEY = "%%KEB%%";
    static constexpr int COUNT_DOWN_MINUTES = 2;

    struct TournamentEasyData {
        int currentTournamentIndex = 0;
        int currentTournamentRoundIndex = 0;
        int currentTournamentLoop = 0;
        std::vector<int> roundStates;
        std::vector<bool> isShowed;
        std::string binaryUnlockTime;
    };

    static TournamentGameData* Instance();

    std::vector<TournamentData> tournamentGroups;
    TournamentEasyData easyData;
    std::int64_t timeToUnlock = 0;  // local time, in ticks

    TournamentGameData();

    // The tournament to play now, skipping finished ones; false when there is none.
    bool TryGetCurrentTournament(TournamentData*& data);
    bool TryGetCurrentRound(TournamentRoundData*& round);
    // The same without skipping finished tournaments (a failed round being replayed).
    bool TryGetCurrentTournamentForce(TournamentData*& data);
    bool TryGetCurrentRoundForce(TournamentRoundData*& round);
    TournamentData* GetCurrentTournament();

    bool NextRound();
    void NextTournament();
    void ResetAllTournament();
    void SetCounDown();
    // The countdown never reaches further than COUNT_DOWN_MINUTES ahead, so a clock set back
    // cannot lock the tournament for longer (applied at load and at every check).
    void ClampUnlockTime();
    // Whether the current tournament still counts down, and for how many whole seconds more.
    bool IsCountingDown();
    int CountDownSecondsLeft();
    // The current round (without skipping finished tournaments) was lost and no choice has been
    // made: the player gives it up or replays it before anything else starts.
    bool IsCurrentRoundFailed();
    // True when some tournament opens at exactly this player level; the progress is saved first.
    bool IsNewTournamentUnlock(int playerLevel);

    int Round() const { return easyData.currentTournamentRoundIndex + 1; }
    int Level() const { return easyData.currentTournamentIndex + easyData.currentTournamentLoop * 11 + 1; }
    const std::vector<TournamentData>& TournamentGroups() const { return tournamentGroups; }

    void SaveData();
    void LoadData();

    // The date encoding of a local time: UTC ticks in bits 0..61, bit 63 set (a local time).
    static std::int64_t ToBinary(std::int64_t localTicks);
    static std::int64_t FromBinary(std::int64_t binary);

    void Deserialize(const engine::Json& json) override;

private:
    bool CheckIndices(bool withRound);
    bool RoundOf(TournamentData* data, TournamentRoundData*& round);
};
