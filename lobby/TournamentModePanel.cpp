/*
 * Asks for an interstitial and hides the panel from the callback handed over with the request.
 */
#include "lobby/TournamentModePanel.h"

#include "engine/core/GameObject.h"
#include "lobby/ui_lobby_processor.h"
#include "services/IAAController.h"

void TournamentModePanel::Close() {
    InAppAdvertising::IAAController::ShowInterstitialAds(
        [self = engine::Ref<TournamentModePanel>(this)] {
            // The Ref is tested because the panel may be gone when the callback runs.
            if (TournamentModePanel* panel = self.get()) panel->Hide();
        },
        CLOSE_PLACEMENT, false);
}

void TournamentModePanel::Hide() {
    if (ui_lobby_processor* lobby = GetComponentInParent<ui_lobby_processor>()) {
        lobby->Home();
        return;
    }
    gameObject()->SetActive(false);
}
