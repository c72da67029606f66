/*
 * Runs colour tweens on the image of its own object, which OnEnable must have found first. Each
 * fade kills the image's running tween before it sets its start colour, so two fades never drive
 * the image together.
 */
#include "screens/Fade.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"

void Fade::OnEnable() { img = gameObject()->GetComponent<engine::Image>(); }

void Fade::FadeIn() {
    engine::Image* image = img.get();
    if (!image) return;
    engine::TweenManager::Kill(image);
    image->color = engine::Color(0, 0, 0, 1);
    engine::UITweens::Color(image, engine::Color(0, 0, 0, 0), 0.5f);
}

void Fade::FadeOut(std::function<void()> callback) {
    engine::Image* image = img.get();
    if (!image) {
        // With nothing to fade, the callback runs at once, inside this call, so the caller's next
        // step still happens.
        if (callback) callback();
        return;
    }
    engine::TweenManager::Kill(image);
    image->color = engine::Color(0, 0, 0, 0);
    auto tween = engine::UITweens::Color(image, engine::Color(0, 0, 0, 1), 0.3f);
    if (callback) tween->OnComplete(std::move(callback));
}
