#pragma once
// A frozen frame of a legacy animation clip at a normalised time.
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

class AnimationTool {
public:
    static void Motion(engine::Animation* animation, const std::string& animationName, float t);

private:
    // The last pair asked for; the animation is held by a handle so a destroyed one is never read.
    static inline engine::Ref<engine::Animation> _animation;
    static inline std::string _animationName;
};
