#pragma once
// The rating prompt: five stars preselected, fading in.
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

class RateGamePopup : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.3f;
    static constexpr int DEFAULT_STARS = 5;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    int stars = 0;

    void Show();
};
