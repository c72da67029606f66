#include "lobby/PopupOfferCash.h"

#include "engine/core/GameObject.h"
#include "lobby/CanvasGroupFade.h"
#include "engine/ui/Text.h"

void PopupOfferCash::Show(const std::string& text) {
    gameObject()->SetActive(true);
    if (engine::Text* label = message.get()) label->text = TEXT_PREFIX + text;
    FadeInCanvasGroup(alphaGroup.get(), FADE_TIME);
}

void PopupOfferCash::Close() { gameObject()->SetActive(false); }
