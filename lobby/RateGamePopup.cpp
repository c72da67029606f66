#include "lobby/RateGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

void RateGamePopup::Show() {
    stars = DEFAULT_STARS;
    gameObject()->SetActive(true);
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->alpha = 0;
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> target = group;
    engine::Tweens::Value(0, 1, FADE_TIME, [target](float a) {
        if (engine::CanvasGroup* g = target.get()) g->alpha = a;
    })->SetTarget(group);
}
