#include "lobby/TournamentGiveUpPanel.h"

#include "data/GamePlaying.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "lobby/ClickBinding.h"
#include "race/InGameManager.h"
#include "race/TournamentController.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"

#include <string>

namespace {

using Knockout = Analytics::Feature_KNOCKOUT_MODE;

std::string RetryPosition() {
    const GamePlaying* playing = GamePlaying::instance();
    const GameData::RaceMode mode = playing ? playing->raceData.raceMode : GameData::RaceMode::KNOCKOUT;
    return std::string("tournament_") + GameData::RaceModeName(mode) + "_retry";
}

}  // namespace

void TournamentGiveUpPanel::Awake() {
    if (_bound) return;
    _bound = true;
    BindClick<TournamentGiveUpPanel>(giveUpBtn.get(), this, [](TournamentGiveUpPanel& p) { p.GiveUp(); });
    BindClick<TournamentGiveUpPanel>(closeBtn.get(), this, [](TournamentGiveUpPanel& p) { p.GiveUp(); });
    BindClick<TournamentGiveUpPanel>(replayBtn.get(), this, [](TournamentGiveUpPanel& p) { p.Replay(); });
}

void TournamentGiveUpPanel::OnEnable() {
    sure = true;
    if (mess1) mess1->SetActive(true);
    if (mess2) mess2->SetActive(false);
    // The race's place, while its scene is here (none in the lobby).
    const InGameManager* manager = InGameManager::instance();
    _position = manager ? manager->lapPosition : -1;
    _request.reset();
}

void TournamentGiveUpPanel::GiveUp() {
    // While the replay ad is on its way the round is still on offer; once it paid, the replay is
    // on its way.
    if (replayPending() || (_request && _request->rewarded)) return;
    AppEventTracker::PushEvent_ClickButton(RetryPosition(), "give_up");
    gameObject()->SetActive(false);
    if (TournamentController* controller = TournamentController::Instance()) controller->GiveUp();
    AppEventTracker::PushEvent_Knockout(Knockout::ACTION_NAME::_giveup, Knockout::RESULT::_lose, _position, 0);
}

void TournamentGiveUpPanel::Replay() {
    if (replayPending() || (_request && _request->rewarded)) return;
    AppEventTracker::PushEvent_ClickButton(RetryPosition(), "replay");
    auto request = std::make_shared<ReplayRequest>();
    _request = request;
    // The place of the race, taken now: the reward may come when its scene is gone.
    const InGameManager* manager = InGameManager::instance();
    const int position = manager ? manager->lapPosition : _position;
    // The panel stays shown while the ad runs; an ad that is not shown or not finished leaves the
    // choice open again.
    InAppAdvertising::IAAController::ShowRewardAds(
        [request] { request->closed = true; },
        [request, position] {
            if (request->rewarded) return;
            request->rewarded = true;
            if (TournamentController* controller = TournamentController::Instance()) controller->Replay();
            AppEventTracker::PushEvent_Knockout(Knockout::ACTION_NAME::_replay, Knockout::RESULT::_lose, position, 0);
        },
        REPLAY_PLACEMENT);
}
