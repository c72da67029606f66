#include "lobby/TournamentGiveUpPanel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void TournamentGiveUpPanel::Update() {
    engine::Debug::Log("[TournamentGiveUpPanel] no give-up choices yet; the panel closes");
    gameObject()->SetActive(false);
}
