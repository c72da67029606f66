/*
 * Plays named clips on an object and mixes those that run at the same time. Each clip has a state
 * with its time, speed, weight and fade; playing, fading and queueing only change these states.
 * Tick then moves weights first, times second, starts queued clips that are due, writes the mixed
 * pose through the mixer, and finally stops clips that have ended. The order matters, because the
 * queue depends on the ends found in the same tick and the last frame must be shown before a state
 * is reset.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The state's own mode wins, then the clip's; if both are Default, the clip plays once.
WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip_ && clip_->wrapMode != WrapMode::Default ? clip_->wrapMode : WrapMode::Once;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) {
        Debug::LogWarning("[Animation] " + (gameObject() ? gameObject()->name() : std::string()) + ": no clip to add as \"" + name + "\"");
        return;
    }
    if (name.empty()) name = c->name;
    // A clip added under a name already in use replaces the old one, so names stay unique and
    // GetState has one match at most.
    RemoveClip(name);
    auto state = std::make_unique<AnimationState>();
    state->name_ = std::move(name);
    state->clip_ = std::move(c);
    state->wrapMode = wrapMode;
    states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    for (auto it = states_.begin(); it != states_.end(); ++it)
        if ((*it)->name_ == name) {
            AnimationState* gone = it->get();
            // The queue holds plain pointers to states, so entries for this one must go before the
            // erase below frees it.
            std::erase_if(queue_, [gone](const Queued& q) { return q.state == gone; });
            states_.erase(it);
            return;
        }
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s ? s->clip() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::Require(std::string_view name, const char* operation) const {
    AnimationState* s = GetState(name);
    if (!s)
        Debug::LogWarning(fmt::format("[Animation] {}: {} finds no clip named \"{}\"",
                                      gameObject() ? gameObject()->name() : std::string(), operation, name));
    return s;
}

// Binding happens once per state, at first use, and its slots are kept for every later sample. The
// root is set first so that the clip is bound against this object's transform.
void Animation::EnsureBound(AnimationState& state) {
    if (state.bound_) return;
    mixer_.SetRoot(transform());
    mixer_.Bind(*state.clip_, state.slots_);
    state.bound_ = true;
}

void Animation::PlayState(AnimationState* state) {
    EnsureBound(*state);
    // A stopped state is already back at its start; one whose time was set before playing keeps it.
    state->enabled = true;
    state->reachedEnd_ = false;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.targetWeight_ = 0;
    s.fadeRate_ = 0;
    s.reachedEnd_ = false;
    s.stopAtTarget_ = false;
}

bool Animation::Play() {
    if (!clip) {
        Debug::LogWarning("[Animation] " + (gameObject() ? gameObject()->name() : std::string()) + " has no default clip");
        return false;
    }
    // The default clip need not have been added beforehand: it is filed under its own name at the
    // first Play.
    if (!GetState(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return false;
    queue_.clear();
    // The target is left out, so a clip that is already playing goes on from its current time
    // instead of restarting.
    for (auto& s : states_)
        if (s.get() != target) StopState(*s);
    PlayState(target);
    target->weight = 1;
    target->targetWeight_ = 1;
    target->fadeRate_ = 0;
    target->stopAtTarget_ = false;
    return true;
}

void Animation::StartFade(AnimationState* target, float fadeLength) {
    if (fadeLength <= 0) {
        for (auto& s : states_)
            if (s.get() != target) StopState(*s);
        PlayState(target);
        target->weight = target->targetWeight_ = 1;
        target->fadeRate_ = 0;
        target->stopAtTarget_ = false;
        return;
    }
    // A stopped clip fades in from nothing, while one already running, perhaps fading out,
    // continues from its present weight without a jump.
    if (!target->enabled) target->weight = 0;
    PlayState(target);
    // Each state covers its distance in the same time, so the weights keep their sum.
    for (auto& s : states_) {
        if (!s->enabled) continue;
        bool in = s.get() == target;
        s->targetWeight_ = in ? 1.0f : 0.0f;
        s->stopAtTarget_ = !in;
        // With weights 0.6 and 0.4 and a fade of 0.3 s, the first falls and the target rises at 2
        // per second, so both arrive together.
        s->fadeRate_ = std::fabs(s->targetWeight_ - s->weight) / fadeLength;
    }
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return;
    queue_.clear();
    StartFade(target, fadeLength);
}

void Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode mode) {
    AnimationState* target = Require(name, "CrossFadeQueued");
    if (!target) return;
    EnsureBound(*target);
    // With nothing playing and nothing queued there is nothing to wait for, so the clip starts at
    // once, and at full weight, as there is no other clip to fade from.
    if (mode == QueueMode::PlayNow || (queue_.empty() && !isPlaying())) {
        StartFade(target, isPlaying() ? fadeLength : 0.0f);
        return;
    }
    queue_.push_back({target, fadeLength, mode});
}

void Animation::PlayQueued(std::string_view name, QueueMode mode) { CrossFadeQueued(name, 0.0f, mode); }

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = Require(name, "Blend");
    if (!s) return;
    if (!s->enabled) s->weight = 0;
    PlayState(s);
    // Only this state changes; the others keep their weights. As stopAtTarget_ is off, a blend
    // down to 0 leaves the clip running without effect on the pose.
    s->targetWeight_ = std::max(0.0f, targetWeight);
    s->stopAtTarget_ = false;
    if (fadeLength <= 0) {
        s->weight = s->targetWeight_;
        s->fadeRate_ = 0;
    } else {
        s->fadeRate_ = std::fabs(s->targetWeight_ - s->weight) / fadeLength;
    }
}

void Animation::Stop() {
    queue_.clear();
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        std::erase_if(queue_, [s](const Queued& q) { return q.state == s; });
        StopState(*s);
    }
}

void Animation::Rewind() {
    for (auto& s : states_) s->time = 0;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

// Tells whether a queued clip may start. Clips fading out do not hold it back, and a looping clip
// counts as complete only in the tick in which it ends a pass.
bool Animation::OthersComplete(const AnimationState* except) const {
    for (auto& s : states_) {
        if (!s->enabled || s.get() == except) continue;
        if (s->stopAtTarget_) continue;  // already fading out
        if (!s->reachedEnd_) return false;
    }
    return true;
}

void Animation::Tick(float dt) {
    // Weights
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.fadeRate_ <= 0) continue;
        float step = s.fadeRate_ * dt;
        // The last step lands exactly on the target: with 0.03 left and a step of 0.05 the weight
        // is set, not overshot. A state that was fading out is stopped here.
        if (std::fabs(s.targetWeight_ - s.weight) <= step) {
            s.weight = s.targetWeight_;
            s.fadeRate_ = 0;
            if (s.stopAtTarget_ && s.weight <= 0) StopState(s);
        } else {
            s.weight += s.targetWeight_ > s.weight ? step : -step;
        }
    }
    // Times
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        s.reachedEnd_ = false;
        if (!s.enabled) continue;
        float len = s.length();
        float before = s.time;
        s.time += dt * s.speed;
        // A clip without length is over at once; leaving here also avoids the divisions by len
        // below.
        if (len <= 0) {
            s.reachedEnd_ = true;
            continue;
        }
        WrapMode mode = s.effectiveWrapMode();
        if (mode == WrapMode::Loop || mode == WrapMode::PingPong) {
            // The end of a pass, forwards or backwards.
            s.reachedEnd_ = std::floor(before / len) != std::floor(s.time / len);
        } else {
            s.reachedEnd_ = s.speed >= 0 ? s.time >= len : s.time <= 0;
        }
    }
    // The queue
    while (!queue_.empty()) {
        Queued q = queue_.front();
        if (q.mode == QueueMode::CompleteOthers && !OthersComplete(q.state)) break;
        queue_.erase(queue_.begin());
        StartFade(q.state, q.fadeLength);
        // A queued clip starts from its beginning, even if its state was already running;
        // StartFade alone would keep the time.
        q.state->time = 0;
        // The next entry waits for this one to complete.
        if (q.mode == QueueMode::CompleteOthers) break;
    }
    SamplePose();
    // A clip played once stops after its last frame is shown, unless it is held for a fade or a queue.
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || !s.reachedEnd_) continue;
        WrapMode mode = s.effectiveWrapMode();
        if (mode != WrapMode::Once) continue;
        if (s.stopAtTarget_ || !queue_.empty()) continue;
        StopState(s);
    }
}

void Animation::Sample() { SamplePose(); }

void Animation::SamplePose() {
    bool any = false;
    for (auto& s : states_)
        if (s->enabled && s->weight > 0) any = true;
    // With no weight on any clip the mixer is not touched, so the nodes keep the pose they last
    // had.
    if (!any) return;
    mixer_.Begin();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0) continue;
        EnsureBound(s);
        float len = s.length();
        float t = s.time;
        switch (s.effectiveWrapMode()) {
            case WrapMode::Loop:
                // Brings the time into one pass, also when it is negative: for a length of 2, 5
                // becomes 1 and -0.5 becomes 1.5.
                t = len > 0 ? t - std::floor(t / len) * len : 0;
                break;
            case WrapMode::PingPong: {
                if (len <= 0) {
                    t = 0;
                    break;
                }
                // A full cycle is there and back, so twice the length. For a length of 2, time 5
                // gives cycle 1 and samples at 1; time 3 lies on the way back and samples at 4 - 3
                // = 1.
                float cycle = t - std::floor(t / (2 * len)) * 2 * len;
                t = cycle <= len ? cycle : 2 * len - cycle;
                break;
            }
            default:
                t = std::clamp(t, 0.0f, len);
                break;
        }
        mixer_.Add(*s.clip_, s.slots_, t, s.weight);
    }
    mixer_.Apply();
}

void Animation::OnEnable() {
    AnimatedBehaviour::OnEnable();
    // Automatic play happens once per component; disabling and enabling it again does not start
    // the clip anew.
    if (playAutomatically && clip && !playedAutomatically_) {
        playedAutomatically_ = true;
        Play();
    }
}

// Copies the set-up but not the playback: clips are shared, speeds and wrap modes carried over,
// while times, weights and the queue start fresh.
Component* Animation::CloneInto(GameObject* target) const {
    auto* a = target->AddComponent<Animation>();
    a->clip = clip;
    a->playAutomatically = playAutomatically;
    a->wrapMode = wrapMode;
    for (auto& s : states_) {
        a->AddClip(s->clip_, s->name_);
        // AddClip appends, so the new state is the last one. Its wrap mode is set afterwards
        // because AddClip fills in the component's.
        AnimationState* copy = a->states_.back().get();
        copy->speed = s->speed;
        copy->wrapMode = s->wrapMode;
    }
    a->SetEnabled(enabled());
    return a;
}

}  // namespace engine
