#include "lobby/UIImageSpriteSheet.h"

#include "engine/ui/Graphic.h"
#include "foundation/Yielder.h"

void UIImageSpriteSheet::Start() {
    Show(0);
    if (playAtStart) PlayAnimation();
}

void UIImageSpriteSheet::PlayAnimation() {
    if (player_) StopCoroutine(player_);
    player_ = StartCoroutine(Play());
}

void UIImageSpriteSheet::Show(std::size_t index) {
    engine::Image* image = target.get();
    if (image && index < sprites.size()) image->sprite = sprites[index];
}

engine::Routine UIImageSpriteSheet::Play() {
    if (onStart) onStart();
    while (true) {
        const std::size_t count = sprites.size();
        // Nothing to show, or no time to show it in: straight to the end, since a loop here would
        // never wait.
        if (count == 0 || !(duration > 0)) {
            if (count > 0) Show(count - 1);
            break;
        }
        const float each = duration / static_cast<float>(count);
        for (std::size_t i = 0; i < count; ++i) {
            Show(i);
            co_await Yielder::WaitForSeconds(each);
        }
        if (!loop) break;
    }
    if (onEnd) onEnd();
}
