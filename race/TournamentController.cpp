#include "race/TournamentController.h"

#include "data/EncryptionItemData.h"
#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/time/Clock.h"
#include "lobby/LobbyMonitor.h"
#include "race/InGameManager.h"
#include "services/AppEventTracker.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <cstdio>
#include <string>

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

// Where the progress stands: the round being played, as the settlement record names it.
std::string Position(const TournamentGameData& data) {
    const auto& e = data.easyData;
    return std::to_string(e.currentTournamentLoop) + ":" + std::to_string(e.currentTournamentIndex) + ":" +
           std::to_string(e.currentTournamentRoundIndex);
}

std::string ReadSettlement() {
    ItemCategoryScope scope;
    return PlayerPrefsTool::GetString(TournamentController::SETTLEMENT_KEY, "");
}

void WriteSettlement(const std::string& text) {
    ItemCategoryScope scope;
    PlayerPrefsTool::SetString(TournamentController::SETTLEMENT_KEY, text);
    PlayerPrefsTool::Save();
}

}  // namespace

void TournamentController::SingletonAwakened() { Load(); }

void TournamentController::Load() {
    TournamentGameData::Instance()->LoadData();
    FinishInterruptedSettlement();
}

void TournamentController::MarkSettling(bool won) {
    WriteSettlement(Position(*TournamentGameData::Instance()) + ":" + (won ? "1" : "0"));
}

// The cash of a round is paid before the round is recorded (the two live in different stores). A
// record naming the round the progress still stands on, unplayed, means the game stopped between
// the two: the round is recorded now, once.
void TournamentController::FinishInterruptedSettlement() {
    const std::string record = ReadSettlement();
    if (record.empty()) return;
    TournamentGameData* data = TournamentGameData::Instance();
    const std::string at = Position(*data) + ":";
    if (record.size() != at.size() + 1 || record.compare(0, at.size(), at) != 0) return;
    TournamentRoundData* round = nullptr;
    if (!data->TryGetCurrentRoundForce(round) || round->state != TournamentRoundData::RoundState::NOT_COMPLETED) return;
    const bool won = record.back() == '1';
    engine::Debug::LogWarningFormat("[TournamentController] round {} was paid but not recorded when the game stopped; "
                                    "it is recorded as {} now.",
                                    data->Round(), won ? "won" : "lost");
    round->state = won ? TournamentRoundData::RoundState::COMPLETED : TournamentRoundData::RoundState::FAILED;
    if (won) data->NextRound();
    Save();
    WriteSettlement("");
}

void TournamentController::Save() { TournamentGameData::Instance()->SaveData(); }

bool TournamentController::TryStartCurrentAvailableTournament(int& message) {
    TournamentGameData* data = TournamentGameData::Instance();
    if (data->IsCountingDown()) {
        message = MESSAGE_COUNTING_DOWN;
        return false;
    }
    // A lost round would count its tournament as done and be skipped silently.
    if (data->IsCurrentRoundFailed()) {
        message = MESSAGE_ROUND_LOST;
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
    // The lost round's settlement record goes first: read with the round unplayed again, it would
    // mark the round lost once more at the next start.
    if (!ReadSettlement().empty()) WriteSettlement("");
    round->state = TournamentRoundData::RoundState::NOT_COMPLETED;
    Save();
    LobbyMonitor::instance()->RequestUpgradeBeforeRace();
}

void TournamentController::GiveUp() {
    TournamentGameData* data = TournamentGameData::Instance();
    if (data->IsCurrentRoundFailed()) {
        data->NextTournament();  // counts down and saves
        return;
    }
    data->SetCounDown();
    Save();
}
