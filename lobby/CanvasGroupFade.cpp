/*
 * Fades a canvas group in, and blocks its presses during a fade by tying a restore step to the
 * fade's completion and kill.
 */
#include "lobby/CanvasGroupFade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"

void FadeInCanvasGroup(engine::CanvasGroup* group, float seconds) {
    if (!group) return;
    engine::Tweens::Kill(group);
    group->alpha = 0;
    engine::UITweens::Fade(group, 1, seconds);
}

void CanvasGroupTouchLock::Hold(engine::CanvasGroup* group, const engine::TweenPtr& fade, bool fadeRunning) {
    if (!group || !fade) return;
    if (!fadeRunning) state_->remembered = group->interactable;
    group->interactable = false;
    const int generation = ++state_->generation;
    // The callback holds the shared state and a checked reference, so it may outlive both owner
    // and group; a stale generation makes it do nothing.
    auto restore = [target = engine::Ref<engine::CanvasGroup>(group), state = state_, generation] {
        engine::CanvasGroup* g = target.get();
        if (g && state->generation == generation) g->interactable = state->remembered;
    };
    fade->AddOnComplete(restore);
    fade->OnKill(restore);
}
