#pragma once
// The legacy clip player: named states over clips, played, stopped, blended and cross-faded, each
// with its own time, speed, weight and wrap mode. Clips are sampled in the frame's animation phase
// (after Update and the frame's routines, before LateUpdate), so LateUpdate sees this frame's pose.
//
// Cross-fades move every state's weight linearly toward its target over the fade, at rates that
// keep the weights summing to what they summed to before. A queued cross-fade waits until every
// other playing state has reached the end of its clip (a looping one: the end of its current pass),
// then starts; a clip that plays once is held at its last frame while it fades out.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class QueueMode { CompleteOthers, PlayNow };

class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.get(); }
    float length() const { return clip_ ? clip_->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    // The state's own mode, or the clip's when Default.
    WrapMode effectiveWrapMode() const;

    bool enabled = false;  // playing
    float time = 0;
    float speed = 1;
    float weight = 0;
    WrapMode wrapMode = WrapMode::Default;

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    std::vector<int> slots_;
    bool bound_ = false;
    float targetWeight_ = 0;
    float fadeRate_ = 0;      // weight per second; 0 = no fade running
    bool reachedEnd_ = false;  // this frame's step reached the end of the clip (or of a pass)
    bool stopAtTarget_ = false;
};

class Animation : public AnimatedBehaviour {
public:
    // The clip played by Play() and, with playAutomatically, when the component is first enabled.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    // Given to states added later whose own mode is Default.
    WrapMode wrapMode = WrapMode::Default;

    // A state named `name` (the clip's own name when empty); replaces a state of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Plays the state alone at full weight from its time (a stopped state is at its start, and a
    // playing one goes on); false, with a log line, when there is no such state.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void CrossFadeQueued(std::string_view name, float fadeLength = 0.3f, QueueMode mode = QueueMode::CompleteOthers);
    void PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    // Moves one state's weight toward `targetWeight` over `fadeLength`, leaving the others.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Writes the current pose of every playing state now, without advancing time.
    void Sample();

    // One animation phase: fades, times, the queue, then the pose.
    void Tick(float deltaTime);
    void AnimationTick(float deltaTime) override { Tick(deltaTime); }

    void OnEnable() override;
    Component* CloneInto(GameObject* target) const override;

private:
    struct Queued {
        AnimationState* state;
        float fadeLength;
        QueueMode mode;
    };
    AnimationState* Require(std::string_view name, const char* operation) const;
    void StartFade(AnimationState* target, float fadeLength);
    void PlayState(AnimationState* state);
    void StopState(AnimationState& state);
    bool OthersComplete(const AnimationState* except) const;
    void EnsureBound(AnimationState& state);
    void SamplePose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Queued> queue_;
    PoseMixer mixer_;
    bool playedAutomatically_ = false;
    bool registered_ = false;
};

}  // namespace engine
