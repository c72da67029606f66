#pragma once
// The 2D skeletal animation player the chests use, on our keyed clips: named animations played on
// tracks, each play giving a track entry with its own time scale and completion handlers. One
// animation plays per track; setting another replaces it (the old entry never completes). A name
// the player does not hold logs once and gives an entry that completes on the next tick, so a
// chain of animations never stalls on a missing one.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseMixer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SkeletonTrackEntry {
public:
    const std::string& animation() const { return animation_; }
    float timeScale = 1;
    bool loop = false;
    float trackTime() const { return time_; }
    bool complete() const { return complete_; }
    // Runs when a non-looping entry reaches its end (a looping one: each pass).
    void AddComplete(std::function<void(SkeletonTrackEntry&)> handler) { onComplete_.push_back(std::move(handler)); }

private:
    friend class SkeletonAnimation;
    std::string animation_;
    std::shared_ptr<AnimationClip> clip_;
    std::vector<int> slots_;
    std::vector<std::function<void(SkeletonTrackEntry&)>> onComplete_;
    float time_ = 0;
    bool complete_ = false;
};

class SkeletonAnimation : public AnimatedBehaviour {
public:
    // The animations this graphic holds, by their clip names.
    std::vector<std::shared_ptr<AnimationClip>> animations;

    std::shared_ptr<SkeletonTrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    // The entry playing on a track; none when the track is empty.
    std::shared_ptr<SkeletonTrackEntry> GetCurrent(int track) const;
    bool HasAnimation(const std::string& name) const;

    void AnimationTick(float deltaTime) override;
    Component* CloneInto(GameObject* target) const override;

private:
    std::shared_ptr<AnimationClip> Find(const std::string& name) const;
    std::vector<std::shared_ptr<SkeletonTrackEntry>> tracks_;
    PoseMixer mixer_;
};

}  // namespace engine
