/*
 * Plays one state of a controller at a time, with at most one outgoing state fading beneath it.
 * Play and CrossFade only set indices and times; each Tick then advances the times and the fade,
 * and Sample blends the one or two clips through the mixer. States and parameters are addressed by
 * index into the controller's lists, with slots_ and values_ running parallel to them, so those
 * lists must be filled before the controller is set and keep their order afterwards.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Notify.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

// The reference points into `states`, so finish with it before adding another state.
AnimatorController::State& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop) {
    State& s = states.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}

void AnimatorController::AddParameter(std::string name, float defaultValue) {
    parameters.push_back({std::move(name), defaultValue});
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    slots_.clear();
    bound_ = false;
    current_ = previous_ = -1;
    time_ = previousTime_ = 0;
    fade_ = fadeLength_ = 0;
    if (!controller_) return;
    for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    // With no default named, the first state starts. A default name that matches nothing gives -1,
    // and Tick and Sample then do nothing until Play picks a state.
    current_ = controller_->defaultState.empty() ? (controller_->states.empty() ? -1 : 0)
                                                 : controller_->FindState(controller_->defaultState);
}

// Runs at the first Sample after a controller is set, and once per controller. A state without a
// clip keeps an empty slot list, so the indices still match.
void Animator::BindAll() {
    if (bound_ || !controller_) return;
    bound_ = true;
    mixer_.SetRoot(transform());
    slots_.resize(controller_->states.size());
    for (size_t i = 0; i < controller_->states.size(); ++i)
        if (controller_->states[i].clip) mixer_.Bind(*controller_->states[i].clip, slots_[i]);
}

bool Animator::HasParameter(std::string_view name) const {
    if (!controller_) return false;
    for (auto& p : controller_->parameters)
        if (p.name == name) return true;
    return false;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (controller_)
        for (size_t i = 0; i < controller_->parameters.size(); ++i)
            if (controller_->parameters[i].name == name) {
                values_[i] = value;
                return;
            }
    Debug::LogWarning(fmt::format("[Animator] {}: no parameter \"{}\"", gameObject() ? gameObject()->name() : std::string(), name));
}

float Animator::GetFloat(std::string_view name) const {
    if (controller_)
        for (size_t i = 0; i < controller_->parameters.size(); ++i)
            if (controller_->parameters[i].name == name) return values_[i];
    return 0;
}

bool Animator::HasState(std::string_view stateName) const { return controller_ && controller_->FindState(stateName) >= 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Debug::LogWarning(fmt::format("[Animator] {}: no state \"{}\"", gameObject() ? gameObject()->name() : std::string(), stateName));
        return;
    }
    const auto& state = controller_->states[static_cast<size_t>(s)];
    float len = state.clip ? state.clip->length : 0.0f;
    // A normalized time of 0.5 in a two-second clip starts at 1 second. With kKeepTime, a state
    // that is already current goes on from where it is, and another one starts at 0.
    if (normalizedTime != kKeepTime) time_ = normalizedTime * len;
    else if (s != current_) time_ = 0;
    current_ = s;
    previous_ = -1;
    fade_ = fadeLength_ = 0;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    // Saved first, because Play overwrites both and also clears any running fade.
    int from = current_;
    float fromTime = time_;
    Play(stateName, layer, normalizedTime);
    // An unknown name ends here too, since Play then leaves current_ as it was. Fading to the
    // current state starts no blend.
    if (duration <= 0 || from < 0 || from == current_) return;
    previous_ = from;
    previousTime_ = fromTime;
    fade_ = 0;
    fadeLength_ = duration;
}

// The factors multiply: animator speed 2, state speed 0.5 and a parameter of 3 give 3. A speed
// parameter the controller lacks reads as 0, which holds the state still.
float Animator::StateSpeed(int s) const {
    const auto& state = controller_->states[static_cast<size_t>(s)];
    float v = speed * state.speed;
    if (!state.speedParameter.empty()) v *= GetFloat(state.speedParameter);
    return v;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || current_ < 0) return info;
    const auto& state = controller_->states[static_cast<size_t>(current_)];
    info.name = state.name;
    info.length = state.clip ? state.clip->length : 0.0f;
    // Not wrapped for loops: 3 seconds into a two-second clip reads 1.5, one full pass and a half.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 0.0f;
    info.speed = StateSpeed(current_);
    info.loop = state.loop;
    return info;
}

float Animator::SampleTime(int s, float time) const {
    const auto& state = controller_->states[static_cast<size_t>(s)];
    float len = state.clip ? state.clip->length : 0.0f;
    if (len <= 0) return 0;
    // Rounding down also wraps negative times. With length 2, time 5 gives 1 and time -0.5 gives
    // 1.5.
    if (state.loop) return time - std::floor(time / len) * len;
    return std::min(std::max(time, 0.0f), len);
}

void Animator::Tick(float dt) {
    if (!controller_ || current_ < 0) return;
    const auto& state = controller_->states[static_cast<size_t>(current_)];
    time_ += dt * StateSpeed(current_);
    // A state that does not loop rests at its start when run backwards.
    if (!state.loop && time_ < 0) time_ = 0;
    // The outgoing state keeps moving at its own speed, while the fade counts plain dt. When the
    // fade ends, the outgoing state is dropped before sampling, so this frame already shows the
    // new state alone.
    if (previous_ >= 0) {
        previousTime_ += dt * StateSpeed(previous_);
        fade_ += dt;
        if (fade_ >= fadeLength_) previous_ = -1;
    }
    Sample();
}

void Animator::Sample() {
    if (!controller_ || current_ < 0) return;
    BindAll();
    mixer_.Begin();
    // The two weights sum to 1: 0.1 seconds into a 0.4 second fade, the current state gets 0.25
    // and the outgoing one 0.75.
    float w = previous_ >= 0 && fadeLength_ > 0 ? std::min(1.0f, fade_ / fadeLength_) : 1.0f;
    if (previous_ >= 0 && w < 1) {
        if (const auto& clip = controller_->states[static_cast<size_t>(previous_)].clip)
            mixer_.Add(*clip, slots_[static_cast<size_t>(previous_)], SampleTime(previous_, previousTime_), 1 - w);
    }
    if (const auto& clip = controller_->states[static_cast<size_t>(current_)].clip)
        mixer_.Add(*clip, slots_[static_cast<size_t>(current_)], SampleTime(current_, time_), w);
    mixer_.Apply();
}

// The controller is shared, not copied. It must be set before values_ is copied, because
// SetController resets the values to their defaults. The copy begins in the default state at time
// 0, not where the source is.
Component* Animator::CloneInto(GameObject* target) const {
    auto* a = target->AddComponent<Animator>();
    a->SetController(controller_);
    a->speed = speed;
    a->values_ = values_;
    a->SetEnabled(enabled());
    return a;
}

void Animator::AnimationTick(float deltaTime) {
    Tick(deltaTime);
    // Sent after the pose is applied, so handlers run on this tick's pose.
    if (controller_) Notify(gameObject(), [](Behaviour& b) { b.OnAnimatorMove(); });
}

}  // namespace engine
