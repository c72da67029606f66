#include "lobby/DailyRewardPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void DailyRewardPopup::Show() {
    engine::Debug::Log("[DailyRewardPopup] shown (its rewards are not built yet)");
    gameObject()->SetActive(true);
}

void DailyRewardPopup::Hide() { gameObject()->SetActive(false); }
