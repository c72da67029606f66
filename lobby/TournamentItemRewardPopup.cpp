#include "lobby/TournamentItemRewardPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

bool TournamentItemRewardPopup::CanShow(const TournamentRoundData&) {
    canShow = false;
    engine::Debug::Log("[TournamentItemRewardPopup] no item offer yet");
    return canShow;
}

void TournamentItemRewardPopup::Show() {
    if (!canShow) return;
    gameObject()->SetActive(true);
}
