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

    void Load();
    void Save();

    // Sets up the current round as the next race and asks the lobby for the upgrade offer first;
    // false with `message` set when it cannot start now. `message` is left as it is on success.
    bool TryStartCurrentAvailableTournament(int& message);
    void CompleteRound();
    void FailRound();
    void Replay();

protected:
    void SingletonAwakened() override;

private:
    void SettleRound(bool won);
};
