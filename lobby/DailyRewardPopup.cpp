#include "lobby/DailyRewardPopup.h"

#include "engine/core/Debug.h"

void DailyRewardPopup::Show() {
    engine::Debug::Log("[DailyRewardPopup] shown (its rewards are not built yet)");
    BaseUIController::Show();
}
