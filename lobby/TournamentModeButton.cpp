#include "lobby/TournamentModeButton.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "lobby/ClickBinding.h"

void TournamentModeButton::TournamentChildFrame::SetActive(bool active) {
    if (root) root->SetActive(active);
}

bool TournamentModeButton::TournamentChildFrame::IsActiveSelf() const { return root && root->activeSelf(); }

void TournamentModeButton::Awake() {
    if (_bound || !button) return;
    _bound = true;
    BindClick<TournamentModeButton>(button.get(), this, [](TournamentModeButton& b) { b.OnClickPlayTournament(); });
}

void TournamentModeButton::OnClickPlayTournament() {
    engine::Debug::Log("[TournamentModeButton] pressed; tournaments are not playable yet.");
}

void TournamentModeButton::StartTournament() {
    engine::Debug::Log("[TournamentModeButton] StartTournament: tournaments are not playable yet.");
}
