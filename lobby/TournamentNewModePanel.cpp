#include "lobby/TournamentNewModePanel.h"

#include "lobby/LobbyMonitor.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

// The least the lobby needs: the entrance tween, the connection check and the click event come
// with the tournament panels.
void TournamentNewModePanel::Race() {
    if (LobbyMonitor* monitor = LobbyMonitor::instance()) monitor->tournamentPopupRaceRequest = true;
    gameObject()->SetActive(false);
    if (onAccept) onAccept();
}

void TournamentNewModePanel::Close() { gameObject()->SetActive(false); }
