#pragma once
// The run-long face of the tournaments: loads the saved progress when it wakes, starts the current
// round as the next race, records a won or lost round, resets a round for a replay and saves.
// The progress itself lives in TournamentGameData ("%%KEB%%" in the platform preferences store).
#include "foundation/SSingleton.h"

class TournamentController : public SSingleton<TournamentController> {
public:
    // What TryStartCurrentAvailableTournament answers through `message` when it refuses.
    static constexpr int MESSAGE_COUNTING_DOWN = 1;
    static constexpr int MESSAGE_LEVEL_TOO_LOW = 2;
    static constexpr int MESSAGE_NO_ROUND = -1;
    static constexpr int MESSAGE_NO_TOURNAMENT = -2;
    // The current round was lost: it is given up or replayed before anything else starts.
    static constexpr int MESSAGE_ROUND_LOST = 3;
    // The game store's record of the round whose cash was just paid ("loop:tournament:round:won").
    static constexpr const char* SETTLEMENT_KEY = "tournamentSettlement";

    void Load();
    void Save();

    // Sets up the current round as the next race and asks the lobby for the upgrade offer first;
    // false with `message` set when it cannot start now. `message` is left as it is on success.
    bool TryStartCurrentAvailableTournament(int& message);
    void CompleteRound();
    void FailRound();
    void Replay();
    // The player leaves a lost round: the next tournament, from its first round, after the
    // countdown; saved at once.
    void GiveUp();

    // Called inside the batch that pays a round's cash: the game store then records which round
    // the cash settled, so a stop before the round reaches the progress store is finished at the
    // next start instead of leaving the round to be raced and paid again.
    void MarkSettling(bool won);

protected:
    void SingletonAwakened() override;

private:
    void SettleRound(bool won);
    void FinishInterruptedSettlement();
};
