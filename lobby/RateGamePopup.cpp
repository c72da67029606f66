#include "lobby/RateGamePopup.h"

#include "engine/core/GameObject.h"
#include "lobby/CanvasGroupFade.h"

void RateGamePopup::Show() {
    stars = DEFAULT_STARS;
    gameObject()->SetActive(true);
    FadeInCanvasGroup(canvasGroup.get(), FADE_TIME);
}
