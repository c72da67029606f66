#include "foundation/AnimationTool.h"

#include "engine/anim/Animation.h"

void AnimationTool::Motion(engine::Animation* animation, const std::string& animationName, float t) {
    if (!animation) return;
    if (animation != _animation.get() || animationName != _animationName) {
        _animation = animation;
        _animationName = animationName;
    }
    // Looked up on every call: the player's state list may have changed since the last one.
    engine::AnimationState* state = animation->GetState(animationName);
    if (!state) return;
    state->time = state->length() * t;
    state->speed = 0;
    animation->Play(animationName);
}
