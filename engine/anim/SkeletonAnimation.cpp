/*
 * Plays named clips on numbered tracks through one PoseMixer. SetAnimation binds the clip and puts
 * a fresh entry on the track; AnimationTick then advances the entries, blends them with equal
 * weight, writes the pose and last of all runs the completion handlers. A finished entry stays on
 * its track and goes on holding its last frame until another replaces it.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<AnimationClip> SkeletonAnimation::Find(const std::string& name) const {
    for (const auto& clip : animations)
        if (clip && clip->name == name) return clip;
    return nullptr;
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const { return Find(name) != nullptr; }

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) track = 0;
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto entry = std::make_shared<SkeletonTrackEntry>();
    entry->animation_ = name;
    entry->loop = loop;
    entry->clip_ = Find(name);
    if (entry->clip_) {
        // The root goes in first, because a change of root clears the slots that Bind fills.
        mixer_.SetRoot(transform());
        mixer_.Bind(*entry->clip_, entry->slots_);
    } else {
        Debug::LogWarning("[SkeletonAnimation] " + gameObject()->name() + " has no animation \"" + name +
                          "\"; it ends at once");
    }
    tracks_[static_cast<std::size_t>(track)] = entry;
    return entry;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

void SkeletonAnimation::AnimationTick(float deltaTime) {
    mixer_.Begin();
    // Handlers may set the next animation: they run after the pose, on entries held here.
    std::vector<std::shared_ptr<SkeletonTrackEntry>> done;
    for (const auto& entry : tracks_) {
        if (!entry || entry->complete_) {
            if (entry && entry->clip_) mixer_.Add(*entry->clip_, entry->slots_, entry->clip_->length, 1);
            continue;
        }
        const float length = entry->clip_ ? entry->clip_->length : 0.0f;
        entry->time_ += deltaTime * entry->timeScale;
        float sampleAt = entry->time_;
        if (entry->time_ >= length) {
            if (entry->loop && length > 0) {
                // Drops the whole passes: at length 2 a time of 5.5 becomes 1.5. Two passes in one
                // tick still report one completion.
                entry->time_ -= length * static_cast<float>(static_cast<int>(entry->time_ / length));
                sampleAt = entry->time_;
            } else {
                // A missing clip counts as length 0, so even a looping entry without one ends here
                // instead of wrapping.
                entry->complete_ = true;
                sampleAt = length;
            }
            done.push_back(entry);
        }
        if (entry->clip_) mixer_.Add(*entry->clip_, entry->slots_, sampleAt, 1);
    }
    mixer_.Apply();
    for (const auto& entry : done) {
        // Handlers run from a copy, so one that calls AddComplete on this entry does not disturb
        // the loop; its addition is not run in this round.
        auto handlers = entry->onComplete_;
        for (auto& handler : handlers)
            if (handler) handler(*entry);
    }
}

Component* SkeletonAnimation::CloneInto(GameObject* target) const {
    auto* copy = target->AddComponent<SkeletonAnimation>();
    // The clips are shared with the original, while its tracks are not copied, so the copy starts
    // with nothing playing.
    copy->animations = animations;
    copy->SetEnabled(enabled());
    return copy;
}

}  // namespace engine
