#include "race/TournamentController.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "lobby/LobbyMonitor.h"
#include "race/InGameManager.h"
#include "services/AppEventTracker.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

namespace {

using Knockout = Analytics::Feature_KNOCKOUT_MODE;

void SendFinish(Knockout::RESULT result) {
    const InGameManager* manager = InGameManager::instance();
    const int position = manager ? manager->lapPosition : -1;
    const GamePlaying* playing = GamePlaying::instance();
    const MotorbikeController* bike = playing ? playing->currentMotorbike.get() : nullptr;
    const int crashes = bike && bike->model ? bike->model->crashCount : 0;
    AppEventTracker::PushEvent_Knockout(Knockout::ACTION_NAME::_finish, result, position, crashes);
}

}  // namespace

void TournamentController::SingletonAwakened() { Load(); }

void TournamentController::Load() { TournamentGameData::Instance()->LoadData(); }

void TournamentController::Save() { TournamentGameData::Instance()->SaveData(); }

bool TournamentController::TryStartCurrentAvailableTournament(int& message) {
    TournamentGameData* data = TournamentGameData::Instance();
    if (data->timeToUnlock > engine::Clock::NowTicks()) {
        message = MESSAGE_COUNTING_DOWN;
        return false;
    }
    TournamentData* tournament = nullptr;
    if (!data->TryGetCurrentTournament(tournament) || !tournament) {
        message = MESSAGE_NO_TOURNAMENT;
        return false;
    }
    const VeskManager* vesk = VeskManager::Instance.get();
    const int unlocked = vesk ? vesk->GetNumLevelMapUnlocked() : 0;
    if (unlocked < tournament->minLevelRequired) {
        message = MESSAGE_LEVEL_TOO_LOW;
        return false;
    }
    TournamentRoundData* round = nullptr;
    if (!data->TryGetCurrentRound(round) || !round) {
        message = MESSAGE_NO_ROUND;
        return false;
    }
    GamePlaying* playing = GamePlaying::instance();
    playing->raceType = GameData::RaceType::Tournament;
    playing->raceData.Copy(*round);
    playing->realRaceData = GamePlaying::ChosenRace(round);
    LobbyMonitor::instance()->RequestUpgradeBeforeRace();
    return true;
}

void TournamentController::CompleteRound() { SettleRound(true); }

void TournamentController::FailRound() { SettleRound(false); }

// A won round moves on to the next round (or tournament); a lost one keeps the player on it.
void TournamentController::SettleRound(bool won) {
    TournamentGameData* data = TournamentGameData::Instance();
    TournamentRoundData* round = nullptr;
    if (!data->TryGetCurrentRound(round) || !round) return;
    SendFinish(won ? Knockout::RESULT::_win : Knockout::RESULT::_lose);
    round->state = won ? TournamentRoundData::RoundState::COMPLETED : TournamentRoundData::RoundState::FAILED;
    if (won) data->NextRound();
    Save();
    engine::Debug::Log(won ? "Complete Tournament Round" : "Failed Tournament Round");
}

void TournamentController::Replay() {
    TournamentGameData* data = TournamentGameData::Instance();
    TournamentRoundData* round = nullptr;
    if (!data->TryGetCurrentRoundForce(round) || !round) return;
    round->state = TournamentRoundData::RoundState::NOT_COMPLETED;
    Save();
    LobbyMonitor::instance()->RequestUpgradeBeforeRace();
}
