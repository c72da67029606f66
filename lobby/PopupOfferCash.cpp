#include "lobby/PopupOfferCash.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void PopupOfferCash::Show(const std::string& text) {
    gameObject()->SetActive(true);
    if (engine::Text* label = message.get()) label->text = TEXT_PREFIX + text;
    engine::CanvasGroup* group = alphaGroup.get();
    if (!group) return;
    group->alpha = 0;
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> target = group;
    engine::Tweens::Value(0, 1, FADE_TIME, [target](float a) {
        if (engine::CanvasGroup* g = target.get()) g->alpha = a;
    })->SetTarget(group);
}

void PopupOfferCash::Close() { gameObject()->SetActive(false); }
