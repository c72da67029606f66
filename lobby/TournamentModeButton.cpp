/*
 * Draws the tournament entry from the saved tournament state and turns a press into a race
 * request. Refresh hides the frames and then shows what fits, testing in the order lost, locked,
 * counting down, open; Update keeps the countdown text current and moves on when it ends. A press
 * goes through OnClickPlayTournament, which sorts out the closed, lost and offline cases before
 * StartTournament checks the state again, fills GamePlaying and dispatches the request.
 */
#include "lobby/TournamentModeButton.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DumbConverting.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "lobby/ClickBinding.h"
#include "lobby/TournamentGiveUpPanel.h"
#include "race/ResultBoard.h"
#include "race/TournamentController.h"
#include "services/AppEventTracker.h"
#include "services/InternetConnectionManager.h"

#include <algorithm>

void TournamentModeButton::TournamentChildFrame::SetActive(bool active) {
    if (root) root->SetActive(active);
}

bool TournamentModeButton::TournamentChildFrame::IsActiveSelf() const { return root && root->activeSelf(); }

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void TournamentModeButton::Awake() {
    if (_bound || !button) return;
    _bound = true;
    BindClick<TournamentModeButton>(button.get(), this, [](TournamentModeButton& b) { b.OnClickPlayTournament(); });
}

void TournamentModeButton::OnEnable() { Refresh(); }

void TournamentModeButton::Refresh() {
    tournamentProgress.SetActive(false);
    countDown.SetActive(false);
    locker.SetActive(false);
    Show(raceGO.get(), false);
    Show(lostGO.get(), false);

    // The controller reads the saved progress when it first wakes: before anything shows it.
    TournamentController::Instance();
    TournamentGameData* data = TournamentGameData::Instance();
    // A lost round is looked at before the current tournament is sought: that search would count
    // the lost tournament as done and move past it.
    if (data->IsCurrentRoundFailed()) {
        ShowOpen(data->GetCurrentTournament());
        Show(lostGO.get(), true);
    } else if (TournamentData* tournament = nullptr; data->TryGetCurrentTournament(tournament)) {
        const VeskManager* vesk = VeskManager::Instance.get();
        // Without a manager no level counts as unlocked, so a tournament that requires level 1 or
        // more stays locked.
        const int unlocked = vesk ? vesk->GetNumLevelMapUnlocked() : 0;
        if (unlocked < tournament->minLevelRequired) {
            if (engine::Text* text = locker.unlockAt.get()) text->text = LOCKED_TEXT + std::to_string(tournament->minLevelRequired);
            locker.SetActive(true);
        } else if (data->IsCountingDown()) {
            countDown.SetActive(true);
            // Fills in the countdown text now instead of one frame later. It cannot loop back into
            // Refresh, because the lost mark was switched off above.
            Update();
        } else {
            ShowOpen(tournament);
        }
    }
    if (engine::Text* name = tournamentName.get()) name->text = NAME_TEXT + DumbConverting::ToRoman(data->Level());
}

void TournamentModeButton::ShowOpen(const TournamentData* tournament) {
    tournamentProgress.SetActive(true);
    if (tournament) CheckProgress(*tournament);
    Show(raceGO.get(), true);
}

void TournamentModeButton::CheckProgress(const TournamentData& tournament) {
    // Counts completed rounds from the front and stops at the first other state: completed, open,
    // completed gives 1.
    int done = 0;
    while (done < static_cast<int>(tournament.rounds.size()) &&
           tournament.rounds[static_cast<std::size_t>(done)].state == TournamentRoundData::RoundState::COMPLETED)
        ++done;
    // With three rounds completed the count is 3, and the limit keeps the third mark lit.
    const int mark = std::min(done, 2);
    Show(tournamentProgress.round1.get(), mark == 0);
    Show(tournamentProgress.round2.get(), mark == 1);
    Show(tournamentProgress.round3.get(), mark == 2);
}

void TournamentModeButton::Update() {
    TournamentGameData* data = TournamentGameData::Instance();
    // The lost round was given up or replayed from here: the entry follows at once.
    if (lostGO && lostGO->activeSelf() && !data->IsCurrentRoundFailed()) {
        Refresh();
        return;
    }
    if (!countDown.IsActiveSelf()) return;
    if (data->IsCountingDown()) {
        if (engine::Text* text = countDown.countDownText.get())
            text->text = ResultBoard::LapTime::ToStringMMSS(static_cast<float>(data->CountDownSecondsLeft()));
        return;
    }
    // The countdown ran out: the frames are swapped, with the name and lock left as Refresh set
    // them.
    countDown.SetActive(false);
    ShowOpen(data->GetCurrentTournament());
}

void TournamentModeButton::OnClickPlayTournament() {
    // The progress frame doubles as the open flag: ShowOpen turns it on and Refresh off, so a
    // press while locked or counting down ends here.
    if (!tournamentProgress.IsActiveSelf()) {
        if (!lockTrackLock) {
            lockTrackLock = true;
            AppEventTracker::PushEvent_ClickButton("select_mode", "knock_out_lock");
        }
        return;
    }
    AppEventTracker::PushEvent_ClickButton("select_mode", "knock_out");
    // Comes before the connection check, so the choice for a lost round is offered offline too.
    if (TournamentGameData::Instance()->IsCurrentRoundFailed()) {
        if (TournamentGiveUpPanel* panel = giveUpPanel.get())
            panel->gameObject()->SetActive(true);
        else
            engine::Debug::LogWarning("[TournamentModeButton] the round was lost, and there is no give-up panel to offer.");
        return;
    }
    if (InternetConnectionManager::HasInternetConnection()) {
        StartTournament();
        return;
    }
    VeskManager* vesk = VeskManager::Instance.get();
    if (InternetConnectionManager* popup = vesk ? vesk->internetRequire.get() : nullptr) {
        // The popup may outlive this entry, so the reference is tested when the retry comes. The
        // retry goes straight to StartTournament and does not ask for the connection here again.
        popup->onRetry = [self = engine::Ref<TournamentModeButton>(this)] {
            if (self) self->StartTournament();
        };
        popup->Show(true, CONNECT_TEXT);
    } else {
        engine::Debug::LogWarning("[TournamentModeButton] no connection, and no connection popup to say so.");
    }
}

void TournamentModeButton::StartTournament() {
    TournamentGameData* data = TournamentGameData::Instance();
    // A retry may come after the state changed (a countdown began, the round was lost).
    if (data->IsCountingDown() || data->IsCurrentRoundFailed()) {
        Refresh();
        return;
    }
    TournamentRoundData* round = nullptr;
    // Leaves before GamePlaying is touched, so a missing round keeps the earlier race data intact.
    if (!data->TryGetCurrentRound(round) || !round) {
        engine::Debug::LogError("There is no race data for this tournament!!");
        return;
    }
    GamePlaying* playing = GamePlaying::instance();
    playing->raceType = GameData::RaceType::Tournament;
    playing->raceData.Copy(*round);
    playing->realRaceData = GamePlaying::ChosenRace(round);
    // Dispatched last, so whoever handles the request finds the race type and data already set.
    EventDispatcherExtension::DispatchEvent(this, EventKey::RequestRace);
}
