#pragma once
// The lobby's daily reward popup. Until its rewards are built it only shows and closes, so the
// lobby's daily check and its button have their popup.
#include "lobby/BaseUIController.h"

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class DailyRewardPopup : public BaseUIController {
public:
    // The mark on the lobby's daily reward button.
    engine::Ref<engine::GameObject> dailyRewardButtonWarningObject;

    void Show() override;
};
