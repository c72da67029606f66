#include "lobby/CanvasGroupFade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

void FadeInCanvasGroup(engine::CanvasGroup* group, float seconds) {
    if (!group) return;
    group->alpha = 0;
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> target = group;
    engine::Tweens::Value(0, 1, seconds, [target](float a) {
        if (engine::CanvasGroup* g = target.get()) g->alpha = a;
    })->SetTarget(group);
}
