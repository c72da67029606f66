#pragma once
// A small animation state machine: named states, each playing one clip at a speed that a float
// parameter may scale, and float parameters set by the game. The current state's time advances by
// frame time x the animator's speed x the state's speed x its speed parameter, so a negative
// parameter runs it backwards.
//
// Normalised time is time / clip length: a looping state's counts its passes (1.25 is a quarter
// into the second), a state that does not loop keeps counting past 1 forwards (its pose held at the
// last frame) and stops at 0 backwards.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an animator plays: shared by every animator that uses it.
struct AnimatorController {
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        std::string speedParameter;  // empty: none
        bool loop = false;
    };
    struct Parameter {
        std::string name;
        float defaultValue = 0;
    };
    std::vector<State> states;
    std::vector<Parameter> parameters;
    std::string defaultState;  // empty: the first state

    State& AddState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop = false);
    void AddParameter(std::string name, float defaultValue = 0);
    int FindState(std::string_view name) const;
};

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;
    float length = 0;
    float speed = 0;  // the effective speed this frame
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public AnimatedBehaviour {
public:
    // Used as "no normalised time given": a new state starts at 0, the current one keeps its time.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    float speed = 1;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state (no transition). Layer is accepted for the callers' sake; there is one.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Blends from the current pose into the state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(std::string_view stateName) const;

    // Writes the current pose without advancing time.
    void Sample();
    void Tick(float deltaTime);
    // One step, then the object's behaviours hear OnAnimatorMove.
    void AnimationTick(float deltaTime) override;

    Component* CloneInto(GameObject* target) const override;

private:
    void BindAll();
    float StateSpeed(int state) const;
    float SampleTime(int state, float time) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<float> values_;
    std::vector<std::vector<int>> slots_;
    PoseMixer mixer_;
    bool bound_ = false;
    int current_ = -1;
    float time_ = 0;
    int previous_ = -1;
    float previousTime_ = 0;
    float fade_ = 0, fadeLength_ = 0;
};

}  // namespace engine
