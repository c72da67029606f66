/*
 * Keeps one position, elapsed_, measured across all loops without the delay, and turns it into a
 * time within one loop for ApplyTime. Advance drives it by adding frame steps, while
 * SeekInSequence sets it from an absolute time and ignores playing_. Startup runs once, through
 * EnsureStarted, so restarts and rewinds replay from the values captured then. killed_ is final:
 * nothing here clears it, and Advance returns at once when it is set.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    // EasedFraction prefers a curve over ease_, so a curve set earlier would hide the new ease.
    curve_.reset();
    return shared_from_this();
}

TweenPtr Tween::SetEase(AnimationCurve curve) {
    curve_ = std::move(curve);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(TweenClock clock) {
    clock_ = clock;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) { return SetUpdate(ignoreTimeScale ? TweenClock::Unscaled : TweenClock::Scaled); }

TweenPtr Tween::SetTarget(const void* target) {
    target_ = target;
    return shared_from_this();
}

TweenPtr Tween::SetLink(const Object* owner) {
    link_ = Ref<Object>(const_cast<Object*>(owner));
    // link_ reads null both without an owner and after the owner's death; linked_ tells the two
    // apart.
    linked_ = owner != nullptr;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
    onComplete_.clear();
    if (callback) onComplete_.push_back(std::move(callback));
    return shared_from_this();
}

TweenPtr Tween::AddOnComplete(std::function<void()> callback) {
    if (callback) onComplete_.push_back(std::move(callback));
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
    onKill_ = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool) { return shared_from_this(); }
TweenPtr Tween::From() { return shared_from_this(); }
TweenPtr Tween::SetSnapping(bool) { return shared_from_this(); }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

// With a delay of 0.5 and a duration of 2, three loops give 6.5, and an endless tween (loops_ is
// -1) gives 2.5.
float Tween::SequenceLength() const { return delay_ + duration_ * static_cast<float>(std::max(1, loops_)); }

int Tween::CompletedLoops() const {
    if (duration_ <= 0) return complete_ ? std::max(1, loops_) : 0;
    // The small bias counts a loop as done when rounding leaves elapsed_ a hair below its end.
    int n = static_cast<int>(std::floor(elapsed_ / duration_ + 1e-6f));
    return loops_ < 0 ? n : std::min(n, loops_);
}

bool Tween::linkAlive() const { return !linked_ || link_.get() != nullptr; }

float Tween::EasedFraction(float loopTime) const {
    float f = duration_ > 0 ? std::clamp(loopTime / duration_, 0.0f, 1.0f) : 1.0f;
    return curve_ ? curve_->Evaluate(f) : Evaluate(ease_, f);
}

void Tween::EnsureStarted() {
    if (started_) return;
    started_ = true;
    Startup();
}

void Tween::Render() {
    if (duration_ <= 0) {
        ApplyTime(0);  // a zero-length tween shows its end
        return;
    }
    int loops = loops_ < 0 ? std::numeric_limits<int>::max() : loops_;
    int index = static_cast<int>(std::floor(elapsed_ / duration_));
    float local = elapsed_ - static_cast<float>(index) * duration_;
    // With three loops of 2 seconds, elapsed 5 gives index 2 and local 1, but elapsed 6 gives
    // index 3. Without this step the last frame would show the start of a fourth loop instead of
    // the end of the third.
    if (index >= loops) {
        index = loops - 1;
        local = duration_;
    }
    if (loopType_ == LoopType::Yoyo && (index % 2) == 1) local = duration_ - local;
    ApplyTime(local);
}

void Tween::FireComplete() {
    // Runs over a copy, because a callback may call AddOnComplete and change the list.
    auto callbacks = onComplete_;
    for (auto& c : callbacks) c();
}

void Tween::Finish() {
    // The flags are set before the callbacks, so that a Restart inside one overrides them and the
    // check below spares the tween.
    complete_ = true;
    playing_ = false;
    FireComplete();
    // A callback may have restarted or killed the tween.
    if (autoKill_ && complete_ && !playing_) killed_ = true;
}

void Tween::Advance(float dt) {
    if (killed_ || !playing_) return;
    if (!linkAlive()) {
        killed_ = true;
        return;
    }
    if (!backwards_) {
        if (delayElapsed_ < delay_) {
            delayElapsed_ += dt;
            if (delayElapsed_ < delay_) return;
            // The part of the step beyond the delay goes into the first loop: with a delay of 1,
            // 0.9 already waited and a step of 0.3, the tween starts 0.2 in.
            dt = delayElapsed_ - delay_;
            delayElapsed_ = delay_;
        }
        EnsureStarted();
        elapsed_ += dt;
        float full = Duration(true);
        // A zero-length tween is at its end as soon as its delay is over.
        if (loops_ >= 0 && (elapsed_ >= full || duration_ <= 0)) {
            elapsed_ = duration_ <= 0 ? 0 : full;
            Render();
            if (onUpdate_) onUpdate_();
            Finish();
            return;
        }
        Render();
    } else {
        elapsed_ -= dt;
        if (elapsed_ <= 0) {
            elapsed_ = 0;
            Render();
            // Cleared before the callback, so a callback that calls Restart or PlayForward keeps
            // the tween running.
            playing_ = false;
            if (onUpdate_) onUpdate_();
            return;
        }
        Render();
    }
    if (onUpdate_) onUpdate_();
}

void Tween::SeekInSequence(float time) {
    // Until its delay is reached a child captures and writes nothing; once started, an earlier
    // time clamps to its start instead.
    if (!started_ && time < delay_) return;
    EnsureStarted();
    float full = SequenceLength() - delay_;
    elapsed_ = std::clamp(time - delay_, 0.0f, full);
    if (duration_ <= 0) {
        ApplyTime(0);
    } else {
        int loops = std::max(1, loops_);
        int index = std::min(static_cast<int>(std::floor(elapsed_ / duration_)), loops - 1);
        float local = std::min(duration_, elapsed_ - static_cast<float>(index) * duration_);
        if (loopType_ == LoopType::Yoyo && (index % 2) == 1) local = duration_ - local;
        ApplyTime(local);
    }
    // Completion fires on arriving at the end, not on each seek that stays there; seeking back
    // before the end arms it again.
    bool atEnd = elapsed_ >= full;
    if (atEnd && !complete_) {
        complete_ = true;
        FireComplete();
    } else if (!atEnd) {
        complete_ = false;
    }
}

void Tween::Play() {
    if (!killed_) playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::PlayForward() {
    if (killed_) return;
    backwards_ = false;
    if (!complete_) playing_ = true;
}

void Tween::PlayBackwards() {
    if (killed_) return;
    backwards_ = true;
    complete_ = false;
    playing_ = true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    elapsed_ = 0;
    // Marking the delay as already waited is what makes Advance skip it.
    delayElapsed_ = includeDelay ? 0 : delay_;
    backwards_ = false;
    complete_ = false;
    playing_ = true;
    // Before the first start there are no captured values, so rendering would write defaults to
    // the target.
    if (started_) Render();
}

void Tween::Rewind() {
    if (killed_) return;
    elapsed_ = 0;
    delayElapsed_ = 0;
    backwards_ = false;
    complete_ = false;
    playing_ = false;
    if (started_) Render();
}

void Tween::Goto(float seconds, bool andPlay) {
    if (killed_) return;
    EnsureStarted();
    float full = Duration(true);
    elapsed_ = std::clamp(seconds, 0.0f, full);
    delayElapsed_ = delay_;
    Render();
    complete_ = loops_ >= 0 && elapsed_ >= full;
    playing_ = andPlay && !complete_;
}

void Tween::Complete() {
    // An endless tween has an infinite Duration(true), so there is no end to go to.
    if (killed_ || loops_ < 0 || complete_) return;
    EnsureStarted();
    elapsed_ = Duration(true);
    Render();
    if (onUpdate_) onUpdate_();
    Finish();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Complete();
    // Set after Complete(), which does nothing on a killed tween, and before the callback, so that
    // a nested Kill returns at once.
    killed_ = true;
    playing_ = false;
    if (!complete_ && onKill_) {
        // Moved to a local so that the function stays alive while it runs, even if it replaces
        // onKill_.
        auto callback = std::move(onKill_);
        onKill_ = nullptr;
        callback();
    }
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float TweenSnap(float v) { return std::round(v); }
Vector2 TweenSnap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
Vector3 TweenSnap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace engine
