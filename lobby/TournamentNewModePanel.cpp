/*
 * Runs a popup from its entrance to one of two exits. OnEnable builds the entrance tween and
 * clears the accepted mark; Race plays that same tween backwards and leaves the hiding to Update,
 * while Close drops the tween and hides at once.
 */
#include "lobby/TournamentNewModePanel.h"

#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "lobby/ClickBinding.h"
#include "lobby/LobbyMonitor.h"
#include "services/AppEventTracker.h"
#include "services/InternetConnectionManager.h"

void TournamentNewModePanel::Awake() {
    if (_bound) return;
    _bound = true;
    BindClick<TournamentNewModePanel>(raceBtn.get(), this, [](TournamentNewModePanel& p) { p.Race(); });
    BindClick<TournamentNewModePanel>(closeBtn.get(), this, [](TournamentNewModePanel& p) { p.Close(); });
}

void TournamentNewModePanel::OnEnable() {
    _accepted = false;
    engine::RectTransform* frame = mainFrame.get();
    if (!frame) return;
    if (tween) tween->Kill();
    // Only x and y grow from 0; the frame overshoots to 1.2 in 0.5 s, then settles at 1 in 0.15 s.
    frame->transform()->SetLocalScale(engine::Vector3(0, 0, 1));
    auto sequence = engine::Tweens::NewSequence();
    sequence->Append(engine::Tweens::Scale(frame->transform(), engine::Vector3(1.2f, 1.2f, 1), 0.5f));
    sequence->Append(engine::Tweens::Scale(frame->transform(), engine::Vector3(1, 1, 1), 0.15f));
    // Without this the finished entrance would be killed, and Race would have nothing to play
    // backwards.
    sequence->SetAutoKill(false);
    sequence->SetLink(frame);
    tween = sequence;
}

// The race button shrinks the popup away: once its entrance has run back, the popup hides.
void TournamentNewModePanel::Update() {
    if (!tween || !tween->IsBackwards()) return;
    // A tween that is no longer active counts as run back, so the popup still hides.
    if (tween->IsActive() && tween->Elapsed() > 0) return;
    tween->Kill();
    tween.reset();
    gameObject()->SetActive(false);
}

void TournamentNewModePanel::Race() {
    AppEventTracker::PushEvent_ClickButton("new_mode_knockout", "race");
    if (_accepted) return;
    if (!InternetConnectionManager::HasInternetConnection()) {
        VeskManager* vesk = VeskManager::Instance.get();
        if (InternetConnectionManager* popup = vesk ? vesk->internetRequire.get() : nullptr) {
            // Nothing is accepted yet on this path, so a retry passes the check above and tests
            // the connection again.
            popup->onRetry = [self = engine::Ref<TournamentNewModePanel>(this)] {
                if (self) self->Race();
            };
            popup->Show(true, CONNECT_TEXT);
        } else {
            engine::Debug::LogWarning("[TournamentNewModePanel] no connection, and no connection popup to say so.");
        }
        return;
    }
    _accepted = true;
    // The request is raised before onAccept runs, so code called from there already finds it set.
    if (LobbyMonitor* monitor = LobbyMonitor::instance()) monitor->tournamentPopupRaceRequest = true;
    if (tween && tween->IsActive()) {
        tween->PlayBackwards();
    } else {
        // With no live tween Update would never hide the popup, so it hides here.
        gameObject()->SetActive(false);
    }
    if (onAccept) onAccept();
}

void TournamentNewModePanel::Close() {
    AppEventTracker::PushEvent_ClickButton("new_mode_knockout", "close");
    if (tween) tween->Kill();
    tween.reset();
    gameObject()->SetActive(false);
}
