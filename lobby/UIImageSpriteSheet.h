#pragma once
// A flip-book on an image: its sprites in turn over `duration` seconds, once or looping.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class UIImageSpriteSheet : public engine::Behaviour {
public:
    float duration = 1;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Ref<engine::Image> target;
    bool playAtStart = false;
    bool loop = false;
    std::function<void()> onStart;
    std::function<void()> onEnd;

    void Start() override;
    // Stops a running play and starts again from the first sprite.
    void PlayAnimation();
    bool isPlaying() const { return player_.valid() && !player_.isDone(); }

private:
    engine::Routine Play();
    void Show(std::size_t index);

    engine::RoutineHandle player_;
};
