#pragma once
// Endless step animations of an image's colour and of a rectangular mask's padding: each step
// waits its delay, then eases from the value it found to its own over its duration.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <vector>

namespace engine {
class Image;
class RectMask2D;
}  // namespace engine

class ZoreImageColorAnimation : public engine::Behaviour {
public:
    struct AnimationData {
        float delay = 0;
        float duration = 0;
        engine::Color color = engine::Color::white();
        engine::Ease ease = engine::Ease::Linear;
    };
    engine::Ref<engine::Image> img;
    std::vector<AnimationData> steps;

    void Start() override;
    // Starts one more loop beside any that runs.
    void PlayAnimation();
};

class ZoreRectMaskAnimation : public engine::Behaviour {
public:
    struct AnimationData {
        float delay = 0;
        float duration = 0;
        // Left, bottom, right, top.
        engine::Vector4 padding;
        engine::Ease ease = engine::Ease::Linear;
    };
    engine::Ref<engine::RectMask2D> rectMask;
    std::vector<AnimationData> steps;

    void Start() override;
    void PlayAnimation();
};
